#include "platform/present/UiRenderer.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/present/GlProgram.h"
#include "platform/present/GpuCache.h"
#include "platform/present/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cp {

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(std::string& error) {
  program_ = std::make_unique<GlProgram>();
  plain_ = std::make_unique<GlProgram>();
  if (!program_->Build(GlProgram::kUiVertex, GlProgram::kUiFragment, error, "#define TEXTURED\n") ||
      !plain_->Build(GlProgram::kUiVertex, GlProgram::kUiFragment, error))
    return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Flush() {
  if (batch_.empty()) return;
  const GlProgram& program = batchTexture_ == white_ ? *plain_ : *program_;
  program.Use();
  glUniform2f(program.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
               batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  ++drawCalls_;
  batch_.clear();
}

// Corners in screen pixels (origin bottom-left, y up), in the order bottom-left, bottom-right,
// top-right, top-left; uv0 is the bottom-left texture coordinate, uv1 the top-right.
void UiRenderer::Quad(const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color c, unsigned texture) {
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  const float h = static_cast<float>(height_);
  auto v = [&](int i, float u, float t) {
    return Vertex{corners[i].x, h - corners[i].y, u, t, c.r, c.g, c.b, c.a};
  };
  const Vertex bl = v(0, uv0.x, uv0.y), br = v(1, uv1.x, uv0.y), tr = v(2, uv1.x, uv1.y),
               tl = v(3, uv0.x, uv1.y);
  batch_.insert(batch_.end(), {bl, br, tr, bl, tr, tl});
}

// Nine pieces: the corners keep their pixel size, the edges stretch one way, the middle both.
// Borders are left, bottom, right, top.
void UiRenderer::Sliced(const Rect& r, float bpx[4], float buv[4], Color c, unsigned texture) {
  // Borders wider than the rectangle shrink in proportion, as they would in any engine.
  const float sx = bpx[0] + bpx[2] > r.width ? r.width / (bpx[0] + bpx[2]) : 1.0f;
  const float sy = bpx[1] + bpx[3] > r.height ? r.height / (bpx[1] + bpx[3]) : 1.0f;
  const float xs[4] = {r.x, r.x + bpx[0] * sx, r.xMax() - bpx[2] * sx, r.xMax()};
  const float ys[4] = {r.y, r.y + bpx[1] * sy, r.yMax() - bpx[3] * sy, r.yMax()};
  const float us[4] = {0, buv[0], 1 - buv[2], 1};
  const float vs[4] = {0, buv[1], 1 - buv[3], 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 corners[4] = {
          {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      Quad(corners, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, texture);
    }
}

void UiRenderer::DrawImage(const UiDrawItem& item, GpuCache& cache) {
  const unsigned texture = item.sprite ? cache.TextureAt(item.sprite->path) : white_;
  const Rect local = item.rect->rect();
  const Transform& t = item.object->transform();
  const Vec3 c0 = t.TransformPoint({local.x, local.y, 0}),
             c1 = t.TransformPoint({local.xMax(), local.y, 0}),
             c2 = t.TransformPoint({local.xMax(), local.yMax(), 0}),
             c3 = t.TransformPoint({local.x, local.yMax(), 0});
  const Sprite* s = item.sprite;
  if (s && s->HasBorder() && s->width > 0 && s->height > 0) {
    // Borders are sprite pixels; on screen they scale with the canvas.
    const float scale = item.canvas ? item.canvas->EffectiveScaleFactor() : 1.0f;
    float bpx[4], buv[4];
    for (int i = 0; i < 4; ++i) {
      bpx[i] = s->border[i] * scale;
      buv[i] = s->border[i] / static_cast<float>(i % 2 == 0 ? s->width : s->height);
    }
    Sliced(item.screenRect, bpx, buv, item.color, texture);
    return;
  }
  const Vec2 corners[4] = {{c0.x, c0.y}, {c1.x, c1.y}, {c2.x, c2.y}, {c3.x, c3.y}};
  Quad(corners, {0, 0}, {1, 1}, item.color, texture);
}

// A rectangle in the element's own space (canvas units), drawn through its transform.
void UiRenderer::LocalQuad(const UiDrawItem& item, const Rect& r, Vec2 uv0, Vec2 uv1, Color c,
                           unsigned texture) {
  const Transform& t = item.object->transform();
  const float scale = item.canvas ? item.canvas->EffectiveScaleFactor() : 1.0f;
  const Vec3 p0 = t.TransformPoint({r.x, r.y, 0}), p1 = t.TransformPoint({r.xMax(), r.y, 0}),
             p2 = t.TransformPoint({r.xMax(), r.yMax(), 0}),
             p3 = t.TransformPoint({r.x, r.yMax(), 0});
  Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}};
  // At rest (neither scaled nor turned), whole pixels keep the glyphs sharp.
  if (std::fabs(p1.x - p0.x - r.width * scale) < 0.01f && std::fabs(p1.y - p0.y) < 0.01f) {
    const float dx = std::round(p0.x) - p0.x, dy = std::round(p0.y) - p0.y;
    for (Vec2& corner : corners) corner = {corner.x + dx, corner.y + dy};
  }
  Quad(corners, uv0, uv1, c, texture);
}

// The label is laid out at its resting size (its rectangle at the canvas scale), so the lines stay
// the same while a button grows in or pulses; the picture then follows the element's transform
// like an image does.
void UiRenderer::DrawText(const UiDrawItem& item, TextRenderer& text) {
  const Text& label = *item.text;
  const Rect local = item.rect->rect();
  const float scale = item.canvas ? item.canvas->EffectiveScaleFactor() : 1.0f;
  const int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(label.fontSize) * scale)));
  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const TextRenderer::Align align = column == 0   ? TextRenderer::Align::Left
                                    : column == 1 ? TextRenderer::Align::Center
                                                  : TextRenderer::Align::Right;
  const std::string font = label.font ? label.font->path : "";
  const int boxWidth = std::max(1, static_cast<int>(std::floor(local.width * scale + 0.5f)));
  const int boxHeight = std::max(1, static_cast<int>(std::floor(local.height * scale + 0.5f)));
  const TextLines& laid = text.Layout(label.text, font, pixelSize, boxWidth, boxHeight);
  const TextRenderer::Rendered& img =
      text.Render(TextLayout::Joined(laid), font, laid.pixelSize, 0, align);
  if (img.placeholder) {
    // The font file is missing: a magenta bar shows where the text belongs.
    const float h = std::min(local.height, static_cast<float>(label.fontSize));
    const float y = row == 0   ? local.yMax() - h
                    : row == 1 ? local.y + (local.height - h) * 0.5f
                               : local.y;
    LocalQuad(item, {local.x, y, local.width, h}, {0, 0}, {1, 1}, {1, 0, 1, item.color.a}, white_);
    return;
  }
  if (!img.texture) return;
  // The picture in canvas units, placed by the alignment.
  const float w = static_cast<float>(img.width) / scale, h = static_cast<float>(img.height) / scale;
  float x0 = column == 0   ? local.x
             : column == 1 ? local.x + (local.width - w) * 0.5f
                           : local.xMax() - w;
  float y0 = row == 0 ? local.yMax() - h : row == 1 ? local.y + (local.height - h) * 0.5f : local.y;
  float x1 = x0 + w, y1 = y0 + h;
  Vec2 uv0{0, 0}, uv1{1, 1};
  if (!laid.fits) {
    // Even the smallest size does not fit: what lies outside the rectangle is cut off.
    const float cx0 = std::max(x0, local.x), cx1 = std::min(x1, local.xMax());
    const float cy0 = std::max(y0, local.y), cy1 = std::min(y1, local.yMax());
    if (cx1 <= cx0 || cy1 <= cy0) return;
    uv0 = {(cx0 - x0) / w, (cy0 - y0) / h};
    uv1 = {(cx1 - x0) / w, (cy1 - y0) / h};
    x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
  }
  LocalQuad(item, {x0, y0, x1 - x0, y1 - y0}, uv0, uv1, item.color, img.texture);
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, GpuCache& cache, TextRenderer& text,
                      int width, int height) {
  drawCalls_ = 0;
  width_ = width;
  height_ = height;
  white_ = cache.White();
  batchTexture_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  glUniform1i(program_->Uniform("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (const UiDrawItem& item : items) {
    // Hidden by a group fade or a transparent colour: nothing to draw.
    if (item.color.a <= 0.0f) continue;
    if (item.image)
      DrawImage(item, cache);
    else if (item.text)
      DrawText(item, text);
  }
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace cp
