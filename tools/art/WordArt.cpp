// The words shown over the board (combo praise, the completion word, the no-move notices) and
// the numbers a timebomb shows: lettering in the board's style, a warm gradient inside a dark
// outline over a soft shadow.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Word {
  const char* name;  // "Textures/word/" + name
  const char* text;
};

// Every word path of the static configuration.
const Word kWords[] = {
    {"word_complete", "Level Complete!"}, {"word_readygo", "Ready? Go!"},
    {"word_no_more_matches", "No More Matches"}, {"word_amaze", "Amazing!"},
    {"word_excited", "Exciting!"},         {"word_incredible", "Incredible!"},
    {"word_no_more_move", "No More Moves"}, {"word_no_more_time", "Out of Time"},
    {"word_shuffing", "Shuffling..."},
};

constexpr int kTimebombNumbers = 100;  // "Textures/symbol/num0" .. "num99"
constexpr int kBoardPixelsPerUnit = 40;  // as the board pictures: 80 pixels span a 2-unit cell

SDL_Surface* NewCanvas(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  return s;
}

// The text's coverage tinted from `top` to `bottom`, row by row.
SDL_Surface* Gradient(TTF_Font* font, const char* text, SDL_Color top, SDL_Color bottom) {
  SDL_Surface* white = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (!white) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(white, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(white);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const float t = s->h > 1 ? float(y) / float(s->h - 1) : 0;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint8* p = row + x * 4;
      p[0] = Uint8(top.r + (bottom.r - top.r) * t);
      p[1] = Uint8(top.g + (bottom.g - top.g) * t);
      p[2] = Uint8(top.b + (bottom.b - top.b) * t);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// Text in a dark outline over a soft shadow, centred on a canvas of w x h (or sized to fit).
SDL_Surface* Lettering(TTF_Font* font, int outline, const char* text, SDL_Color top, SDL_Color bottom, int w, int h) {
  TTF_SetFontOutline(font, outline);
  SDL_Surface* rim = TTF_RenderUTF8_Blended(font, text, SDL_Color{70, 32, 18, 255});
  SDL_Surface* shadow = TTF_RenderUTF8_Blended(font, text, SDL_Color{0, 0, 0, 90});
  TTF_SetFontOutline(font, 0);
  SDL_Surface* fill = Gradient(font, text, top, bottom);
  SDL_Surface* out = nullptr;
  if (rim && shadow && fill) {
    if (w <= 0) w = rim->w + 8;
    if (h <= 0) h = rim->h + 8;
    out = NewCanvas(w, h);
  }
  if (out) {
    SDL_Rect at{(w - rim->w) / 2, (h - rim->h) / 2, rim->w, rim->h};
    SDL_Rect low{at.x + 3, at.y + 4, rim->w, rim->h};
    SDL_SetSurfaceBlendMode(shadow, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceBlendMode(rim, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(shadow, nullptr, out, &low);
    SDL_BlitSurface(rim, nullptr, out, &at);
    SDL_Rect inner{at.x + outline, at.y + outline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, out, &inner);
  }
  if (rim) SDL_FreeSurface(rim);
  if (shadow) SDL_FreeSurface(shadow);
  if (fill) SDL_FreeSurface(fill);
  return out;
}

bool Save(SDL_Surface* s, const std::string& root, const std::string& rel, int pixelsPerUnit) {
  if (!s) return false;
  const std::string file = root + "/" + rel + ".png";
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) return false;
  if (pixelsPerUnit > 0)
    std::ofstream(root + "/" + rel + ".sprite.json", std::ios::binary) << "{\"pixelsPerUnit\": " << pixelsPerUnit << "}";
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace

int DrawWordsAndNumbers(const std::string& root, const std::string& fontFile) {
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "words: %s\n", TTF_GetError());
    return 1;
  }
  TTF_Font* big = TTF_OpenFont(fontFile.c_str(), 88);
  TTF_Font* small = TTF_OpenFont(fontFile.c_str(), 30);
  int failed = 0;
  if (!big || !small) {
    std::fprintf(stderr, "words: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
    failed = 1;
  } else {
    for (const Word& w : kWords)
      if (!Save(Lettering(big, 6, w.text, SDL_Color{255, 236, 120, 255}, SDL_Color{250, 140, 30, 255}, 0, 0), root,
                std::string("Textures/word/") + w.name, 0)) {
        std::fprintf(stderr, "word %s not drawn\n", w.name);
        ++failed;
      }
    // Sized as the board pictures, so a number sits inside the timebomb's frame.
    for (int n = 0; n < kTimebombNumbers; ++n)
      if (!Save(Lettering(small, 2, std::to_string(n).c_str(), SDL_Color{255, 255, 255, 255}, SDL_Color{255, 214, 170, 255},
                          80, 80),
                root, "Textures/symbol/num" + std::to_string(n), kBoardPixelsPerUnit)) {
        std::fprintf(stderr, "number %d not drawn\n", n);
        ++failed;
      }
  }
  if (big) TTF_CloseFont(big);
  if (small) TTF_CloseFont(small);
  TTF_Quit();
  return failed;
}
