#include "engine/app/process_world.h"

namespace dovo {
namespace {
// The one pointer to a world outside the worlds' owners: the latest hold.
ProcessWorld* g_latest = nullptr;
}  // namespace

ProcessWorld::ProcessWorld(World& world) : world_(world), previous_(g_latest) { g_latest = this; }

ProcessWorld::~ProcessWorld() {
    // Holds end in the reverse order of their start, unless one outlives a later one; then it
    // leaves the chain from wherever it is.
    for (ProcessWorld** link = &g_latest; *link; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            return;
        }
    }
}

World* ProcessWorld::Get() { return g_latest ? &g_latest->world_ : nullptr; }

}  // namespace dovo
