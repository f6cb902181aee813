/*
 * Owns the window, its OpenGL ES context and the renderers, turns SDL events into engine input,
 * and draws the engine's state into the window. Open() builds everything in dependency order and
 * registers the presenter with the engine last; the destructor undoes this in reverse. The
 * caller's loop runs Pump(), which empties SDL's queue into EventSystem and MoveInput, then an
 * engine step that ends in Render(), then Swap(). The drawable size kept in Impl is shared by
 * drawing, pointer conversion and screenshots, and HandleResize() is the one place that changes
 * it. The Push functions put made-up events into SDL's queue, so they take effect at the next
 * Pump().
 */
#include "platform/present/Presenter.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/device/MoveInput.h"
#include "platform/device/Screen.h"
#include "platform/present/MixerAudioBackend.h"
#include "platform/present/SceneRenderer.h"
#include "platform/present/TextRenderer.h"
#include "platform/present/UiRenderer.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDrawList.h"

namespace cp {

// Holds the SDL and GL handles. An Impl is made only after SDL_InitSubSystem() has succeeded in
// Open(), and its destructor gives that initialisation back, so the two stay paired.
struct Presenter::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<UiRenderer> ui;
  std::unique_ptr<TextRenderer> text;
  // Zero until the first HandleResize(), so a real window size counts as a change there and
  // reaches Screen; once set, both are at least 1.
  int width = 0, height = 0;  // drawable pixels
  // The target the world is drawn into below render scale 1: colour and depth of its size.
  unsigned sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  // Size of the target that exists now, 0 when there is none; SceneTarget() compares against it to
  // reuse the target from frame to frame.
  int sceneWidth = 0, sceneHeight = 0;
  bool sceneTargetFailed = false;  // said once; the world is then drawn at full size
  // True from a left press to its release as seen by Pump(); without it, motion and release events
  // are dropped.
  bool mouseDown = false;
  // An entry lives from the finger's down event to its up event, which frees the id for another
  // finger.
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to the event system's pointer ids

  ~Impl() {
    // GL objects go while their context is still current.
    text.reset();
    ui.reset();
    scene.reset();
    FreeSceneTarget();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // SDL counts initialisations per subsystem, so this gives back just the one taken in Open().
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // A full SDL_Quit() would also end subsystems other code still uses, such as audio, so it
    // waits until none is left.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // A handle of 0 means "not made", so this also works on an absent or half-built target. Zeroing
  // the handles keeps a second call from deleting anything twice.
  void FreeSceneTarget() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
  }

  // A colour and depth target of `w` × `h` for the world; false when the GPU refuses one.
  bool SceneTarget(int w, int h) {
    // Called for each scaled frame, so an unchanged size must cost nothing; a new size rebuilds
    // the whole target.
    if (sceneFbo && sceneWidth == w && sceneHeight == h) return true;
    FreeSceneTarget();
    glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Dropping the pieces leaves sceneFbo at 0, so the next call tries again instead of taking
      // the failed target for a good one.
      FreeSceneTarget();
      return false;
    }
    sceneWidth = w;
    sceneHeight = h;
    return true;
  }

  // Gives the pointer id of an SDL finger. With `create` false, as for moves and lifts, an unknown
  // finger yields -1 and Pump() ignores the event.
  int FingerId(SDL_FingerID id, bool create) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    if (!create) return -1;
    // Pointer 0 is the mouse; fingers take the smallest free id from 1.
    auto taken = [&](int candidate) {
      for (const auto& [sdl, mine] : fingers)
        if (mine == candidate) return true;
      return false;
    };
    // With fingers 1 and 2 down, lifting the first frees 1, and the next finger to land gets 1
    // again, not 3.
    int next = 1;
    while (taken(next)) ++next;
    return fingers[id] = next;
  }

  // Window coordinates (origin top-left, window units) to screen pixels (origin bottom-left).
  Vec2 ToScreen(int x, int y) const {
    // Window units and drawable pixels differ on high-density displays. For a window 600 units
    // high with 1200 pixels, sy is 2, so y = 150 from the top becomes 1200 - 300 = 900 from the
    // bottom.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(width) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(height) / static_cast<float>(std::max(1, wh));
    return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
  }
  // The inverse of ToScreen(), used for synthetic mouse events: 900 of 1200 pixels in a window 600
  // units high gives (1200 - 900) * 600 / 1200 = 150. The casts cut off fractions, so a round trip
  // can lose part of a unit.
  void ToWindow(Vec2 screen, int& x, int& y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    x = static_cast<int>(screen.x * static_cast<float>(ww) /
                         static_cast<float>(std::max(1, width)));
    y = static_cast<int>((static_cast<float>(height) - screen.y) * static_cast<float>(wh) /
                         static_cast<float>(std::max(1, height)));
  }
};

