#pragma once
// One scheduler for routines and delayed calls (frame step 6). Delayed calls first, in the order
// they fall due, then every routine whose wait is over, in the order they were started.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace dovo {

class Component;
struct MethodInfo;

struct RoutineState {
    Routine::Handle handle;
    std::shared_ptr<LifeBlock> host;   // the component the routine runs on
    std::shared_ptr<LifeBlock> owner;  // the component whose member it is (may be empty)
    WaitKind wait = WaitKind::None;
    std::uint64_t since = 0;  // the frame the wait began in; it is over in a later frame
    double until = 0;
    std::function<bool()> condition;
    std::shared_ptr<const Completion> completion;
    bool running = false;  // inside resume() right now
    bool ended = false;
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Clocks the waits compare against; set by the world once at the start of every frame.
    /// A wait begun in a frame is over at the earliest in the next one.
    void SetClocks(double gameTime, double realTime) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        ++frame_;
    }

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOn(const Component& host);

    void ScheduleCall(Component& target, const MethodInfo& method, double delay);
    void CancelCalls(const Component& target, std::string_view method);  // empty = all
    bool HasCall(const Component& target, std::string_view method) const;

    /// Frame step 6.
    void RunDue();
    /// Ends routines whose host or owner is gone and drops their calls (after destroys).
    void Sweep();
    size_t RoutineCount() const { return routines_.size(); }

private:
    struct Call {
        std::shared_ptr<LifeBlock> target;
        const MethodInfo* method;
        double due;
        std::uint64_t seq;
    };
    void Resume(const std::shared_ptr<RoutineState>& state);
    void End(RoutineState& state);
    bool IsDue(const RoutineState& state) const;
    static bool Dead(const RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Call> calls_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t frame_ = 0;
    bool inPass_ = false;  // RunDue walks routines_: Sweep must not shrink it
    double gameTime_ = 0;
    double realTime_ = 0;
};

}  // namespace dovo
