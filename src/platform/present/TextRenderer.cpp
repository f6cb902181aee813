/*
 * Turns UTF-8 strings into GL textures and measures them with SDL_ttf, keeping fonts, layouts and
 * rendered texts in caches. Init must succeed before a font is opened. Render and Width both pick
 * their font through FontFor, so a text is measured with the same face it is drawn in. Render and
 * Layout stamp the entries they return with the frame counter; EndFrame advances it and drops
 * entries that have gone unused. Rendering, EndFrame and destruction make GL calls, so they need
 * the context current.
 */
#include "platform/present/TextRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/present/GpuCache.h"
#include "platform/present/Image2D.h"

namespace cp {

struct TextRenderer::FontHandle {
  TTF_Font* font = nullptr;  // null when the file could not be opened
  ~FontHandle() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {
// Decodes UTF-8 to code points (malformed bytes become U+FFFD).
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
    // follows. A stray continuation byte matches no case and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is also replaced, one byte at a time, so the
    // reads below stay in bounds.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps only the lead byte's payload bits. For C3 A9 the mask is 0x1F, leaving 3; then (3 <<
    // 6) | 0x29 gives U+00E9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}
}  // namespace

TextRenderer::TextRenderer(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

TextRenderer::~TextRenderer() {
  for (auto& [key, r] : cache_)
    if (r.texture) glDeleteTextures(1, &r.texture);
  // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
  fonts_.clear();
  if (ready_) TTF_Quit();
}

bool TextRenderer::Init(std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("SDL2_ttf: ") + TTF_GetError();
    return false;
  }
  ready_ = true;
  return true;
}

// Returns a handle that is never null, though its font may be. Failures are cached too, so a
// missing file is not tried again for the same size.
TextRenderer::FontHandle* TextRenderer::Open(const std::string& path, int pixelSize) {
  auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  auto handle = std::make_unique<FontHandle>();
  handle->font = TTF_OpenFont((root_ / path).string().c_str(), pixelSize);
  if (!handle->font) {
    // One line per file, not per size.
    static std::set<std::string> reported;
    if (reported.insert((root_ / path).string()).second)
      Debug::Log("Text: font \"" + path + "\" cannot be opened (" + TTF_GetError() +
                 "); its texts are drawn as magenta placeholders");
  } else {
    TTF_SetFontHinting(handle->font, TTF_HINTING_LIGHT);
  }
  return (fonts_[key] = std::move(handle)).get();
}

int TextRenderer::LineHeight(const std::string& font, int pixelSize) {
  FontHandle* f = Open(font.empty() ? kDefaultFont : font, std::clamp(pixelSize, 1, 512));
  return f->font ? TTF_FontLineSkip(f->font) : 0;
}

int TextRenderer::Width(const std::string& text, const std::string& font, int pixelSize) {
  TTF_Font* f = FontFor(text, font.empty() ? kDefaultFont : font, std::clamp(pixelSize, 1, 512));
  int w = 0, h = 0;
  if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

const TextLines& TextRenderer::Layout(const std::string& text, const std::string& font,
                                      int pixelSize, int width, int height) {
  auto key = std::make_tuple(text, font, pixelSize, width, height);
  if (auto it = layouts_.find(key); it != layouts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.lines;
  }
  // The caller gets a reference into the cache, which EndFrame may erase once the entry has aged.
  Laid laid{TextLayout::Lay(text, font, pixelSize, static_cast<float>(width),
                            static_cast<float>(height), *this),
            frame_};
  return (layouts_[key] = std::move(laid)).lines;
}

TTF_Font* TextRenderer::FontFor(const std::string& text, const std::string& path, int pixelSize) {
  FontHandle* f = Open(path, pixelSize);
  if (!f->font) return nullptr;
  // One missing glyph moves the whole text to the fallback font, so faces are not mixed within a
  // text. If the fallback cannot be opened, the requested font stays.
  for (uint32_t cp : CodePoints(text))
    if (cp >= 0x20 && cp != '\n' && !TTF_GlyphIsProvided32(f->font, cp)) {
      if (FontHandle* fb = Open(kFallbackFont, pixelSize); fb->font) return fb->font;
      break;
    }
  return f->font;
}

const TextRenderer::Rendered& TextRenderer::Render(const std::string& text,
                                                   const std::string& fontPath, int pixelSize,
                                                   int wrapWidth, Align align) {
  // Size and path are normalised before the key is built, so sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::string path = fontPath.empty() ? kDefaultFont : fontPath;
  auto key = std::make_tuple(text, path, pixelSize, wrapWidth, static_cast<int>(align));
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  Rendered r;
  r.lastUsed = frame_;
  TTF_Font* font = FontFor(text, path, pixelSize);
  if (!font) {
    r.placeholder = true;
    return cache_[key] = r;
  }
  if (text.empty()) return cache_[key] = r;
  // Alignment is state on the shared font, so it is set before every rendering.
  TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                         : TTF_WRAPPED_ALIGN_RIGHT);
  const SDL_Color white{255, 255, 255, 255};
  // A wrap width of 0 breaks lines only at newlines.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!surface) return cache_[key] = r;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return cache_[key] = r;
  Image2D image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Rows are copied singly because the surface's pitch may exceed width * 4, while the image is
  // tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  r.texture = GpuCache::Upload(image, false);
  r.width = image.width;
  r.height = image.height;
  return cache_[key] = r;
}

void TextRenderer::EndFrame() {
  ++frame_;
  // Texts that change every frame (timers, counters) would otherwise pile up.
  constexpr uint64_t kKeepFrames = 180;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used in frame 10 survives through frame 190 and goes at 191.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = frame_ - it->second.lastUsed > kKeepFrames ? layouts_.erase(it) : std::next(it);
}

}  // namespace cp
