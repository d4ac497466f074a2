/*
 * Clamps an image's fill, multiplies its colour by its tint, and lists its fields for reflection
 * under their data names. The fill from data passes through SetFillAmount as it does from code, so
 * fillAmount_ stays within 0..1 either way. The tint has no data name here and is set from code.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace dovo {

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;  // NaN fails the test: 0
}

// Multiplied channel by channel, alpha included: a colour with alpha 0.5 under a tint with alpha
// 0.5 draws at alpha 0.25.
Color Image::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

namespace {
float GetFill(const Image& image) { return image.fillAmount(); }
void SetFill(Image& image, float amount) { image.SetFillAmount(amount); }
}  // namespace

DOVO_REFLECT(Image, b) {
    RegisterEnum<ImageType>({{"Simple", ImageType::Simple},
                             {"Filled", ImageType::Filled},
                             {"Sliced", ImageType::Sliced}});
    RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial360", FillMethod::Radial360}});
    b.Base<Behaviour>()
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Property<float>("fillAmount", &GetFill, &SetFill)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace dovo