namespace {
// The event system's key names: arrows, space, return, escape, letters and digits.
std::string KeyName(SDL_Keycode key) {
  // Keys with a fixed name come first, so that keypad Enter and Return share one name; the others
  // take SDL's own name in lower case, "A" becoming "a".
  switch (key) {
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";  // a phone's back button
    default:
      break;
  }
  std::string name = SDL_GetKeyName(key);
  // The cast to unsigned char matters: std::tolower() is undefined for negative values, which the
  // bytes of non-ASCII key names can be.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
}  // namespace

// Opens nothing yet; Open() does the work that can fail, so that it can report an error.
Presenter::Presenter(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// Each early return after `p` is made destroys it, and with it whatever was opened so far. SDL
// hints and GL attributes are set before the calls that read them.
std::unique_ptr<Presenter> Presenter::Open(Engine& engine, const Options& options,
                                           std::string& error) {
  // Remembered for the check below: a driver named in the environment is a deliberate choice, even
  // an invisible one. It also wins over the hint, which has only default priority.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosen && *chosen;
  if (options.offscreen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
  // A finger is a finger: SDL must not also report it as the mouse, nor the mouse as a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Presenter> p(new Presenter(engine));
  Impl& im = *p->impl_;
  // SDL can settle for a driver that shows nothing when it finds no display. Unless that was asked
  // for, it counts as a failure, since the game would otherwise run in a window nobody sees.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!options.offscreen && !driverChosen && (driver == "offscreen" || driver == "dummy")) {
    error = "no display to open a window on (SDL found only its \"" + driver + "\" video driver)";
    return nullptr;
  }
  // SDL reads these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  im.window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.width), std::max(1, options.height), flags);
  if (!im.window) {
    error = std::string("cannot create a window: ") + SDL_GetError();
    return nullptr;
  }
  im.context = SDL_GL_CreateContext(im.window);
  if (!im.context) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(im.window, im.context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  p->drawEachFrame_ = options.drawEachFrame;
  p->SetRenderScale(options.renderScale);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The attributes are a request, so the version string decides. A desktop context, whose string
  // starts with a bare number, is refused here before any shader is built.
  if (!version || std::string(version).find("OpenGL ES 3") == std::string::npos) {
    error = std::string("the GL context is not OpenGL ES 3 (") + (version ? version : "none") + ")";
    return nullptr;
  }
  // Sets the drawable size and Screen before the renderers start, so the first frame finds real
  // sizes.
  p->HandleResize();
  im.scene = std::make_unique<SceneRenderer>();
  im.ui = std::make_unique<UiRenderer>();
  im.text = std::make_unique<TextRenderer>(engine.Assets().Root());
  // Stops at the first renderer that fails, so `error` holds that one's message.
  if (!im.scene->Init(engine, error) || !im.ui->Init(error) || !im.text->Init(error)) {
    error = "the renderer cannot start: " + error;
    return nullptr;
  }
  if (options.audio) {
    std::string audioError;
    if (auto mixer = MixerAudioBackend::Open(engine.Assets().Root(), audioError)) {
      // The plain pointer is taken before the engine becomes the owner; it serves for pausing and
      // for hasSound().
      p->mixer_ = mixer.get();
      mixer->SetMasterVolume(engine.MasterVolume());
      engine.SetAudioBackend(std::move(mixer));
    } else {
      // Servers and test machines have no sound card; the game plays on, silent.
      static bool said = false;
      // The static flag holds for the whole process, so opening several presenters logs this once.
      if (!said) Debug::Log("Audio: no sound device (" + audioError + "); playing silently");
      said = true;
    }
  }
  // Registered only when everything works, since from here on the engine may call Render().
  engine.AddService(p.get());
  return p;
}

// The order matters: the engine lets go of the presenter first, then of the mixer backend, and
// only then does Impl shut SDL down.
Presenter::~Presenter() {
  engine_.RemoveService(this);
  if (mixer_) engine_.SetAudioBackend(std::make_unique<SilentAudioBackend>());
  mixer_ = nullptr;
  // Another presenter's context may be current; the GL deletions in ~Impl() must reach this one.
  if (impl_->context) SDL_GL_MakeCurrent(impl_->window, impl_->context);
  impl_.reset();
}

// Runs at every Draw() and on size events, so an unchanged size returns at once. Screen gets its
// size before LayoutAll(), because the UI is laid out on the screen.
void Presenter::HandleResize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  if (w == impl_->width && h == impl_->height) return;
  impl_->width = std::max(1, w);
  impl_->height = std::max(1, h);
  Screen::SetSize(impl_->width, impl_->height);
  UiDrawList::LayoutAll();
}

// Reads the new size back at once instead of waiting for SDL's event; when that event arrives
// later, HandleResize() finds nothing changed.
void Presenter::Resize(int width, int height) {
  SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
  HandleResize();
}

// One call can report both a pause and a resume if both were waiting; paused() then tells the
// state that holds at the end.
Presenter::Events Presenter::Pump() {
  Events events;
  Impl& im = *impl_;
  EventSystem& input = EventSystem::Current();
  auto pause = [&](bool background) {
    // Entering the background sends two events and a minimised window may add a third; only the
    // first changes the state, so the store is saved and the flag raised once.
    if (background == paused_) return;
    paused_ = background;
    if (background) {
      // The system may end a backgrounded app without warning: the store goes to disk now.
      PlayerPrefs::Save();
      // Keys and fingers held when the app left will never report their release.
      MoveInput::Reset();
      events.paused = true;
    } else {
      events.resumed = true;
    }
    if (mixer_) mixer_->SetPaused(background);
  };
  // Done before the events are read, so a field selected during the last step has text input
  // started by now.
  FollowTextFocus();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        pause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) HandleResize();
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) pause(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL derives from touches are skipped, as the finger events below
        // already carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        im.mouseDown = true;
        input.PointerDown(0, im.ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !im.mouseDown) break;
        input.PointerMove(0, im.ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release whose press was not seen here has no pointer to end.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !im.mouseDown)
          break;
        im.mouseDown = false;
        input.PointerUp(0, im.ToScreen(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Only a down event may create an id, so a move or lift left over from an unknown finger
        // is ignored.
        const int id = im.FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // SDL gives finger positions as fractions from the top left. At 1280 x 720, (0.25, 0.25)
        // becomes (320, 540).
        const Vec2 at{e.tfinger.x * static_cast<float>(im.width),
                      (1.0f - e.tfinger.y) * static_cast<float>(im.height)};
        if (e.type == SDL_FINGERDOWN) input.PointerDown(id, at);
        if (e.type == SDL_FINGERMOTION) input.PointerMove(id, at);
        if (e.type == SDL_FINGERUP) {
          input.PointerUp(id, at);
          // Forgotten only after PointerUp() has used the id.
          im.fingers.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding a key counts as one press; MoveInput keeps it held
        // until the key-up event.
        if (e.key.repeat) break;
        input.KeyDown(KeyName(e.key.keysym.sym));
        MoveInput::SetKey(KeyName(e.key.keysym.sym), true);
        break;
      case SDL_KEYUP:
        MoveInput::SetKey(KeyName(e.key.keysym.sym), false);
        break;
      case SDL_TEXTINPUT:
        // Characters as the keyboard layout or the on-screen keyboard composed them (UTF-8),
        // for the selected input field.
        input.TypeText(e.text.text);
        break;
      default:
        break;
    }
  }
  return events;
}

// Text input follows the selected input field: selecting one starts it (a phone raises its
// on-screen keyboard), leaving it stops it. Only changes of selection act, so a desktop keeps
// the text input SDL starts it with until a field has been used.
void Presenter::FollowTextFocus() {
  GameObject* selected = EventSystem::Current().selectedObject();
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  // A selected field that is disabled or sits in an inactive object cannot be typed into, so it
  // counts as no focus.
  const bool focus = field && field->enabled() && selected->activeInHierarchy();
  if (focus == textFocus_) return;
  textFocus_ = focus;
  if (focus)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Asks SDL rather than textFocus_, because on a desktop SDL can have text input on before a field
// was ever selected.
bool Presenter::textInputActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }

// With a null event SDL leaves the arriving event in its queue, so the next Pump() still gets it.
void Presenter::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Presenter::Render() {
  if (drawEachFrame_) Draw();
}

// Takes effect at the next Draw(). A scale of 2 becomes 1 and 0.1 becomes 0.25.
void Presenter::SetRenderScale(float scale) {
  // NaN compares false both ways and becomes full size.
  renderScale_ = scale >= kMinRenderScale  ? std::min(scale, 1.0f)
                 : scale < kMinRenderScale ? kMinRenderScale
                                           : 1.0f;
}

// Rounds to the nearest pixel: 1280 x 720 at 0.33 gives 422 x 238. The clamp keeps at least one
// pixel and never exceeds the window.
void Presenter::SceneSize(int& width, int& height) const {
  auto scaled = [&](int size) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * renderScale_)), 1,
                      size);
  };
  width = scaled(impl_->width);
  height = scaled(impl_->height);
}

