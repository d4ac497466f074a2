#pragma once
// An image: a sprite (or a plain rectangle without one) tinted by a colour, drawn over the
// element's rectangle. A Simple image stretches its sprite over the rectangle. A Sliced image
// keeps the sprite's border (its corners and edges, SpriteBorder) at their size, the sprite's
// pixelsPerUnit pixels a canvas unit divided by pixelsPerUnitMultiplier, and stretches only the
// middle; borders wider than the rectangle shrink to fit, alike on both axes so corners stay
// round. A Filled image shows only the part given by fillAmount (0..1):
//   Horizontal  fillOrigin 0 = from the left, 1 = from the right
//   Vertical    fillOrigin 0 = from the bottom, 1 = from the top
//   Radial360   fillOrigin 0 = bottom, 1 = right, 2 = top, 3 = left; a sweep about the centre,
//               clockwise unless fillClockwise is false
// BuildImageMesh (engine/ui/image_mesh.h) turns these into triangles.
//
// In data the image type is "imageType", since "type" names the component:
//   {"type": "Image", "sprite": "builtin:circle", "color": "#FFCC00"}
//   {"type": "Image", "sprite": "builtin:ring", "imageType": "Filled",
//    "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.75}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/ui/sprite.h"

namespace dovo {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Behaviour {
    DOVO_COMPONENT(Image)

    Color color = Color::White();
    SpriteRef sprite;                    // null: a plain rectangle of `color`
    ImageType type = ImageType::Simple;  // data: "imageType" ("type" names the component)
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;        // fit the sprite's proportions inside the rectangle
    float pixelsPerUnitMultiplier = 1;  // Sliced: sprite pixels per canvas unit of border
    bool raycastTarget = true;          // catches taps (and so blocks controls below it)

    float fillAmount() const { return fillAmount_; }
    /// Sets the filled part, clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);

    /// The colour to draw with: `color` times the tint of the button that targets this image.
    Color DrawColor() const;
    /// Set by a Button whose target graphic this is (its normal, pressed or disabled colour).
    void SetTint(const Color& tint) { tint_ = tint; }
    Color tint() const { return tint_; }

private:
    float fillAmount_ = 1;
    Color tint_ = Color::White();
};

}  // namespace dovo
