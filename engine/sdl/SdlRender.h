#pragma once
// Draws the engine's sorted draw list into an SDL renderer. The list is in world units; each
// command is mapped through the camera of its depth onto the logical (design) resolution,
// which SDL letterboxes into the window.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Render.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class SdlRenderBackend : public RenderBackend {
 public:
  // width x height is the logical resolution the renderer was given.
  SdlRenderBackend(SDL_Renderer* renderer, int width, int height);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void Present(const std::vector<DrawCommand>& commands) override;
  // True once after a frame was drawn: the window shows it (SDL_RenderPresent) only then.
  bool TakeDrawn() {
    bool was = drewFrame_;
    drewFrame_ = false;
    return was;
  }

  // Commands that reached the renderer in the last frame (for the benchmark).
  int drawnLastFrame() const { return drawn_; }
  // The DejaVu file a font name maps to: names with "bold" take the bold face, "mono" the
  // monospaced one; everything else is DejaVu Sans.
  static std::string FontFile(const std::string& fontName);
  // The folder of the DejaVu files (the system's by default; tests point it elsewhere).
  static void SetFontFolder(const std::string& folder);

 private:
  struct View {
    float cx = 0, cy = 0;  // camera centre in world units
    float ppu = 100;       // logical pixels per world unit
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };

  View ViewFor(int cameraDepth) const;
  SDL_Texture* Texture(const std::string& file);
  TTF_Font* Font(const std::string& file, int px);
  void ApplyClip(const DrawCommand& c, const View& v);
  void DrawOne(const DrawCommand& c, const View& v);
  void DrawSoftMasked(const DrawCommand& c, const View& v);
  static constexpr const char* kSoftMaskShader = "UI/VerticalSoftMaskScrollRectShader";
  void DrawQuad(const DrawCommand& c, const View& v);
  void DrawFilled(const DrawCommand& c, const View& v, SDL_Texture* tex);
  void DrawText(const DrawCommand& c, const View& v);
  // A text with markup, laid out span by span into one surface (null when nothing draws).
  SDL_Surface* RenderRich(const DrawCommand& c, const std::string& file, int px, int col);
  void DrawPlaceholder(const DrawCommand& c, const View& v);
  void EvictTexts();

  SDL_Renderer* renderer_;
  int width_, height_;
  std::vector<std::pair<int, View>> views_;  // by camera depth, for this frame
  std::unordered_map<std::string, SDL_Texture*> textures_;  // null: missing, logged once
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: missing, logged once
  std::unordered_map<std::string, TextEntry> texts_;
  uint64_t frame_ = 0;
  float textScale_ = 1;  // output pixels per logical pixel: texts are drawn that sharp
  int drawn_ = 0;
  bool drewFrame_ = false;
  bool clipOn_ = false;
  int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
};

}  // namespace engine::sdl
