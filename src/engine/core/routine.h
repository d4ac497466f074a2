#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Truck::Lift() {
//       basket->SetActive(true);
//       co_await WaitForSeconds(1.5f);          // game time: stops with the time scale
//       co_await WaitForSecondsRealtime(2.0f);  // real time: runs behind stopped panels
//       co_await WaitUntil([this] { return ready; });
//       co_await NextFrame();
//   }
//   host.StartCoroutine(truck.Lift());
//
// A routine runs at once up to its first wait and is resumed in frame step 6 once its wait is
// over. It ends when its host component is destroyed (so at a scene load unless the host's
// object survives loads), when it is stopped by its handle, and, if it is a member function of
// a component, when that component is destroyed too: a routine never runs on a dead object.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/compat.h"
#include "engine/core/ref.h"

namespace dovo {

/// Something a routine can wait for, such as a web request; polled once a frame.
class Completion {
public:
    virtual ~Completion() = default;
    virtual bool IsDone() const = 0;
};

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Condition, Completion };

struct RoutineState;

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> condition;
        std::shared_ptr<const dovo::Completion> completion;
        std::shared_ptr<LifeBlock> owner;  // the component whose member this routine is, if any
        std::exception_ptr error;

        promise_type() = default;
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&... /*args*/) {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) {
                owner = static_cast<const Object&>(self).Life();
            }
        }
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Names a started routine; copies name the same routine. Empty when default-constructed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    // Awaiting a handle waits until that routine has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

/// A wait of some seconds on one of the two clocks, or until the next frame: what the timed
/// waits below return. A plain value, so a routine can keep its waits in a table and a caller
/// can add them up (co_await kWaits[i] waits like the call that made it).
struct TimedWait {
    WaitKind kind = WaitKind::GameSeconds;  // GameSeconds, RealSeconds or Frame
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled; stops while the time scale is 0).
constexpr TimedWait WaitForSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
/// Waits `seconds` of real time (unscaled).
constexpr TimedWait WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
/// Waits until the next frame's routine step.
constexpr TimedWait NextFrame() { return {WaitKind::Frame, 0}; }

// The two waits below have constructors on purpose: GCC 12 destroys a braced aggregate used as
// a co_await operand twice (a double release of the completion or condition it holds).

/// Waits until `condition` holds; tested once a frame, first in the next frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> test) : condition(std::move(test)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Condition;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

/// Waits until a completion (a web request) reports done; tested once a frame.
struct WaitFor {
    explicit WaitFor(std::shared_ptr<const Completion> done) : completion(std::move(done)) {}
    std::shared_ptr<const Completion> completion;
    bool await_ready() const noexcept { return !completion || completion->IsDone(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Completion;
        h.promise().completion = std::move(completion);
    }
    void await_resume() const noexcept {}
};

}  // namespace dovo
