#pragma once
// The player's input as named actions. Devices write their state here (the window backend
// each frame; headless tests directly); game code and the engine read actions, never devices:
//
//   Input& input = Input::Of(world());
//   input.SetKey(Key::Escape, true);                 // the backend, from its events
//   if (input.Pressed(Action::Back)) CloseMenu();    // a menu, once per press
//   float steer = input.Value(Action::Steer);        // the vehicle, every frame
//
// Each action has bindings to keys, gamepad axes and buttons and a touch value (the on-screen
// controls). Keys bound the same way do not add up (W and Up together are one press); keys of
// opposite sign cancel; gamepad axes add to the keys after their dead zone. A button-like
// action (brake, back, confirm, pause) is the strongest of its bindings. "Pressed" holds for
// the whole frame in which an action went down: the input takes what is held at frame step 0
// of World::Step (it is that step's subsystem) and compares it with the frame before.
//
// A cover (a full-screen ad, the notice before one) takes the input from the game: while the
// input step finds one on screen every action reads as nothing, and a key, button, axis or
// touch that is down at any moment of the cover stays unheard until it is let go. So nothing
// pressed under a cover acts, then or once the cover goes, and a key held across its end does
// not press again.
// One in each world (Input::Of), so two worlds never hear each other's keys; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace dovo {

enum class Action { Steer, Throttle, Brake, Back, Confirm, Pause };
inline constexpr int kActionCount = 6;
/// "steer", "throttle", ... as in bindings files and logs.
std::string_view ActionName(Action action);

/// The keys the game binds (the backend maps its scancodes to these). Other stands for every
/// key the game binds to nothing, as one: it counts for "press any key" only (the backend
/// leaves out the modifiers and the window's own keys).
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Return, P, Other };
inline constexpr int kKeyCount = 13;
/// "Escape", "Return", "P", "Up", "A", ... as in scripts (`key NAME`) and logs.
std::string_view KeyName(Key key);
/// The key of that name (exactly as KeyName spells it; letters also in lower case).
std::optional<Key> ParseKey(std::string_view name);
enum class PadAxis { LeftX, TriggerLeft, TriggerRight };
inline constexpr int kPadAxisCount = 3;
enum class PadButton { South, East, Start };
inline constexpr int kPadButtonCount = 3;

/// One source of an action's value.
struct InputBinding {
    enum class Source { Key, PadAxis, PadButton };
    Source source = Source::Key;
    int code = 0;        // a Key, PadAxis or PadButton
    float scale = 1;     // +1 or -1: which way it pushes a signed action
    float deadZone = 0;  // pad axes: the part of the travel that reads as nothing

    static InputBinding OfKey(Key key, float scale = 1) {
        return {Source::Key, static_cast<int>(key), scale, 0};
    }
    static InputBinding OfAxis(PadAxis axis, float scale, float deadZone) {
        return {Source::PadAxis, static_cast<int>(axis), scale, deadZone};
    }
    static InputBinding OfButton(PadButton button) {
        return {Source::PadButton, static_cast<int>(button), 1, 0};
    }
};

class Input final : public Subsystem {
public:
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerDeadZone = 0.05f;

    /// The input of `world`, made on first use (the app makes it first, so that its step comes
    /// before every other subsystem's).
    static Input& Of(World& world);
    /// The input of `world`, or null when it has none.
    static Input* Find(const World& world) { return world.GetSubsystem<Input>(); }

    /// Default bindings, nothing held.
    Input() { Reset(); }

