#pragma once
// Runs the engine's frame loop in an SDL window: events in, one Engine::Step per frame, the
// draw list out, a frame cap at Application::targetFrameRate. The mouse is the single touch
// (pointer 0, screen pixels of the design resolution with the origin at the bottom left) and
// keys go to the engine's input queue; Escape is the back key, F11 toggles full screen.
#include <functional>
#include <string>

#include "engine/Input.h"

namespace engine::sdl {

struct WindowOptions {
  std::string title = "Match-3";
  int width = 720, height = 1280;  // the design resolution, letterboxed into the window
  std::string screenshotFile;      // --screenshot FILE: write the last frame as PNG, then stop
  int frames = 0;                  // --frames N: stop after N frames (0: when the window closes)
  std::string iconFile;            // a PNG for the window's icon; none keeps the system's
};

// Reads and removes --screenshot FILE and --frames N. False, with the reason, on a bad value.
bool ParseWindowOptions(int& argc, char** argv, WindowOptions& options, std::string& error);

enum class RunResult { Finished, NoDisplay, Failed };

// Opens the window, sets up drawing and sound, calls build() (make the scene there), then
// steps frames until the window closes, Application::Quit() is called or --frames is
// reached. NoDisplay when no display is there (SDL would fall back to its offscreen driver
// without being asked): the caller runs headless instead. With a screenshot or a frame count
// asked for, the offscreen driver is fine. Under SDL_VIDEODRIVER=offscreen or dummy the
// software renderer draws, and frames step with the fixed frame time.
RunResult RunWindowed(const WindowOptions& options, const std::function<void()>& build);

// The engine key of an SDL key (KeyCode::None for keys the engine does not know).
KeyCode KeyFromSdl(int sdlKeycode);

// Sound of the running window (null outside RunWindowed).
class SdlAudio;
SdlAudio* CurrentAudio();

}  // namespace engine::sdl
