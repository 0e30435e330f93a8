#pragma once
// The preload list "ResFileList": every shipped resource, one path with its extension a line,
// in path order. Picture settings beside a picture are not resources of their own, and where a
// template and a picture share a name under a preloaded folder only the template is listed:
// the loader keeps one resource per name, and the game asks for the template.
#include <string>

namespace reslist {

// The list's text for the asset folder (LF line ends, one after the last line).
std::string MakeList(const std::string& assetDir);

}  // namespace reslist
