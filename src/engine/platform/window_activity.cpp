/*
 * Tracks three independent reasons for the window to be away and reports when their combined
 * effect changes.
 */
#include "engine/platform/window_activity.h"

namespace dovo {

bool WindowActivity::On(Event event) {
    const bool before = holding();
    switch (event) {
        case Event::Minimized:
            minimized_ = true;
            break;
        case Event::Restored:
            minimized_ = false;
            break;
        case Event::Hidden:
            hidden_ = true;
            break;
        case Event::Shown:
            hidden_ = false;
            break;
        case Event::FocusLost:
            unfocused_ = true;
            break;
        case Event::FocusGained:
            unfocused_ = false;
            break;
    }
    // After Minimized and then FocusLost, Restored alone returns false when focus loss counts: the
    // loop still holds until FocusGained.
    return holding() != before;
}

}  // namespace dovo
