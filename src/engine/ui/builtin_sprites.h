#pragma once
// Sprites drawn in code, so that scenes need no image files. White shapes with soft
// (anti-aliased) edges: tint them with an image's colour. Data names them "builtin:NAME".
// Sizes are in units of a 64x64 grid; the round shapes are painted at four pixels a unit
// (256x256, Sprite::pixelsPerUnit 4), so their edges stay sharp in a large window.
//
//   white    4x4 opaque white (plain rectangles, bars, fills)
//   circle   64x64 disc touching the edges (dots, round buttons, the radar's face)
//   ring     64x64 ring, 8 units thick (radar rim, radial timers)
//   rounded  64x64 rectangle with corners of radius 16 (buttons, panels); a border of 16, so
//            a Sliced image keeps its corners round, 16 canvas units, at any size
//   rounded-frame  64x64 outline of `rounded`, a band 6 units wide (inner corners of radius
//            10): laid over a square picture it frames it and rounds its corners; border 16
//   arrow    64x64 navigation arrow pointing up (the radar's centre arrow)
//   radial   64x64 disc fading from opaque at the centre to clear at the rim (glows)
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/sprite.h"

namespace dovo {

/// The builtin named `name` (without the "builtin:" prefix), or null when there is none.
/// Builtins are made once per process and shared; they never change.
SpriteRef BuiltinSprite(std::string_view name);
/// Every builtin name, in the order above.
const std::vector<std::string>& BuiltinSpriteNames();

}  // namespace dovo
