#pragma once
// Whether the windowed loop runs frames. A minimised or hidden window holds the loop, and so
// does a window that lost focus (a phone app in the background); it goes on from the same
// state when the window is back.
namespace dovo {

class WindowActivity {
public:
    enum class Event { Minimized, Restored, Hidden, Shown, FocusLost, FocusGained };

    /// holdOnFocusLoss false: only minimising and hiding hold (screenshot runs).
    explicit WindowActivity(bool holdOnFocusLoss = true) : holdOnFocusLoss_(holdOnFocusLoss) {}

    /// Takes in a window event; returns true when it changed holding().
    bool On(Event event);
    bool holding() const { return minimized_ || hidden_ || (holdOnFocusLoss_ && unfocused_); }

private:
    bool holdOnFocusLoss_;
    bool minimized_ = false;
    bool hidden_ = false;
    bool unfocused_ = false;
};

}  // namespace dovo
