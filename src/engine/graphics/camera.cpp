/*
 * Chooses the camera that draws and supplies its matrices and screen projection. Enabling a camera
 * gives it a rank above the others, and Active picks the highest rank among those showing. Ranks
 * are kept while a camera is hidden, so the previous one takes over again.
 */
#include "engine/graphics/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {

DOVO_REFLECT(Camera, type) {
    type.Base<Behaviour>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .State("shownOrder", &Camera::shownOrder_);
}

void Camera::OnEnable() {
    // The rank lives on the cameras themselves, so no counter outlives the world.
    std::uint64_t latest = 0;
    for (const Camera* other : world().FindObjectsOfType<Camera>(true))
        if (other != this) latest = std::max(latest, other->shownOrder_);
    // With other cameras at ranks 1 and 2, this one gets 3.
    shownOrder_ = latest + 1;
}

Camera* Camera::Active(const World& world) {
    Camera* best = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>(false))
        if (camera->enabled() && (!best || camera->shownOrder_ > best->shownOrder_)) best = camera;
    return best;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Only position and rotation enter, so an object's scale does not distort the picture.
    const Mat4 cameraToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // These limits keep the matrix finite: near above zero, far beyond near, and an angle short of
    // 180 degrees. The fields themselves stay unchanged.
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * view;
    // Avoids dividing by almost zero for points level with the camera. Behind it w is negative and
    // x and y come out mirrored, so callers need to check z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, view.z};
}

}  // namespace dovo
