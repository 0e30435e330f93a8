#pragma once
// The rich-text markup of UI texts: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N>
// and their closing tags. Anything that is not a well-formed tag stays as text, as does a
// closing tag with nothing open.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::sdl {

struct TextSpan {
  std::string text;
  bool bold = false, italic = false;
  bool coloured = false;
  Color color;
  int size = 0;  // 0: the text's own size
};

// Lines (split at '\n') of spans; every line has at least one span, maybe empty.
std::vector<std::vector<TextSpan>> ParseRichText(const std::string& text);
// True when the text holds at least one tag that ParseRichText would act on.
bool HasRichTextTags(const std::string& text);

}  // namespace engine::sdl
