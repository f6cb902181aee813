#pragma once
// A view of the world: where the renderer looks from (the object's position, looking along its
// +z with +y up), how wide, and what is behind everything (a sky gradient, a flat colour, or
// nothing, for a camera drawn over another). Enabled cameras on active objects are drawn in order
// of `depth`, lowest first. A camera may bring its own fill light, shining from the camera onto
// what it looks at: close-ups of faces stay readable when the sun is behind them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/math/Matrix4x4.h"

namespace cp {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

template <>
struct Codec<CameraClear> {
  // "skybox" | "solid" | "depth" | "nothing"
  static void Read(const nlohmann::json& j, CameraClear& out, LoadContext& ctx);
  static void Copy(CameraClear& dst, const CameraClear& src, const RefRemap&) { dst = src; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 500;
  float depth = 0;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Color skyTop{0.36f, 0.56f, 0.82f, 1};
  Color skyHorizon{0.82f, 0.88f, 0.93f, 1};
  Color fillLight{0, 0, 0, 1};  // added to lit surfaces facing the camera; black: none

  void OnEnable() override;
  void OnDisable() override;

  /// The first enabled camera tagged "MainCamera" on an active object, or nullptr.
  static Camera* main();
  /// Every enabled camera on an active object, lowest depth first (ties: enable order).
  static std::vector<Camera*> allCameras();

  /// Width over height of the screen.
  static float Aspect();
  /// World to camera space (x right, y up, z forward).
  Matrix4x4 ViewMatrix() const;
  /// Camera space to GL clip space for the screen's aspect.
  Matrix4x4 ProjectionMatrix() const;
  /// Screen position of a world point: x from the left and y from the bottom in pixels, z the
  /// distance in front of the camera in world units (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The world point at screen pixel (x from the left, y from the bottom) and distance z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace cp
