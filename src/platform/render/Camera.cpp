/*
 * Keeps a process-wide list of enabled cameras and converts points between world, camera and
 * screen space. OnEnable and OnDisable maintain the list; main() and allCameras() read it and test
 * the active state again on every call. The matrices and both point conversions are computed
 * afresh from the transform, the lens fields and the current screen size, so a change to any of
 * them shows in the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Screen.h"

namespace cp {

// Names match exactly, including case. Anything else is reported through `ctx` and leaves `out` as
// it was.
void Codec<CameraClear>::Read(const nlohmann::json& j, CameraClear& out, LoadContext& ctx) {
  static const std::pair<const char*, CameraClear> kNames[] = {{"skybox", CameraClear::Skybox},
                                                               {"solid", CameraClear::SolidColor},
                                                               {"depth", CameraClear::Depth},
                                                               {"nothing", CameraClear::Nothing}};
  if (j.is_string())
    for (const auto& [name, value] : kNames)
      if (j.get<std::string>() == name) {
        out = value;
        return;
      }
  ctx.Error("expected \"skybox\", \"solid\", \"depth\" or \"nothing\", found " +
            (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonio::KindOf(j)));
}

namespace {
// Cameras in the order they were enabled; entries of destroyed cameras read as null.
std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() {
  auto& list = Enabled();
  // Removing this camera before appending it prevents a double entry and puts a re-enabled camera
  // last. Entries of destroyed cameras are pruned on the same pass.
  std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
  list.push_back(this);
}

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : Enabled())
    if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps enable order among equal depths: A, B, C enabled with depths 1, 0, 0
  // come out as B, C, A.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  // Depth plays no part here: among several tagged cameras the one enabled earliest wins.
  for (const Ref<Camera>& ref : Enabled())
    if (Camera* c = ref.Get();
        c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
      return c;
  return nullptr;
}

float Camera::Aspect() {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4x4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The scale is fixed at one, so a scaled object or parent does not stretch the view. Inverting
  // the camera's placement turns world coordinates into camera coordinates.
  return Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // Keeps the near plane above zero and the far plane beyond it, since the projection needs a
  // depth range: near 0 and far 0 become 0.001 and 0.002.
  const float n = std::max(nearClipPlane, 0.001f);
  const float f = std::max(farClipPlane, n + 0.001f);
  if (orthographic) return Matrix4x4::Orthographic(orthographicSize, Aspect(), n, f);
  // ScreenToWorldPoint uses the same 1 to 179 degree clamp; change both together or picking drifts
  // from the picture.
  return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), Aspect(), n, f);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 local = ViewMatrix().MultiplyPoint(world);
  float w = 1;
  const Vec3 clip = ProjectionMatrix().MultiplyPoint(local, w);
  if (w == 0) w = 1e-6f;
  // Behind the camera w is negative; dividing by |w| keeps the side of the screen meaningful.
  const float aw = std::fabs(w);
  // Maps -1..1 to 0..width: a quotient of 0.5 on a 1920 pixel screen gives 0.75 * 1920 = 1440.
  const float x = (clip.x / aw * 0.5f + 0.5f) * static_cast<float>(Screen::width());
  const float y = (clip.y / aw * 0.5f + 0.5f) * static_cast<float>(Screen::height());
  return {x, y, local.z};
}

// Undoes WorldToScreenPoint for points in front of the camera, working directly from the lens
// fields instead of inverting the projection matrix.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float nx = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
  Vec3 local;
  if (orthographic) {
    // Without perspective the distance does not affect x and y, only how far forward the point
    // lies.
    local = {nx * orthographicSize * Aspect(), ny * orthographicSize, screen.z};
  } else {
    // Half the view's height at distance 1. At 60 degrees it is tan 30 = 0.577, so the top edge at
    // distance 10 lies 5.77 units above the axis.
    const float t =
        std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265358979f / 180.0f);
    local = {nx * t * Aspect() * screen.z, ny * t * screen.z, screen.z};
  }
  const Transform& tr = transform();
  // Rotation and position only, matching the unscaled ViewMatrix.
  return tr.position() + tr.rotation().Rotate(local);
}

// The defaults quoted beside the fields come from the member initialisers in the header; changing
// a number here alters nothing.
void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)               // vertical angle, degrees, 60
      .Field("nearClipPlane", &Camera::nearClipPlane)        // nearest drawn distance, 0.3
      .Field("farClipPlane", &Camera::farClipPlane)          // farthest drawn distance, 500
      .Field("depth", &Camera::depth)                        // draw order, lowest first, 0
      .Field("orthographic", &Camera::orthographic)          // no perspective, default false
      .Field("orthographicSize", &Camera::orthographicSize)  // half height in units, 5
      .Field("clearFlags", &Camera::clearFlags)              // skybox, solid, depth or nothing
      .Field("backgroundColor", &Camera::backgroundColor)    // colour for "solid"
      .Field("skyTop", &Camera::skyTop)                      // sky colour overhead ("skybox")
      .Field("skyHorizon", &Camera::skyHorizon)              // sky colour at the horizon
      .Field("fillLight", &Camera::fillLight);               // light from the lens, black: none
}

}  // namespace cp
