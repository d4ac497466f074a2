#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace {

// One flush as the game does it after a burst of writes: 100 writes (half integers, half
// strings) to a fixed set of keys, each with a new value, then one durable commit.
void BM_StoreFlush100Writes(benchmark::State& state) {
    const dovo::test::TempDir temp("store-bench");
    const std::filesystem::path& dir = temp.path();
    {
        std::string error;
        auto store = dovo::Store::Open(dir, error);
        if (!store) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<std::string> keys;
        for (int i = 0; i < 100; ++i) keys.push_back("Level" + std::to_string(i) + "IsLock");
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < 100; i += 2) {
                store->SetInt(keys[i], round);
                store->SetString(keys[i + 1], std::to_string(round));
            }
            if (!store->Flush()) state.SkipWithError("flush failed");
        }
        state.SetItemsProcessed(state.iterations() * 100);
    }
}
BENCHMARK(BM_StoreFlush100Writes)->Unit(benchmark::kMicrosecond);

}  // namespace