    // ----- device state (backends, tests) --------------------------------------------------
    void SetKey(Key key, bool down) { keys_[static_cast<std::size_t>(key)] = down; }
    bool key(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    /// Raw axis: stick -1..1, triggers 0..1 (dead zones are the bindings').
    void SetPadAxis(PadAxis axis, float value) { axes_[static_cast<std::size_t>(axis)] = value; }
    void SetPadButton(PadButton button, bool down) {
        buttons_[static_cast<std::size_t>(button)] = down;
    }
    /// What touch controls on screen give an action (0: nothing), added like a gamepad axis.
    void SetTouch(Action action, float value) { touch_[static_cast<std::size_t>(action)] = value; }
    /// Releases every key, button, axis and touch (focus lost).
    void ReleaseAll();

    // ----- bindings --------------------------------------------------------------------------
    const std::vector<InputBinding>& bindings(Action action) const {
        return bindings_[Index(action)];
    }
    void Bind(Action action, const InputBinding& binding) {
        bindings_[Index(action)].push_back(binding);
    }
    void ClearBindings(Action action) { bindings_[Index(action)].clear(); }
    /// Arrows and WASD steer and drive, space brakes, Escape goes back, Return confirms, P
    /// pauses; the left stick steers, the triggers drive, South brakes and confirms, East goes
    /// back, Start pauses.
    void BindDefaults();

    // ----- reading ---------------------------------------------------------------------------
    /// The action now, from the device state: steer and throttle -1..1, the others 0..1.
    float Value(Action action) const;
    /// As Value, before clamping (a caller adding more sources clamps once at the end).
    float RawValue(Action action) const;
    /// The keys' and buttons' part of RawValue alone: for steer and throttle -1, 0 or +1 (a
    /// digital source that a caller may want to ease), for the others 0 or 1.
    float KeyValue(Action action) const;
    /// Value above half way.
    bool Held(Action action) const { return Value(action) > 0.5f; }
    /// Went down in this frame: held at this frame's input step and not at the one before.
    bool Pressed(Action action) const { return held_[Index(action)] && !wasHeld_[Index(action)]; }
    /// Some key (Key::Other included) or pad button went down in this frame, bound to an action
    /// or not: "press any key". A key held from before does not count again.
    bool AnyKeyPressed() const { return anyKeyPressed_; }

    // ----- covers ----------------------------------------------------------------------------
    /// Whether something on screen takes the input from the game now.
    using CoverTest = std::function<bool(World&)>;
    /// Adds a cover test (the app adds the ad stand-in's full-screen card and the UI's covers).
    void AddCover(CoverTest covers) { covers_.push_back(std::move(covers)); }
    /// Whether any cover test holds now (not only at the last input step: the window asks it
    /// for each pointer event between frames).
    bool Covered(World& world) const;
    /// Whether something on screen takes every key, pad button and touch (rules above). The
    /// input step sets it from the cover tests; from true, whatever is down is unheard until
    /// it is let go.
    void SetCovered(bool covered);
    bool covered() const { return covered_; }

    /// Takes what is held for this frame's Pressed.
    void NextFrame();
    /// Frame step 0: SetCovered from the cover tests, then NextFrame.
    void ReadInput(World& world) override;

    /// Default bindings, nothing held (the cover tests stay).
    void Reset();

private:
    static std::size_t Index(Action a) { return static_cast<std::size_t>(a); }
    float Source(const InputBinding& b) const;
    float Touch(Action a) const;
    /// Marks what is down under a cover as unheard, and hears again what was let go.
    void UpdateUnheard();

    std::array<bool, kKeyCount> keys_{};
    std::array<float, kPadAxisCount> axes_{};
    std::array<bool, kPadButtonCount> buttons_{};
    std::array<float, kActionCount> touch_{};
    std::array<bool, kActionCount> held_{};
    std::array<bool, kActionCount> wasHeld_{};
    std::array<bool, kKeyCount + kPadButtonCount> devicesHeld_{};  // keys, then pad buttons
    bool anyKeyPressed_ = false;
    bool covered_ = false;
    // Down under a cover and not let go since: keys, pad buttons, axes, touch values.
    std::array<bool, kKeyCount> unheardKeys_{};
    std::array<bool, kPadButtonCount> unheardButtons_{};
    std::array<bool, kPadAxisCount> unheardAxes_{};
    std::array<bool, kActionCount> unheardTouch_{};
    std::array<std::vector<InputBinding>, kActionCount> bindings_;
    std::vector<CoverTest> covers_;
};

}  // namespace dovo
