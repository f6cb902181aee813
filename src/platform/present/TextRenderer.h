#pragma once
// Text through SDL2_ttf: a string in a font at a pixel size becomes a white picture with the
// glyphs' coverage in alpha (the UI tints it with the text's colour). Pictures are cached and
// dropped when they have not been drawn for a while. A font file that cannot be opened is logged
// once, naming the file; its texts come back as placeholders, which the UI draws magenta. A
// string with characters the font lacks is drawn with the fallback font instead. It also measures
// glyphs for the UI's text layout, and keeps the layouts of the labels drawn lately.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/ui/TextLayout.h"

typedef struct _TTF_Font TTF_Font;  // SDL_ttf's font, as SDL_ttf.h declares it

namespace cp {

class TextRenderer final : public TextMetrics {
 public:
  static constexpr const char* kDefaultFont = "fonts/Inter-Medium.otf";
  static constexpr const char* kFallbackFont = "fonts/DejaVuSans.ttf";

  enum class Align { Left, Center, Right };
  struct Rendered {
    unsigned texture = 0;  // 0 for an empty string or a placeholder
    int width = 0;
    int height = 0;
    bool placeholder = false;  // the font could not be opened
    uint64_t lastUsed = 0;
  };

  explicit TextRenderer(std::filesystem::path assetsRoot);
  ~TextRenderer() override;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Starts SDL2_ttf; false with `error` on failure.
  bool Init(std::string& error);
  /// The picture of `text` in `font` (a path under assets/; empty for the default font) at
  /// `pixelSize`, wrapped at `wrapWidth` pixels (0: only at its own line breaks), lines aligned by
  /// `align`.
  const Rendered& Render(const std::string& text, const std::string& font, int pixelSize,
                         int wrapWidth, Align align);
  /// Distance between lines of `font` at `pixelSize` (0 if the font cannot be opened).
  int LineHeight(const std::string& font, int pixelSize) override;
  /// Width of one line of `text` in `font` at `pixelSize` (0 if the font cannot be opened).
  int Width(const std::string& text, const std::string& font, int pixelSize) override;
  /// TextLayout::Lay of a label, kept while the label is drawn.
  const TextLines& Layout(const std::string& text, const std::string& font, int pixelSize,
                          int width, int height);
  /// Ends a frame: pictures not drawn for a few seconds are released.
  void EndFrame();

 private:
  struct FontHandle;
  FontHandle* Open(const std::string& path, int pixelSize);
  /// The font that draws `text`: the one asked for, or the fallback when it lacks a character.
  TTF_Font* FontFor(const std::string& text, const std::string& path, int pixelSize);
  struct Laid {
    TextLines lines;
    uint64_t lastUsed = 0;
  };
  std::filesystem::path root_;
  bool ready_ = false;
  uint64_t frame_ = 0;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontHandle>> fonts_;
  std::map<std::tuple<std::string, std::string, int, int, int>, Rendered> cache_;
  std::map<std::tuple<std::string, std::string, int, int, int>, Laid> layouts_;
};

}  // namespace cp
