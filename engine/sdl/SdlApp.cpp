#include "engine/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRender.h"

namespace engine::sdl {
namespace {

SdlAudio* g_audio = nullptr;

// Frame rates while the player is not looking: enough to keep timers and music going.
constexpr int kHiddenFps = 10;
constexpr int kUnfocusedFps = 20;

bool IsOffscreenDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// The window's size on this display: as tall as fits (at most the design height), portrait.
void InitialSize(const WindowOptions& o, bool offscreen, int& w, int& h) {
  w = o.width, h = o.height;
  if (offscreen) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  int maxH = usable.h - 64;  // room for the title bar and a panel
  if (maxH < h) {
    h = std::max(maxH, 320);
    w = h * o.width / o.height;
  }
}

// Reads the whole output (letterbox bars too) and writes it as PNG.
bool SaveScreenshot(SDL_Renderer* r, const std::string& file) {
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(r, &lw, &lh);
  SDL_RenderSetLogicalSize(r, 0, 0);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  bool ok = false;
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
         IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
  }
  SDL_RenderSetLogicalSize(r, lw, lh);
  if (ok)
    Log::Info("Screenshot written: " + file);
  else
    Log::Error("Screenshot not written: " + file + ": " + SDL_GetError());
  return ok;
}

class Pacer {
 public:
  Pacer() : freq_(static_cast<double>(SDL_GetPerformanceFrequency())) { deadline_ = Now(); }
  double Now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / freq_; }
  // Sleeps until the next frame is due. Deadlines add up, so the average rate holds even
  // though a sleep ends up to a millisecond late; a frame that overran resets them instead
  // of bursting to catch up. No busy waiting: the window should cost next to no CPU.
  void Wait(int fps) {
    if (fps <= 0) {
      deadline_ = Now();
      return;
    }
    double period = 1.0 / fps;
    deadline_ += period;
    double now = Now();
    if (deadline_ < now - period) deadline_ = now;
    double rem = deadline_ - now;
    if (rem > 0) SDL_Delay(static_cast<Uint32>(rem * 1000));
  }

 private:
  double freq_;
  double deadline_;
};

}  // namespace

KeyCode KeyFromSdl(int k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

SdlAudio* CurrentAudio() { return g_audio; }

bool ParseWindowOptions(int& argc, char** argv, WindowOptions& o, std::string& error) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screenshot" || a == "--frames") {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      std::string v = argv[++i];
      if (a == "--screenshot") {
        o.screenshotFile = v;
      } else {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != '\0' || n < 1 || n > 10000000) {
          error = "--frames needs a whole number of at least 1, not \"" + v + "\"";
          return false;
        }
        o.frames = static_cast<int>(n);
      }
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  if (!o.screenshotFile.empty() && o.frames == 0) o.frames = 1;
  return true;
}

