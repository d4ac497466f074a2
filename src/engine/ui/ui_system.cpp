/*
 * Keeps the screen size and routes player clicks for one world; Of creates the service on first
 * request, while Find only looks it up.
 */
#include "engine/ui/ui_system.h"

#include <cmath>
#include <memory>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/key_shortcut.h"

namespace dovo {

UiSystem& UiSystem::Of(World& world) { return world.GetOrAddSubsystem<UiSystem>(); }

UiSystem* UiSystem::Find(const World& world) { return world.GetSubsystem<UiSystem>(); }

bool UiSystem::SetScreenSize(Vec2 pixels) {
    // The negated comparison also refuses NaN, which fails both tests; positive infinity passes
    // them and needs the isfinite checks.
    if (!(pixels.x >= 1 && pixels.y >= 1) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        LogWarning("ui: [screen] size " + FormatNumber(pixels.x) + "x" + FormatNumber(pixels.y) +
                   " ignored");
        return false;
    }
    screenSize_ = pixels;
    return true;
}

bool UiSystem::Click(Button& button) {
    if (!button.Click()) return false;
    if (clickListener_) clickListener_();
    return true;
}

void UiSystem::ReadInput(World& world) { PressKeyShortcuts(world); }

}  // namespace dovo
