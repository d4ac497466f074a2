// Work handed to the main thread from other threads (the ad SDK's callbacks).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/world.h"

namespace {

// Counts one poll per stepped frame, which lets posted work tell whether this frame's polls have
// already happened.
class PollCounter : public dovo::Subsystem {
public:
    void Poll(dovo::World&) override { ++polls; }
    std::uint64_t polls = 0;
};

struct Ran {
    int thread;
    int seq;
    bool onMainThread;
    bool beforeThisFramesPoll;  // frame step 2, ahead of the subsystem polls
};

TEST(MainThreadQueue, WorkFromSeveralThreadsRunsOnTheMainThreadInOrderPerThread) {
    dovo::World world;
    auto counter = std::make_shared<PollCounter>();
    world.AddSubsystem(counter);
    const auto mainId = std::this_thread::get_id();
    std::vector<Ran> ran;  // touched by the main thread only
    constexpr int kThreads = 4, kEach = 500;

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                world.mainThread().Post([&, t, i] {
                    // The frame count already includes the running frame, while the poll count
                    // lags by one until the polls run: in frame 1, 0 + 1 == 1.
                    ran.push_back({t, i, std::this_thread::get_id() == mainId,
                                   counter->polls + 1 == world.time().frameCount});
                });
            // Raised after a thread's last post, so once the main loop reads 4, all 2000 items
            // have been posted.
            ++finished;
        });
    // The main thread goes on stepping while the others post.
    while (finished.load() < kThreads) world.Step(1.0 / 60);
    for (auto& thread : threads) thread.join();
    // Runs whatever was posted after the loop's last step had drained the queue.
    world.Step(1.0 / 60);

    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_TRUE(world.mainThread().Empty());
    // Holds the next expected sequence number per thread. Items of different threads may
    // interleave freely, so no order between them is checked.
    std::vector<int> next(kThreads, 0);
    for (const Ran& r : ran) {
        EXPECT_TRUE(r.onMainThread);
        EXPECT_TRUE(r.beforeThisFramesPoll);
        EXPECT_EQ(r.seq, next[r.thread]++) << "thread " << r.thread;
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    dovo::World world;
    std::vector<std::uint64_t> frames;
    world.mainThread().Post([&] {
        frames.push_back(world.time().frameCount);
        // Posted while the queue is being drained, so it must run in frame 2, not frame 1.
        world.mainThread().Post([&] { frames.push_back(world.time().frameCount); });
    });
    EXPECT_TRUE(frames.empty()) << "nothing runs before the frame";
    world.Step(1.0 / 60);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1}));
    EXPECT_FALSE(world.mainThread().Empty());
    world.Step(1.0 / 60);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
