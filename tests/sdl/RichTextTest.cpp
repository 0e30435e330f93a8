/*
 * Checks the rich text parser against a table of inputs. Describe flattens the parsed lines and
 * spans into short strings, so a mismatch prints readably. Each input also goes to
 * HasRichTextTags, so malformed markup must both stay as text and count as untagged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/RichText.h"

using engine::sdl::HasRichTextTags;
using engine::sdl::ParseRichText;

namespace {

// Each line as "text|text", a span written with its style: *bold*, /italic/, [size], {colour}.
std::vector<std::string> Describe(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& line : ParseRichText(text)) {
    std::string s;
    for (const auto& span : line) {
      if (!s.empty()) s += '|';
      // Wrapping runs from the inside out, so expected strings must nest the same way: colour,
      // size, italic, bold, then text.
      std::string t = span.text;
      if (span.bold) t = "*" + t + "*";
      if (span.italic) t = "/" + t + "/";
      if (span.size) t = "[" + std::to_string(span.size) + "]" + t;
      // Adding 0.5 rounds to the nearest byte; plain truncation could turn 253 into 252 after the
      // float round trip.
      if (span.coloured)
        t = "{" + std::to_string(int(span.color.r * 255 + 0.5f)) + "," + std::to_string(int(span.color.g * 255 + 0.5f)) +
            "," + std::to_string(int(span.color.b * 255 + 0.5f)) + "}" + t;
      s += t;
    }
    out.push_back(s);
  }
  return out;
}

TEST(RichText, SpansAndLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    bool tagged;
  };
  // In the second case the space between the closing colour and size tags is a span of its own,
  // still at size 34 but uncoloured: "[34] ".
  const std::vector<Case> cases = {
      {"plain", {"plain"}, false},
      {"Collect <size=34><color=#FDFF56FF> 20 stars</color> </size> from levels\nto open!",
       {"Collect |{253,255,86}[34] 20 stars|[34] | from levels", "to open!"},
       true},
      {"<b>big</b> and <i>slanted</i>", {"*big*| and |/slanted/"}, true},
      {"<color=red>r</color>", {"{255,0,0}r"}, true},
      // Not tags: kept as text.
      {"a < b > c", {"a < b > c"}, false},
      {"</b>x", {"</b>x"}, false},
      {"<color=#12>x", {"<color=#12>x"}, false},
      {"<size=0>x", {"<size=0>x"}, false},
      {"<size=12", {"<size=12"}, false},
      // An unclosed tag runs to the end.
      {"<b>x\ny", {"*x*", "*y*"}, true},
      {"", {""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(c.text), c.lines) << c.text;
    EXPECT_EQ(HasRichTextTags(c.text), c.tagged) << c.text;
  }
}

}  // namespace
