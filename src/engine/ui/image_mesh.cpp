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

void Quad(const Mapper& m, Vec2 lo, Vec2 hi, std::vector<UiVertex>& out) {
    Triangle(m, lo, {hi.x, lo.y}, hi, out);
    Triangle(m, lo, hi, {lo.x, hi.y}, out);
}

// Where a ray from the centre of the unit square at `angle` leaves it.
Vec2 EdgePoint(float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    return Vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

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
        const float offset = std::fmod(dir * (corner - start) + 2 * kTurn, kTurn);
        if (offset < sweep) along.push_back(offset);
    }
    std::sort(along.begin(), along.end());
    std::vector<Vec2> rim{EdgePoint(start)};
    for (float offset : along) rim.push_back(EdgePoint(start + dir * offset));
    rim.push_back(EdgePoint(start + dir * sweep));
    const Vec2 centre{0.5f, 0.5f};
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        if (clockwise)
            Triangle(m, centre, rim[i + 1], rim[i], out);
        else
            Triangle(m, centre, rim[i], rim[i + 1], out);
    }
}

UiRect FitAspect(const UiRect& rect, float aspect) {
    const Vec2 size = rect.size();
    if (!(aspect > 0) || size.x == 0 || size.y == 0) return rect;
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

void BuildImageMesh(const Image& image, const UiRect& rect, std::vector<UiVertex>& out) {
    Mapper m{rect};
    if (image.sprite) {
        m.uvMin = image.sprite->uvMin();
        m.uvMax = image.sprite->uvMax();
        if (image.preserveAspect && image.sprite->rect().height > 0)
            m.area = FitAspect(rect, image.sprite->rect().width / image.sprite->rect().height);
    }
    const float amount = image.fillAmount();
    if (image.type == ImageType::Simple || amount >= 1) {
        Quad(m, {0, 0}, {1, 1}, out);
        return;
    }
    if (amount <= 0) return;
    const int origin = image.fillOrigin >= 0 ? image.fillOrigin : 0;
    switch (image.fillMethod) {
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
            Radial(m, amount, origin % 4, image.fillClockwise, out);
            return;
    }
}

float MeshArea(const std::vector<UiVertex>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = triangles[i].position, b = triangles[i + 1].position,
                   c = triangles[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace dovo
