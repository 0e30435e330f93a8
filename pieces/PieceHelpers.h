#pragma once
// What the piece's source files share among themselves.
#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "level/ItemLists.h"
#include "level/Node.h"
#include "level/Overlays.h"

namespace game {

// A template by path, or none without a log line: most kinds have no template of their own.
inline std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
  if (!engine::Resources::Exists(typeid(engine::Template), path)) return nullptr;
  return engine::Resources::Load<engine::Template>(path);
}

inline bool HasOil(const Node* n) { return n && n->oil && n->oil->type != OilType::None; }

// The cell lets go of the piece, unless it already holds another one.
inline void LetGo(Node* cell, const ItemBase* item) {
  if (cell && cell->item.get() == item) cell->item.reset();
}

}  // namespace game
