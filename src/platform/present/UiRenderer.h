#pragma once
// Draws the UI over the 3D view, in the order the UI draw list gives: images (tinted sprites,
// plain rectangles, nine-sliced panels whose corners keep their size) and text labels. Quads that
// share a picture go to the GPU together, so a screen of panels costs a few draw calls. Plain
// rectangles sample no picture at all.
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiDrawList.h"

namespace cp {

class GlProgram;
class GpuCache;
class TextRenderer;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  /// Compiles the shader and makes the buffers; false with `error` on failure.
  bool Init(std::string& error);
  /// Draws `items` into the current framebuffer of `width` × `height` pixels.
  void Draw(const std::vector<UiDrawItem>& items, GpuCache& cache, TextRenderer& text, int width,
            int height);
  /// Draw calls issued by the last Draw.
  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  void Quad(const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color c, unsigned texture);
  void Sliced(const Rect& r, float borderPx[4], float borderUv[4], Color c, unsigned texture);
  void DrawImage(const UiDrawItem& item, GpuCache& cache);
  void LocalQuad(const UiDrawItem& item, const Rect& r, Vec2 uv0, Vec2 uv1, Color c,
                 unsigned texture);
  void DrawText(const UiDrawItem& item, TextRenderer& text);
  void Flush();

  std::unique_ptr<GlProgram> program_;  // pictures, tinted
  std::unique_ptr<GlProgram> plain_;    // plain colour: no picture to sample
  int width_ = 0;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned white_ = 0;
  unsigned batchTexture_ = 0;
  std::vector<Vertex> batch_;
  int height_ = 0;
  int drawCalls_ = 0;
};

}  // namespace cp
