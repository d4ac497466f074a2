/*
 * Runs coroutines and delayed method calls against clocks that are set once a frame. Start resumes
 * a routine at once, Resume copies the wait it stopped on into its state, and RunDue later tests
 * that wait and resumes it again. SetClocks has to come before RunDue in each frame, as it
 * advances the frame counter without which no wait ends. Life blocks tell whether a component
 * still exists, and End is the one place where coroutine frames are destroyed.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace dovo {
namespace {

// The clocks are sums of frame deltas and delays are often floats (0.05f), so a delay that
// matches a whole number of frames lands a hair beyond that frame's clock. A microsecond of
// slack lets it fall due on that frame instead of one frame later.
constexpr double kTimeSlack = 1e-6;

}  // namespace

bool RoutineHandle::IsRunning() const { return state_ && !state_->ended; }

// The condition holds its own copy of the state, so reassigning the handle does not disturb the
// wait. A waiter that stands earlier in the list than the awaited routine is tested first, and so
// continues one frame after that routine ends.
void RoutineHandle::await_suspend(Routine::Handle h) const {
    auto state = state_;
    h.promise().wait = WaitKind::Condition;
    h.promise().condition = [state] { return !state || state->ended; };
}

Scheduler::~Scheduler() {
    // The scheduler took the frames over from their Routine objects, so nothing else would destroy
    // them.
    for (auto& r : routines_) End(*r);
}

RoutineHandle Scheduler::Start(Component& host, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    if (!state->handle) {
        state->ended = true;
        return RoutineHandle(state);
    }
    state->host = host.Life();
    state->owner = state->handle.promise().owner;
    // Listed before the first resume, so that StopAllOn called from inside the routine already
    // finds it.
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

// An empty owner is normal, for a routine that is not a component's member; an empty host counts
// as dead.
bool Scheduler::Dead(const RoutineState& s) {
    return !s.host || !s.host->target || (s.owner && !s.owner->target);
}

namespace {
void ReportError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogError(std::string("routine: stopped by an error: ") + e.what());
    } catch (...) {
        LogError("routine: stopped by an unknown error");
    }
}
}  // namespace

void Scheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    RoutineState& s = *state;
    if (s.ended) return;
    if (Dead(s)) {
        End(s);
        return;
    }
    auto& promise = s.handle.promise();
    promise.wait = WaitKind::None;
    // While this is set, End only marks the state. Destroying the frame during resume would pull
    // it away from under the running code, and promise lives in that frame as well.
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (promise.error) {
        // Reported before End, which destroys the frame that holds the error.
        ReportError(promise.error);
        End(s);
        return;
    }
    // The final suspend keeps a finished frame alive, so done() can be read here and the frame
    // must be destroyed explicitly. The ended flag covers a routine that stopped itself while
    // running.
    if (s.handle.done() || s.ended) {
        End(s);
        return;
    }
    s.wait = promise.wait;
    s.since = frame_;
    switch (s.wait) {
        case WaitKind::GameSeconds:
            // Counted from the current frame's clock, not from the previous deadline. With frames
            // of 0.1 s, a wait of 0.25 begun at 1.0 is due at 1.25 and ends at 1.3; a second one
            // then runs to 1.55.
            s.until = gameTime_ + promise.seconds;
            break;
        case WaitKind::RealSeconds:
            s.until = realTime_ + promise.seconds;
            break;
        case WaitKind::Condition:
            s.condition = std::move(promise.condition);
            break;
        case WaitKind::Completion:
            s.completion = std::move(promise.completion);
            break;
        case WaitKind::Frame:
        case WaitKind::None:
            break;
    }
}

// May be called repeatedly on one state, which Resume relies on to finish an end that was
// deferred.
void Scheduler::End(RoutineState& s) {
    if (s.running) {
        s.ended = true;  // destroyed once its resume returns
        return;
    }
    s.ended = true;
    if (s.handle) {
        // The handle is emptied first, because destroying the frame runs destructors of the
        // routine's locals, and one that stops this routine again must find nothing left to
        // destroy.
        auto h = std::exchange(s.handle, {});
        h.destroy();
    }
    // Handles can keep the state alive long after the end, so whatever the wait captured is
    // released now.
    s.condition = nullptr;
    s.completion.reset();
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (handle.State()) End(*handle.State());
}

// Matches the host only: a member routine of this component that runs on another host continues.
// Ended entries stay listed until RunDue or Sweep erases them.
void Scheduler::StopAllOn(const Component& host) {
    for (auto& r : routines_)
        if (r->host == host.Life()) End(*r);
}

bool Scheduler::IsDue(const RoutineState& s) const {
    // Even a wait of zero seconds begun in frame 7 is refused in frame 7 and passes in frame 8.
    if (s.since >= frame_) return false;
    switch (s.wait) {
        case WaitKind::GameSeconds:
            return gameTime_ + kTimeSlack >= s.until;
        case WaitKind::RealSeconds:
            return realTime_ + kTimeSlack >= s.until;
        case WaitKind::Condition:
            return !s.condition || s.condition();
        case WaitKind::Completion:
            return !s.completion || s.completion->IsDone();
        case WaitKind::Frame:
        case WaitKind::None:
            return true;
    }
    return true;
}

void Scheduler::ScheduleCall(Component& target, const MethodInfo& method, double delay) {
    // The method is kept by pointer, so its MethodInfo must stay in place until the call has run
    // or been dropped.
    calls_.push_back(Call{target.Life(), &method, gameTime_ + delay, nextSeq_++});
}

void Scheduler::CancelCalls(const Component& target, std::string_view method) {
    std::erase_if(calls_, [&](const Call& c) {
        return c.target == target.Life() && (method.empty() || c.method->name == method);
    });
}

bool Scheduler::HasCall(const Component& target, std::string_view method) const {
    // RunDue removes a call before running it, so a method asking about itself gets false unless
    // another call is pending.
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.target == target.Life() && (method.empty() || c.method->name == method);
    });
}

void Scheduler::RunDue() {
    // Delayed calls: take the due ones out first, since a call may schedule or cancel others.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= gameTime_ + kTimeSlack) {
            due.push_back(*it);
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    // Calls due at 1.0 with seq 4, 1.0 with seq 2 and 0.9 with seq 7 run as 7, 2, 4.
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const Call& c : due) {
        // An earlier call in this loop may have destroyed the target; the shared life block
        // remains readable and shows it.
        if (!c.target->target) continue;
        auto* component = static_cast<Component*>(c.target->target);
        c.method->call(*component, MethodArg{});
    }

    // Routines started during this pass already ran to their first wait: they wait a frame.
    const std::size_t count = routines_.size();
    inPass_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a routine that starts another one can make the vector
        // reallocate during Resume.
        auto state = routines_[i];
        if (state->ended) continue;
        if (Dead(*state)) {
            End(*state);
            continue;
        }
        bool over = false;
        try {  // a wait condition is the routine's own code: its error ends only the routine
            over = IsDue(*state);
        } catch (...) {
            ReportError(std::current_exception());
            // The flag over is still false after an error, so the ended routine is not resumed
            // below.
            End(*state);
        }
        if (over) Resume(state);
    }
    inPass_ = false;
    std::erase_if(routines_, [](const auto& r) { return r->ended && !r->running; });
}

void Scheduler::Sweep() {
    for (auto& r : routines_)
        if (!r->ended && Dead(*r)) End(*r);
    // Allowed even during a pass, since RunDue walks its own list of due calls and not this one.
    std::erase_if(calls_, [](const Call& c) { return !c.target->target; });
    if (inPass_) return;  // a routine unloaded the scene; the pass erases the ended ones
    std::erase_if(routines_, [](const auto& r) { return r->ended && !r->running; });
}

}  // namespace dovo
