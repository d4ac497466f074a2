/*
 * Turns raw key, pad and touch state into action values, and those into per-frame press edges.
 * Devices write into plain arrays at any time; Value and its relatives compute from them on demand
 * through the bindings, while Pressed and AnyKeyPressed use snapshots taken by NextFrame.
 * ReadInput runs the cover tests first and then takes the snapshot, so both see the same covered
 * state. The unheard flags sit between the device arrays and every reading, silencing whatever was
 * down under a cover until it is released.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace dovo {
namespace {

// NaN and infinity become 0 rather than a limit, so a broken device value reads as nothing; every
// range used here contains 0.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

float DeadZone(float v, float zone) {
    v = Clamp(v, -1, 1);
    const float a = std::abs(v);
    if (a <= zone) return 0;
    return std::copysign((a - zone) / (1 - zone), v);
}

bool Signed(Action a) { return a == Action::Steer || a == Action::Throttle; }

}  // namespace

namespace {

// The order must follow enum Key: KeyName indexes this table by the key's value and ParseKey turns
// a position back into a key.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Escape", "Return", "P", "Other"};

}  // namespace

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<Key> ParseKey(std::string_view name) {
    for (int k = 0; k < kKeyCount; ++k) {
        const std::string_view known = kKeyNames[k];
        // Only one-character names get a lower-case form: "w" finds W, but "space" does not find
        // Space.
        const bool letter =
            known.size() == 1 && name.size() == 1 && name[0] == known[0] - 'A' + 'a';
        if (name == known || letter) return static_cast<Key>(k);
    }
    return std::nullopt;
}

std::string_view ActionName(Action action) {
    static constexpr std::string_view kNames[kActionCount] = {"steer", "throttle", "brake",
                                                              "back",  "confirm",  "pause"};
    return kNames[static_cast<std::size_t>(action)];
}

Input& Input::Of(World& world) { return world.GetOrAddSubsystem<Input>(); }

// Clears device state only. The snapshots behind Pressed and the unheard flags catch up at the
// next NextFrame.
void Input::ReleaseAll() {
    keys_.fill(false);
    axes_.fill(0);
    buttons_.fill(false);
    touch_.fill(0);
}

void Input::BindDefaults() {
    // Emptied first, so calling this again restores the defaults instead of adding each binding
    // twice.
    for (auto& list : bindings_) list.clear();
    Bind(Action::Steer, InputBinding::OfKey(Key::Right));
    Bind(Action::Steer, InputBinding::OfKey(Key::D));
    Bind(Action::Steer, InputBinding::OfKey(Key::Left, -1));
    Bind(Action::Steer, InputBinding::OfKey(Key::A, -1));
    Bind(Action::Steer, InputBinding::OfAxis(PadAxis::LeftX, 1, kStickDeadZone));
    Bind(Action::Throttle, InputBinding::OfKey(Key::Up));
    Bind(Action::Throttle, InputBinding::OfKey(Key::W));
    Bind(Action::Throttle, InputBinding::OfKey(Key::Down, -1));
    Bind(Action::Throttle, InputBinding::OfKey(Key::S, -1));
    Bind(Action::Throttle, InputBinding::OfAxis(PadAxis::TriggerRight, 1, kTriggerDeadZone));
    Bind(Action::Throttle, InputBinding::OfAxis(PadAxis::TriggerLeft, -1, kTriggerDeadZone));
    Bind(Action::Brake, InputBinding::OfKey(Key::Space));
    Bind(Action::Brake, InputBinding::OfButton(PadButton::South));
    Bind(Action::Back, InputBinding::OfKey(Key::Escape));
    Bind(Action::Back, InputBinding::OfButton(PadButton::East));
    Bind(Action::Confirm, InputBinding::OfKey(Key::Return));
    Bind(Action::Confirm, InputBinding::OfButton(PadButton::South));
    Bind(Action::Pause, InputBinding::OfKey(Key::P));
    Bind(Action::Pause, InputBinding::OfButton(PadButton::Start));
}

float Input::Source(const InputBinding& b) const {
    // A negative code becomes a huge index here, so the upper bound checks below reject it along
    // with codes that are too large.
    const auto i = static_cast<std::size_t>(b.code);
    if (covered_) return 0;
    switch (b.source) {
        case InputBinding::Source::Key:
            return i < keys_.size() && keys_[i] && !unheardKeys_[i] ? 1.0f : 0.0f;
        case InputBinding::Source::PadButton:
            return i < buttons_.size() && buttons_[i] && !unheardButtons_[i] ? 1.0f : 0.0f;
        case InputBinding::Source::PadAxis:
            if (i >= axes_.size() || unheardAxes_[i]) return 0;
            // A trigger reads 0..1 whatever the device reports; the stick keeps its sign.
            return DeadZone(
                i == static_cast<std::size_t>(PadAxis::LeftX) ? axes_[i] : Clamp(axes_[i], 0, 1),
                b.deadZone);
    }
    return 0;
}

float Input::Touch(Action action) const {
    const std::size_t a = Index(action);
    return covered_ || unheardTouch_[a] ? 0.0f : touch_[a];
}

float Input::RawValue(Action action) const {
    const std::size_t a = Index(action);
    if (!Signed(action)) {
        // An unsigned action takes the strongest source and ignores scale: a touch of 0.3 with
        // Space held makes Brake 1, not 1.3.
        float strongest = Clamp(Touch(action), 0, 1);
        for (const InputBinding& b : bindings_[a]) strongest = std::max(strongest, Source(b));
        return strongest;
    }
    // Keys the same way count once; axes and touch add.
    float up = 0, down = 0, axes = Touch(action);
    for (const InputBinding& b : bindings_[a]) {
        const float v = Source(b);
        if (b.source == InputBinding::Source::PadAxis)
            axes += b.scale * v;
        else if (b.scale >= 0)
            up = std::max(up, v);
        else
            down = std::max(down, v);
    }
    // W and Up together give up = 1; adding S gives 1 - 1 = 0. W with the right trigger fully
    // pulled gives 2, which Value cuts to 1.
    return up - down + axes;
}

float Input::KeyValue(Action action) const {
    float up = 0, down = 0;
    for (const InputBinding& b : bindings_[Index(action)]) {
        if (b.source == InputBinding::Source::PadAxis) continue;
        const float v = Source(b);
        // For unsigned actions a negative scale must still count as a press, so everything goes
        // into up and the result stays 0 or 1.
        if (b.scale >= 0 || !Signed(action))
            up = std::max(up, v);
        else
            down = std::max(down, v);
    }
    return up - down;
}

float Input::Value(Action action) const {
    return Clamp(RawValue(action), Signed(action) ? -1.0f : 0.0f, 1.0f);
}

void Input::SetCovered(bool covered) {
    covered_ = covered;
    UpdateUnheard();
}

// Needs the current covered_ flag. A flag can only be set under a cover, persists after it while
// the source stays down, and drops as soon as the source is up, even if the cover is still there.
void Input::UpdateUnheard() {
    // Under a cover everything down becomes unheard; out of it, what is let go is heard again.
    const auto update = [this](bool& unheard, bool down) {
        unheard = down && (covered_ || unheard);
    };
    for (std::size_t i = 0; i < keys_.size(); ++i) update(unheardKeys_[i], keys_[i]);
    for (std::size_t i = 0; i < buttons_.size(); ++i) update(unheardButtons_[i], buttons_[i]);
    // An axis is let go once it is back inside its dead zone.
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        // Rest is judged by the default dead zones, whatever zone a binding carries. A stick at
        // 0.1 therefore counts as let go, one at 0.2 does not.
        const float rest =
            i == static_cast<std::size_t>(PadAxis::LeftX) ? kStickDeadZone : kTriggerDeadZone;
        update(unheardAxes_[i], std::abs(Clamp(axes_[i], -1, 1)) > rest);
    }
    for (std::size_t i = 0; i < touch_.size(); ++i)
        update(unheardTouch_[i], Clamp(touch_[i], -1, 1) != 0);
}

void Input::NextFrame() {
    // Repeated here because device state may have changed since SetCovered; it must come before
    // Held, which reads through the unheard flags.
    UpdateUnheard();
    // The old snapshot has to be saved before it is overwritten, or Pressed could never see a
    // change.
    wasHeld_ = held_;
    for (int a = 0; a < kActionCount; ++a)
        held_[static_cast<std::size_t>(a)] = Held(static_cast<Action>(a));
    anyKeyPressed_ = false;
    for (std::size_t i = 0; i < devicesHeld_.size(); ++i) {
        // One index runs over keys and then buttons: with 13 keys, index 12 is Key::Other and
        // index 13 is the first pad button.
        const bool key = i < keys_.size();
        const bool down = key ? keys_[i] && !unheardKeys_[i]
                              : buttons_[i - keys_.size()] && !unheardButtons_[i - keys_.size()];
        // Compared before devicesHeld_ is updated, so only a source that was up, or unheard, at
        // the last step counts as new.
        anyKeyPressed_ = anyKeyPressed_ || (down && !devicesHeld_[i]);
        devicesHeld_[i] = down;
    }
}

bool Input::Covered(World& world) const {
    for (const CoverTest& covers : covers_)
        if (covers(world)) return true;
    return false;
}

void Input::ReadInput(World& world) {
    // The cover must be settled first: a key pressed in the frame a cover appears is then already
    // unheard when NextFrame records what is held.
    SetCovered(Covered(world));
    NextFrame();
}

// The snapshots are cleared too, so a key set down right after a reset counts as a fresh press at
// the next step.
void Input::Reset() {
    ReleaseAll();
    covered_ = false;
    unheardKeys_.fill(false);
    unheardButtons_.fill(false);
    unheardAxes_.fill(false);
    unheardTouch_.fill(false);
    held_.fill(false);
    wasHeld_.fill(false);
    devicesHeld_.fill(false);
    anyKeyPressed_ = false;
    BindDefaults();
}

}  // namespace dovo
