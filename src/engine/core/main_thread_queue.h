#pragma once
// Hands work from other threads (the ad SDK's callbacks) to the main thread, where it runs in
// frame step 2. Post is safe from any thread; Drain runs on the main thread only.
#include <functional>
#include <mutex>
#include <vector>

namespace dovo {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    /// Runs everything posted before this call, in order; work posted meanwhile waits a frame.
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace dovo
