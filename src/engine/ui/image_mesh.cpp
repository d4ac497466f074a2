/*
 * Turns an image into a list of triangles appended to the caller's vector, which is never cleared
 * here. BuildImageMesh picks the path: a Sliced image whose sprite has a border goes to the
 * nine-piece grid, the rest to BuildFillMesh with the rectangle and texture corners worked out
 * first. The fill shapes are described in a unit square and pass through Mapper, so position and
 * texture coordinate are cut at the same place.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/ui/image.h"

namespace dovo {
namespace {

// Maps a point of the unit square (s right, t up) onto the drawn rectangle and the sprite.
struct Mapper {
    UiRect area;
    Vec2 uvMin{0, 0};  // top-left in stored row order
    Vec2 uvMax{1, 1};  // bottom-right

    // t runs up but stored rows run down, so v is flipped: t = 0 gives uvMax.y, the bottom row,
    // and t = 1 gives uvMin.y.
    UiVertex At(Vec2 st) const {
        return {area.min + st * area.size(),
                {uvMin.x + (uvMax.x - uvMin.x) * st.x, uvMax.y + (uvMin.y - uvMax.y) * st.y}};
    }
};

void Triangle(const Mapper& m, Vec2 a, Vec2 b, Vec2 c, std::vector<UiVertex>& out) {
    out.push_back(m.At(a));
    out.push_back(m.At(b));
    out.push_back(m.At(c));
}

// Both triangles share the diagonal from lo to hi and run counter-clockwise as long as lo is below
// and left of hi.
void Quad(const Mapper& m, Vec2 lo, Vec2 hi, std::vector<UiVertex>& out) {
    Triangle(m, lo, {hi.x, lo.y}, hi, out);
    Triangle(m, lo, hi, {lo.x, hi.y}, out);
}

// Where a ray from the centre of the unit square at `angle` leaves it.
Vec2 EdgePoint(float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component puts that axis exactly 0.5 from the centre. At 45 degrees d
    // is about (0.707, 0.707), the factor is about 0.707, and the point is the corner (1, 1).
    return Vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

// Builds a fan of triangles from the centre to points on the square's edge: the start of the
// sweep, each corner passed, and the end. Corners need their own points, or a triangle would cut
// straight across them. The origin must be 0..3, since it indexes the angle table. Example: origin
// 2, clockwise, amount 0.25 gives the rim (0.5, 1), (1, 1), (1, 0.5), two triangles covering a
// quarter of the square.
void Radial(const Mapper& m, float amount, int origin, bool clockwise, std::vector<UiVertex>& out) {
    constexpr float kTurn = glm::two_pi<float>();
    const float originAngles[4] = {-glm::half_pi<float>(), 0, glm::half_pi<float>(),
                                   glm::pi<float>()};
    const float start = originAngles[origin];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * kTurn;
    // The square's corners that the sweep passes, by how far along the sweep they lie.
    std::vector<float> along;
    for (int k = 0; k < 4; ++k) {
        const float corner =
            glm::quarter_pi<float>() + static_cast<float>(k) * glm::half_pi<float>();
        // Two whole turns are added because fmod keeps the sign of its argument, and the
        // difference can be as low as -405 degrees. With start 90 and clockwise, the corner at 315
        // gives -225 + 720 = 495, so 135 degrees along.
        const float offset = std::fmod(dir * (corner - start) + 2 * kTurn, kTurn);
        // Strictly less: a corner exactly at the end of the sweep is already added as the last rim
        // point.
        if (offset < sweep) along.push_back(offset);
    }
    // The loop visits corners by angle, not by distance from the start, so the fan needs them
    // sorted.
    std::sort(along.begin(), along.end());
    std::vector<Vec2> rim{EdgePoint(start)};
    for (float offset : along) rim.push_back(EdgePoint(start + dir * offset));
    rim.push_back(EdgePoint(start + dir * sweep));
    const Vec2 centre{0.5f, 0.5f};
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        // A clockwise sweep lists its rim clockwise, so two vertices swap to keep the triangles
        // counter-clockwise.
        if (clockwise)
            Triangle(m, centre, rim[i + 1], rim[i], out);
        else
            Triangle(m, centre, rim[i], rim[i + 1], out);
    }
}

UiRect FitAspect(const UiRect& rect, float aspect) {
    const Vec2 size = rect.size();
    // The negated test also turns away a NaN aspect; the size checks prevent the divisions by zero
    // below.
    if (!(aspect > 0) || size.x == 0 || size.y == 0) return rect;
    // The frame's origin is the pivot, so its fraction of the rectangle can be recovered from min.
    // For -100..100 by -50..50 and aspect 1, the pivot is 0.5, the fitted size 100 by 100, and
    // min.x = -100 + 100 * 0.5 = -50.
    const Vec2 pivot = -rect.min / size;
    Vec2 fitted = size;
    if (size.x / size.y > aspect)
        fitted.x = size.y * aspect;
    else
        fitted.y = size.x / aspect;
    const Vec2 min = rect.min + (size - fitted) * pivot;
    return {min, min + fitted};
}

}  // namespace

void BuildFillMesh(const ImageFill& fill, const UiRect& area, Vec2 uvMin, Vec2 uvMax,
                   std::vector<UiVertex>& out) {
    const Mapper m{area, uvMin, uvMax};
    // Clamped again, since an ImageFill can be filled in directly without passing through Image's
    // setter.
    const float amount = fill.amount >= 0 ? std::min(fill.amount, 1.0f) : 0.0f;
    if (fill.type != ImageType::Filled || amount >= 1) {
        Quad(m, {0, 0}, {1, 1}, out);
        return;
    }
    if (amount <= 0) return;
    // Negative origins count as 0 and larger ones wrap in the cases below, which keeps Radial's
    // index within its table.
    const int origin = fill.origin >= 0 ? fill.origin : 0;
    switch (fill.method) {
        case FillMethod::Horizontal:
            if (origin % 2 == 0)
                Quad(m, {0, 0}, {amount, 1}, out);
            else
                Quad(m, {1 - amount, 0}, {1, 1}, out);
            return;
        case FillMethod::Vertical:
            if (origin % 2 == 0)
                Quad(m, {0, 0}, {1, amount}, out);
            else
                Quad(m, {0, 1 - amount}, {1, 1}, out);
            return;
        case FillMethod::Radial360:
            Radial(m, amount, origin % 4, fill.clockwise, out);
            return;
    }
}

// Nine quads: the corners at the border's size, the edges stretched along, the middle both ways.
void BuildSlicedMesh(const Sprite& sprite, float unitsPerUnit, const UiRect& rect,
                     std::vector<UiVertex>& out) {
    const SpriteBorder& b = sprite.border();
    if (!b.any()) {
        BuildFillMesh({}, rect, sprite.uvMin(), sprite.uvMax(), out);
        return;
    }
    const Vec2 size = rect.size();
    const float unitsPerPixel = unitsPerUnit / sprite.pixelsPerUnit();
    Vec2 lo{b.left * unitsPerPixel, b.bottom * unitsPerPixel};
    Vec2 hi{b.right * unitsPerPixel, b.top * unitsPerPixel};
    // A rectangle too small for the border shrinks it by the same factor on both axes, so a
    // thin bar gets round ends (a pill) rather than flattened, oval corners.
    float fit = 1;
    // Example: borders of 20 units on every side in a 200 by 30 rectangle need 40 each way, so the
    // height gives 30 / 40 = 0.75 and all borders become 15.
    for (int axis = 0; axis < 2; ++axis) {
        const float room = std::abs(size[axis]), need = lo[axis] + hi[axis];
        if (need > room && need > 0) fit = std::min(fit, room / need);
    }
    lo *= fit;
    hi *= fit;
    const float tw = static_cast<float>(sprite.texture()->width());
    const float th = static_cast<float>(sprite.texture()->height());
    const Vec2 uvMin = sprite.uvMin(), uvMax = sprite.uvMax();  // top-left, bottom-right
    const float xs[4] = {rect.min.x, rect.min.x + lo.x, rect.max.x - hi.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + lo.y, rect.max.y - hi.y, rect.max.y};
    // Texture cuts use the full border in pixels, untouched by fit, so a shrunk corner still shows
    // its whole picture. vs starts at uvMax.y because ys starts at the bottom.
    const float us[4] = {uvMin.x, uvMin.x + b.left / tw, uvMax.x - b.right / tw, uvMax.x};
    const float vs[4] = {uvMax.y, uvMax.y - b.bottom / th, uvMin.y + b.top / th, uvMin.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops pieces with no area, such as the side of a zero border or the middle when the
            // borders fill the rectangle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const UiVertex a{{xs[i], ys[j]}, {us[i], vs[j]}};
            const UiVertex c{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}};
            const UiVertex br{{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}};
            const UiVertex tl{{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}};
            out.insert(out.end(), {a, br, c, a, c, tl});
        }
}

void BuildImageMesh(const Image& image, const UiRect& rect, std::vector<UiVertex>& out) {
    if (image.type == ImageType::Sliced && image.sprite && image.sprite->border().any()) {
        const float multiplier = image.pixelsPerUnitMultiplier;
        // A larger multiplier makes a thinner border: 2 halves it. Zero, negative, infinite or NaN
        // values fall back to 1.
        BuildSlicedMesh(*image.sprite,
                        multiplier > 0 && std::isfinite(multiplier) ? 1 / multiplier : 1, rect,
                        out);
        return;
    }
    UiRect area = rect;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    if (image.sprite) {
        uvMin = image.sprite->uvMin();
        uvMax = image.sprite->uvMax();
        if (image.preserveAspect && image.sprite->rect().height > 0)
            area = FitAspect(rect, image.sprite->rect().width / image.sprite->rect().height);
    }
    const ImageFill fill{image.type, image.fillMethod, image.fillAmount(), image.fillOrigin,
                         image.fillClockwise};
    BuildFillMesh(fill, area, uvMin, uvMax, out);
}

float MeshArea(const std::vector<UiVertex>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = triangles[i].position, b = triangles[i + 1].position,
                   c = triangles[i + 2].position;
        // Half the cross product's absolute value, so winding does not matter; overlapping
        // triangles are counted once each.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace dovo
