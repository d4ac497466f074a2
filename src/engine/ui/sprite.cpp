/*
 * Builds sprites and reads them from scene data. Create checks the texture and rectangle before it
 * fills in a sprite, which is then handed out as const. FromTexture gives it a whole texture, and
 * SolidColorSprite paints a small texture and goes through FromTexture. The sprite codec chooses
 * between null, a builtin and a colour by the field's text, and reports anything else by throwing
 * FieldError, whereas Create logs and returns null.
 */
#include "engine/ui/sprite.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/ui/builtin_sprites.h"

namespace dovo {
namespace {

std::uint8_t Byte(float channel) {
    const float c = std::isnan(channel) ? 0.0f : std::fmin(std::fmax(channel, 0.0f), 1.0f);
    // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

}  // namespace

SpriteRef Sprite::Create(TextureRef texture, const PixelRect& rect, Vec2 pivot, std::string name,
                         SpriteBorder border, float pixelsPerUnit) {
    // Used both in the log lines and as the finished sprite's name, so it must be settled before
    // the texture is moved away.
    const std::string label = !name.empty() ? name : texture ? texture->name() : "sprite";
    if (!texture) {
        LogError("ui: [" + LogValue(label) + "] sprite needs a texture");
        return nullptr;
    }
    // Comparisons with NaN are false, so a rectangle holding one is refused too. Reaching exactly
    // to the texture's far edge is allowed.
    const bool inside = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) {
        LogError("ui: [" + LogValue(label) + "] sprite rectangle is empty or outside the " +
                 std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                 " texture");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(Private{});
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->name_ = label;
    // Negative and NaN borders become 0. Each side is limited on its own, so opposite sides may
    // add up to more than the rectangle: 30 and 30 both stay on a width of 40.
    auto clamp = [](float v, float most) { return v > 0 ? std::fmin(v, most) : 0.0f; };
    sprite->border_ = {clamp(border.left, rect.width), clamp(border.bottom, rect.height),
                       clamp(border.right, rect.width), clamp(border.top, rect.height)};
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1;
    return sprite;
}

SpriteRef Sprite::FromTexture(TextureRef texture) {
    // Passes the null on so that Create logs the refusal.
    if (!texture) return Create(nullptr, {}, {0.5f, 0.5f});
    // The size has to be read before the move in the next statement empties the pointer.
    const PixelRect whole{0, 0, static_cast<float>(texture->width()),
                          static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f});
}

Vec2 Sprite::uvMin() const {
    const float w = static_cast<float>(texture_->width()),
                h = static_cast<float>(texture_->height());
    // Turns the bottom-left origin into rows counted from the top. In a texture 100 high, a
    // rectangle at y 20 with height 30 gives v 0.5 here and 0.8 in uvMax.
    return {rect_.x / w, (h - rect_.y - rect_.height) / h};
}

Vec2 Sprite::uvMax() const {
    const float w = static_cast<float>(texture_->width()),
                h = static_cast<float>(texture_->height());
    return {(rect_.x + rect_.width) / w, (h - rect_.y) / h};
}

SpriteRef SolidColorSprite(const Color& color) {
    constexpr int kSide = 4;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i)
        for (float c : {color.r, color.g, color.b, color.a}) rgba.push_back(Byte(c));
    char name[32];
    // Alpha is written even when opaque, so "#FF0000" in data reads back as "#FF0000FF".
    std::snprintf(name, sizeof name, "#%02X%02X%02X%02X", Byte(color.r), Byte(color.g),
                  Byte(color.b), Byte(color.a));
    return Sprite::FromTexture(Texture::FromPixels(name, kSide, kSide, std::move(rgba)));
}

void Codec<SpriteRef>::Load(SpriteRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string())
        throw FieldError{"expected a sprite (\"builtin:NAME\", \"#RRGGBB\" or null), got " +
                         JsonTypeName(j)};
    const std::string text = j.get<std::string>();
    if (text.rfind("builtin:", 0) == 0) {
        // 8 is the length of the "builtin:" prefix. A null result means an unknown name, and the
        // error then lists the valid ones.
        out = BuiltinSprite(text.substr(8));
        if (out) return;
        std::string names;
        for (const std::string& n : BuiltinSpriteNames()) names += (names.empty() ? "" : ", ") + n;
        throw FieldError{"unknown builtin sprite \"" + text + "\" (one of: " + names + ")"};
    }
    if (!text.empty() && text[0] == '#') {
        Color color;
        // Read into a local, so a colour that fails to parse leaves `out` as it was.
        Codec<Color>::Load(color, j, ctx);
        out = SolidColorSprite(color);
        return;
    }
    throw FieldError{"expected a sprite (\"builtin:NAME\", \"#RRGGBB\" or null), got \"" + text +
                     "\""};
}

FieldValue Codec<SpriteRef>::Get(const SpriteRef& v) { return {v ? v->name() : std::string()}; }

void Codec<TextureRef>::Load(TextureRef&, const Json&, LoadContext&) {
    throw FieldError{"a texture is run-time state, not data"};
}

FieldValue Codec<TextureRef>::Get(const TextureRef& v) {
    if (!v) return {};
    const auto size = std::to_string(v->width()) + "x" + std::to_string(v->height());
    // Pairs the size text, such as "256x128", with the texture's id.
    return {EnumValue{size, static_cast<long long>(v->id())}};
}

}  // namespace dovo
