#pragma once
// How a text label fills its rectangle: lines are broken only between words (at spaces and at
// the label's own line breaks), never inside one. A label too long for its rectangle at its own
// size is set smaller, down to half that size; what still does not fit is cut at the rectangle's
// edges by the renderer. Layout is done at the label's resting size on the screen, so a label
// whose button grows in from nothing keeps the same lines all the way.
//
// The measuring is left to whoever draws the glyphs (TextMetrics), so the same layout serves
// the renderer and the headless checks of scene data.
#include <string>
#include <vector>

namespace cp {

/// Glyph measurements of a font at a pixel size.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  /// Width in pixels of `line` (no line breaks) in `font` at `pixelSize`.
  virtual int Width(const std::string& line, const std::string& font, int pixelSize) = 0;
  /// Distance in pixels from one line's top to the next one's in `font` at `pixelSize`.
  virtual int LineHeight(const std::string& font, int pixelSize) = 0;
};

/// A label laid out in its rectangle.
struct TextLines {
  int pixelSize = 0;               // the size the lines are set at
  std::vector<std::string> lines;  // top to bottom; each holds whole words only
  int width = 0;                   // pixels: the widest line
  int height = 0;                  // pixels: from the first line's top to the last one's foot
  bool fits = true;                // false: some of it lies outside the rectangle (cut when drawn)
};

namespace TextLayout {

/// The smallest size a label of `pixelSize` may be shrunk to.
int MinimumSize(int pixelSize);
/// Lays out `text` in a rectangle of `width` × `height` pixels at `pixelSize`, or at the largest
/// smaller size down to MinimumSize at which all of it fits.
TextLines Lay(const std::string& text, const std::string& font, int pixelSize, float width,
              float height, TextMetrics& metrics);
/// The lines joined by line breaks, ready for a renderer that breaks lines only there.
std::string Joined(const TextLines& laid);

}  // namespace TextLayout

}  // namespace cp