// The world drawn into its own smaller target, then stretched over the window with filtering.
void Presenter::DrawScaledScene(int width, int height) {
  Impl& im = *impl_;
  if (!im.SceneTarget(width, height)) {
    if (!im.sceneTargetFailed)
      Debug::Log("Render: no offscreen target of " + std::to_string(width) + "x" +
                 std::to_string(height) + "; the world is drawn at full size");
    im.sceneTargetFailed = true;
    im.scene->Draw(engine_, im.width, im.height);
    return;
  }
  // SceneRenderer draws into whatever framebuffer is bound, so this binding is what sends the
  // world to the small target.
  glBindFramebuffer(GL_FRAMEBUFFER, im.sceneFbo);
  im.scene->Draw(engine_, width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, im.sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied; the window's depth buffer stays as it was. GL allows linear filtering
  // for colour but not for depth.
  glBlitFramebuffer(0, 0, width, height, 0, 0, im.width, im.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // The UI is drawn next and belongs in the window, at full size.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Presenter::Draw() {
  Impl& im = *impl_;
  HandleResize();
  int sceneWidth = 0, sceneHeight = 0;
  SceneSize(sceneWidth, sceneHeight);
  // Also takes the direct path when rounding gives back the window's own size, which saves the
  // copy.
  if (sceneWidth < im.width || sceneHeight < im.height)
    DrawScaledScene(sceneWidth, sceneHeight);
  else
    im.scene->Draw(engine_, im.width, im.height);
  // The UI comes second so that it covers the world, and it shares the scene's GPU cache.
  im.ui->Draw(UiDrawList::Collect(), im.scene->Cache(), *im.text, im.width, im.height);
  im.text->EndFrame();
  drawCalls_ = im.scene->drawCalls() + im.ui->drawCalls();
}

void Presenter::Swap() { SDL_GL_SwapWindow(impl_->window); }

void Presenter::Finish() { glFinish(); }

// Reads the bound framebuffer, so call it after Draw() and before Swap(): the content of a back
// buffer is not defined once it has been swapped.
Image2D Presenter::ReadPixels() const {
  Image2D image;
  image.width = impl_->width;
  image.height = impl_->height;
  std::vector<uint8_t> raw(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                           4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL reads from the bottom row up.
  image.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  // Turns the rows over: in an image 720 high, row 0 is copied from GL's row 719.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                image.rgba.data() + static_cast<size_t>(y) * row);
  // The window has no use for alpha; a PNG with holes in it would confuse viewers.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool Presenter::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  return ReadPixels().SavePng(file, error);
}

std::string Presenter::RendererName() const {
  // GL returns null without a current context, and a std::string must not be built from null.
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

// ---- Synthetic input ------------------------------------------------------------------------

void Presenter::PushMouseButton(bool down, Vec2 screen) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(impl_->window);
  // An ordinary mouse id, so Pump() does not take the event for a touch and skip it.
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  impl_->ToWindow(screen, e.button.x, e.button.y);
  SDL_PushEvent(&e);
}

void Presenter::PushMouseMotion(Vec2 screen) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(impl_->window);
  // Reflects the last Pump(): a press pushed but not yet pumped does not show here. Pump() itself
  // looks at mouseDown, not at this field.
  e.motion.state = impl_->mouseDown ? SDL_BUTTON_LMASK : 0;
  impl_->ToWindow(screen, e.motion.x, e.motion.y);
  SDL_PushEvent(&e);
}

void Presenter::PushFinger(int kind, int finger, Vec2 screen) {
  SDL_Event e{};
  e.type = kind == 0 ? SDL_FINGERDOWN : kind == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // The reverse of the conversion in Pump(): at a height of 720, y = 540 becomes 1 - 0.75 = 0.25
  // from the top.
  e.tfinger.x = screen.x / static_cast<float>(impl_->width);
  e.tfinger.y = 1.0f - screen.y / static_cast<float>(impl_->height);
  e.tfinger.pressure = kind == 2 ? 0.0f : 1.0f;
  SDL_PushEvent(&e);
}

void Presenter::PushKey(const std::string& keyName, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(impl_->window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // SDL matches names without regard to case, so the lower-case names made by KeyName() work here
  // too.
  e.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
}

void Presenter::PushText(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(impl_->window);
  // The event has a fixed buffer, and SDL_strlcpy() cuts what does not fit and ends it with a
  // zero; longer text needs several calls.
  SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
  SDL_PushEvent(&e);
}

void Presenter::PushAppEvent(bool background) {
  SDL_Event e{};
  // Takes the same way through Pump() as a real switch of apps, including the saving of
  // preferences and the pausing of sound.
  e.type = background ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
}

}  // namespace cp