RunResult RunWindowed(const WindowOptions& o, const std::function<void()>& build) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool explicitDriver = asked && *asked;
#ifdef __linux__
  // No X11 or Wayland display named: say so at once, without SDL probing each driver (and
  // the Wayland library printing errors about it on the way).
  auto named = [](const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
  };
  if (!explicitDriver && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
    if (o.frames == 0) return RunResult::NoDisplay;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
#endif
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Info(std::string("No display: ") + SDL_GetError());
    return RunResult::NoDisplay;
  }
  const bool offscreen = IsOffscreenDriver(SDL_GetCurrentVideoDriver());
  if (offscreen && !explicitDriver && o.frames == 0) {
    // SDL found no real display and fell back by itself: nobody would see the window.
    SDL_Quit();
    return RunResult::NoDisplay;
  }

  // Offscreen, the software renderer draws straight into the window's memory; SDL would
  // otherwise reach for a GL context (mesa) just to show that memory to nobody.
  if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int w = 0, h = 0;
  InitialSize(o, offscreen, w, h);
  SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    SDL_Quit();
    return RunResult::NoDisplay;
  }
  SDL_SetWindowMinimumSize(window, o.width / 4, o.height / 4);
  IMG_Init(IMG_INIT_PNG);
  if (!o.iconFile.empty()) {
    if (SDL_Surface* icon = IMG_Load(o.iconFile.c_str())) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  }
  SDL_Renderer* renderer = nullptr;
  if (!offscreen) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return RunResult::Failed;
  }
  SDL_RenderSetLogicalSize(renderer, o.width, o.height);
  TTF_Init();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    Log::Info(std::string("Window ") + std::to_string(ow) + " x " + std::to_string(oh) + ", drawn by " + info.name);
  }

  Screen::width = o.width;
  Screen::height = o.height;
  RunResult result = RunResult::Finished;
  {
    auto backend = std::make_unique<SdlRenderBackend>(renderer, o.width, o.height);
    SdlAudio audio;
    AudioBackend* previousAudio = GetAudioBackend();
    if (audio.Open()) SetAudioBackend(&audio);
    g_audio = &audio;
    SetRenderBackend(backend.get());
    if (build) build();

    Pacer pacer;
    double last = pacer.Now();
    bool hidden = false, focused = true, fullscreen = false, pointerDown = false;
    Vector2 pointer;
    int frame = 0;
    bool quit = false;
    while (!quit) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT:
            quit = true;
            break;
          case SDL_WINDOWEVENT:
            switch (e.window.event) {
              case SDL_WINDOWEVENT_MINIMIZED:
              case SDL_WINDOWEVENT_HIDDEN:
                hidden = true;
                break;
              case SDL_WINDOWEVENT_RESTORED:
              case SDL_WINDOWEVENT_SHOWN:
              case SDL_WINDOWEVENT_EXPOSED:
                hidden = false;
                backend->Invalidate();
                break;
              case SDL_WINDOWEVENT_SIZE_CHANGED:
                backend->Invalidate();
                break;
              case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!focused) Engine::SendApplicationFocus(true);
                focused = true;
                break;
              case SDL_WINDOWEVENT_FOCUS_LOST:
                // A press whose release the window will never see (another window took the
                // mouse) ends here, or a drag would hang on.
                if (pointerDown) Input::InjectPointerUp(pointer);
                pointerDown = false;
                if (focused) Engine::SendApplicationFocus(false);
                focused = false;
                break;
              default:
                break;
            }
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
              pointerDown = true;
              pointer = {float(e.button.x), float(o.height - e.button.y)};
              Input::InjectPointerDown(pointer);
            }
            break;
          case SDL_MOUSEMOTION:
            pointer = {float(e.motion.x), float(o.height - e.motion.y)};
            Input::InjectPointerMove(pointer);
            break;
          case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({flip * float(e.wheel.x), flip * float(e.wheel.y)});
            break;
          }
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pointerDown) {
              pointerDown = false;
              pointer = {float(e.button.x), float(o.height - e.button.y)};
              Input::InjectPointerUp(pointer);
            }
            break;
          case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
              if (!e.key.repeat) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
              }
              break;
            }
            if (KeyCode k = KeyFromSdl(e.key.keysym.sym); !e.key.repeat && k != KeyCode::None) Input::InjectKeyDown(k);
            break;
          case SDL_KEYUP:
            if (KeyCode k = KeyFromSdl(e.key.keysym.sym); e.key.keysym.sym != SDLK_F11 && k != KeyCode::None)
              Input::InjectKeyUp(k);
            break;
          default:
            break;
        }
      }
      if (quit || Application::QuitRequested()) break;

      double now = pacer.Now();
      float dt = offscreen ? Engine::kFrameTime : static_cast<float>(now - last);
      last = now;
      // The picture read for a screenshot is drawn fresh, whatever the frames before showed.
      const bool lastFrame = o.frames > 0 && frame + 1 >= o.frames;
      if (lastFrame && !o.screenshotFile.empty()) backend->Invalidate();
      Engine::Step(dt);
      ++frame;
      if (lastFrame) {
        if (!o.screenshotFile.empty() && !SaveScreenshot(renderer, o.screenshotFile)) result = RunResult::Failed;
        break;
      }
      // A frame that drew what the last one drew leaves the window as it is.
      if (backend->TakeDrawn()) SDL_RenderPresent(renderer);
      // Offscreen runs (tests, screenshots) go as fast as they can.
      if (!offscreen) {
        int fps = hidden ? kHiddenFps : !focused ? kUnfocusedFps : Application::targetFrameRate;
        pacer.Wait(fps);
      }
    }
    Engine::SendApplicationQuit();
    SetRenderBackend(nullptr);
    SetAudioBackend(previousAudio == &HeadlessAudio() ? nullptr : previousAudio);
    g_audio = nullptr;
  }
  TTF_Quit();
  IMG_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return result;
}

}  // namespace engine::sdl
