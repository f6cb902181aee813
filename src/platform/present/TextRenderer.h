#pragma once
// Text through SDL2_ttf: a string in a font at a pixel size becomes a white picture with the
// glyphs' coverage in alpha (the UI tints it with the text's colour). Pictures are cached and
// dropped when they have not been drawn for a while. A font file that cannot be opened is logged
// once, naming the file; its texts come back as placeholders, which the UI draws magenta. A
// string with characters the font lacks is drawn with the fallback font instead.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace cp {

class TextRenderer {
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
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Starts SDL2_ttf; false with `error` on failure.
  bool Init(std::string& error);
  /// The picture of `text` in `font` (a path under assets/; empty for the default font) at
  /// `pixelSize`, wrapped at `wrapWidth` pixels (0: no wrapping), lines aligned by `align`.
  const Rendered& Render(const std::string& text, const std::string& font, int pixelSize,
                         int wrapWidth, Align align);
  /// Height of one line of `font` at `pixelSize` (0 if the font cannot be opened).
  int LineHeight(const std::string& font, int pixelSize);
  /// Ends a frame: pictures not drawn for a few seconds are released.
  void EndFrame();

 private:
  struct FontHandle;
  FontHandle* Open(const std::string& path, int pixelSize);
  std::filesystem::path root_;
  bool ready_ = false;
  uint64_t frame_ = 0;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontHandle>> fonts_;
  std::map<std::tuple<std::string, std::string, int, int, int>, Rendered> cache_;
};

}  // namespace cp
