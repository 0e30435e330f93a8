#include "board/Panels.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace game {

bool PanelStandIn::Asked(const std::string& call) const {
  return std::find(asked.begin(), asked.end(), call) != asked.end();
}

int PanelStandIn::CountAsked(const std::string& call) const {
  return static_cast<int>(std::count(asked.begin(), asked.end(), call));
}

// The log line carries the type name in front; the list keeps the bare call.
void PanelStandIn::Record(const std::string& call) {
  asked.push_back(call);
  engine::Log::Info(TypeName() + "." + call);
}

void UINewbieHelp::Show() { Record("Show"); }
void UINewbieHelp::Close() { Record("Close"); }

void RegisterPanelComponents() { engine::ComponentRegistry::Register<UINewbieHelp>("UINewbieHelp"); }

}  // namespace game
