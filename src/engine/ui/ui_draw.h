#pragma once
// The canvases of a world as the window draws them: every image and text of every enabled
// canvas, in draw order (engine/ui/hit_testing.h), turned into window pixels (origin top-left,
// y down) for the renderer. Images are the triangles BuildImageMesh gives (fills and preserved
// aspect included), tinted by their buttons; texts carry their style scaled to pixels. Plain
// data, so tests read it without a window.
#include <functional>

#include "engine/graphics/ui_draw_list.h"
#include "engine/ui/hit_testing.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/sprite.h"

namespace dovo {

class World;

/// Appends the canvases of `world` to `list`, for the screen size the canvases scale to
/// (Canvas::ScreenSize). Items that draw nothing (clear colour, empty text, no area) are left
/// out. Texture pixels in the list belong to the sprites: valid until the world changes.
/// `after`, when set, is called with each element once its own pictures are in the list and
/// before its children's: what the window draws in an element's turn (the vehicle's controls).
void DrawCanvases(const World& world, UiDrawList& list,
                  const std::function<void(const UiElement&)>& after = {});
/// Pictures drawn outside canvases (the window's overlays), over a rectangle of window pixels:
/// `sprite` as a Sliced image draws it (its border `pixelsPerUnit` window pixels a canvas unit
/// of the sprite, Sprite::pixelsPerUnit), and the `fill` of `sprite` as a Filled image draws it.
void DrawSlicedSprite(UiDrawList& list, const DrawRect& rect, const SpriteRef& sprite,
                      const Color& color, float pixelsPerUnit = 1);
void DrawFilledSprite(UiDrawList& list, const DrawRect& rect, const SpriteRef& sprite,
                      const ImageFill& fill, const Color& color);
/// The texture of `sprite` for a draw item (plain white for none); its pixels stay the
/// sprite's, valid while the sprite lives.
UiTexture SpriteTexture(const SpriteRef& sprite);

}  // namespace dovo
