#pragma once
// Textures the engine paints itself, so the game needs no picture files. They are mostly light
// grey so that a material's colour tints them:
//   "white"     plain white                 "checker"   8 x 8 checker board
//   "grid"      white tiles, grey lines     "asphalt"   dark speckled road surface
//   "road"      asphalt, dashed centre line and solid edges along v
//   "grass"     green speckles              "bricks"    brick courses
//   "concrete"  light speckled slabs        "windows"   a facade with a grid of windows
//   "stripes"   diagonal stripes            "arrow"     chevrons pointing along +v
//   "wheel"     tyre, rim and five spokes   "circle"    a hard-edged white disc
//   "particle"  a soft round spot (alpha)   "ring"      a white ring
//   "chevron"   one soft-edged chevron a tile, pointing along +v (alpha): a way on the road
#include <span>
#include <string_view>

#include "engine/graphics/texture_pixels.h"

namespace dovo {

/// The names above, in that order.
std::span<const std::string_view> BuiltinTextureNames();
/// Whether `name` is one of the builtin textures.
bool IsBuiltinTexture(std::string_view name);
/// Paints the builtin texture `name`; empty pixels for an unknown name. The same name always
/// gives the same pixels.
TexturePixels MakeBuiltinTexture(std::string_view name);

}  // namespace dovo
