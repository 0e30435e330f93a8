/*
 * Walks an asset folder and turns its files into sorted text, one relative path a line. Files
 * outside the preload prefixes go straight to the output, while those inside pass through a map
 * that keeps one path per resource name. The files are sorted first because the picture lookup and
 * the tie between equal ranks depend on that order.
 */
#include "tools/reslist/ResFileList.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "ui/UISplash.h"

namespace reslist {

namespace {
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
// The line kept when several share a name: a template, then a picture, then anything else.
int Rank(const std::string& line) {
  if (EndsWith(line, ".json")) return 0;
  if (EndsWith(line, ".png")) return 1;
  return 2;
}
}  // namespace

std::string MakeList(const std::string& assetDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(assetDir)) {
    if (!e.is_regular_file()) continue;
    files.push_back(fs::relative(e.path(), assetDir).generic_string());
  }
  std::sort(files.begin(), files.end());
  const std::vector<std::string> prefixes = game::UISplash::DefaultPrefixes();
  std::map<std::string, std::string> preloaded;  // name -> the line kept
  std::vector<std::string> lines;
  for (const std::string& f : files) {
    if (game::UISplash::ResourceName(f) == game::UISplash::kResFileList) continue;
    // The 12 is the length of ".sprite.json": "a/b.sprite.json" is dropped only if "a/b.png" is in
    // the list. binary_search needs the sort above.
    if (EndsWith(f, ".sprite.json") &&
        std::binary_search(files.begin(), files.end(), f.substr(0, f.size() - 12) + ".png"))
      continue;
    if (!game::UISplash::PassesPrefixes(f, prefixes)) {
      lines.push_back(f);
      continue;
    }
    auto [it, added] = preloaded.emplace(game::UISplash::ResourceName(f), f);
    // On equal ranks the path that sorts first stays.
    if (!added && Rank(f) < Rank(it->second)) it->second = f;
  }
  for (const auto& [name, line] : preloaded) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace reslist
