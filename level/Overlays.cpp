/*
 * Reads the level of jelly, lock and oil templates through one shared helper, and registers the
 * level components under the names templates use for them.
 */
#include "level/Overlays.h"

#include "engine/Scene.h"
#include "level/Node.h"
#include "level/Tile.h"

namespace game {

namespace {
template <class E>
void ReadType(const engine::Json& j, E& out) {
  // A missing, non-integer or out-of-range level leaves `out` as it was: 2 is stored, while 3 or
  // 1.5 keeps the default None.
  if (auto it = j.find("level"); it != j.end() && it->is_number_integer()) {
    const int v = it->get<int>();
    if (v >= 0 && v <= 2) out = static_cast<E>(v);
  }
}
}  // namespace

void Jelly::Deserialize(const engine::Json& j) { ReadType(j, type); }
void Lock::Deserialize(const engine::Json& j) { ReadType(j, type); }
void Oil::Deserialize(const engine::Json& j) { ReadType(j, type); }

void RegisterLevelComponents() {
  engine::ComponentRegistry::Register<Jelly>("Jelly");
  engine::ComponentRegistry::Register<Lock>("Lock");
  engine::ComponentRegistry::Register<Oil>("Oil");
  engine::ComponentRegistry::Register<Footcloth>("Footcloth");
  engine::ComponentRegistry::Register<MovableOil>("MovableOil");
  engine::ComponentRegistry::Register<Tile>("Tile");
  engine::ComponentRegistry::Register<Node>("Node");
}

}  // namespace game
