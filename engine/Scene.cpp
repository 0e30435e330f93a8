/*
 * Turns JSON trees into live game objects and switches between scenes. Building has separate
 * passes: the whole tree is made and its components take their properties, then each component
 * gets Awake, then the active ones are enabled, so Awake code can already find its siblings and
 * children. Templates, copies of objects and scene files all go through this same path. A scene
 * change is only recorded when asked for; ProcessPendingLoad carries it out later, using the name,
 * callback, builders and listeners held in one shared state.
 */
#include "engine/Scene.h"

#include <map>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/World.h"

namespace engine {
void AddBuiltinComponents(std::map<std::string, ComponentRegistry::Factory>& f);  // Builtins.cpp

namespace {
// The map fills itself with the built-in components on first use. A registration made during
// static initialisation therefore finds them present, whatever the order, and one with the same
// name replaces the built-in.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f = [] {
    std::map<std::string, ComponentRegistry::Factory> m;
    AddBuiltinComponents(m);
    return m;
  }();
  return f;
}

struct SceneState {
  std::string active;
  bool pending = false;
  std::string next;
  std::function<void()> nextCallback;
  std::map<std::string, std::function<void()>> builders;
  std::map<int, std::function<void(const std::string&)>> listeners;
  int nextListener = 1;
};
SceneState& SS() {
  static SceneState s;
  return s;
}
// A change asked for before a reset must not happen after it (its callback may point into
// a finished test).
struct SceneReset {
  SceneReset() {
    Engine::AddResetHandler([] {
      SS().pending = false;
      SS().next.clear();
      SS().nextCallback = nullptr;
    });
  }
} g_sceneReset;

// Needs an array of at least two elements, all numbers: [3, 4] gives (3, 4, 0), and elements past
// the third are ignored. On false, out is left as it was, so the caller keeps the default.
bool ReadVec(const Json& node, const char* key, Vector3& out) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() < 2) return false;
  for (auto& v : *it)
    if (!v.is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : 0.0f};
  return true;
}

// First pass: objects and components without Awake. Collects them in tree order.
GameObject* Build(const std::shared_ptr<const Json>& doc, const Json& node, Transform* parent,
                  std::vector<Component*>& made) {
  std::string name = node.value("name", std::string("GameObject"));
  GameObject* go = nullptr;
  // The transform is swapped before the parent, layout and components are set, since all of these
  // go through go->transform. If no RectTransform can be made, the object is built below with its
  // ordinary transform.
  if (node.contains("rect")) {
    auto t = ComponentRegistry::Create("RectTransform");
    if (t && dynamic_cast<Transform*>(t.get())) {
      go = GameObject::Create(name, nullptr);
      std::unique_ptr<Transform> rt(static_cast<Transform*>(t.release()));
      go->ReplaceTransform(std::move(rt));
    }
  }
  if (!go) go = GameObject::Create(name, nullptr);
  // An aliasing pointer: it points at this node but shares ownership of the whole document, so the
  // node stays valid as long as the object holds it, without a copy.
  go->sourceNode = std::shared_ptr<const Json>(doc, &node);
  if (parent) go->transform->SetParent(parent, false);
  go->layer = node.value("layer", std::string("Default"));
  Vector3 v;
  if (ReadVec(node, "position", v)) go->transform->SetLocalPosition(v);
  if (ReadVec(node, "rotation", v)) go->transform->SetLocalEulerAngles(v);
  if (ReadVec(node, "scale", v)) go->transform->SetLocalScale(v);
  // Applied after position, rotation and scale, so where both set the same property the rect has
  // the last word.
  if (node.contains("rect")) World::Guard("Deserialize", go->transform, [&] { go->transform->Deserialize(node["rect"]); });
  bool active = node.value("active", true);
  go->SetActive(active);  // nothing is awake yet, so this calls no OnEnable
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (auto& cj : *it) {
      std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
      auto c = ComponentRegistry::Create(type);
      if (!c) {
        // An unknown type costs only that component; the rest of the node and its children are
        // still built.
        Log::Error("Unknown component type \"" + type + "\" on " + go->transform->Path());
        continue;
      }
      Component* raw = c.get();
      go->AttachComponent(std::move(c), false);
      World::Guard("Deserialize", raw, [&] { raw->Deserialize(cj); });
      made.push_back(raw);
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& ch : *it)
      if (ch.is_object()) Build(doc, ch, go->transform, made);
  return go;
}
}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory f) { Factories()[typeName] = std::move(f); }
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}
bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) > 0; }

GameObject* InstantiateDoc(const std::shared_ptr<const Json>& doc, const Json& node, Transform* parent,
                           std::optional<bool> rootActive = std::nullopt) {
  std::vector<Component*> made;
  GameObject* root = Build(doc, node, parent, made);
  if (rootActive) root->SetActive(*rootActive);  // nothing is awake yet
  // Awake and enable code may destroy objects of this same tree, so the components are held by Ref
  // and looked up again before each call. The active state is also read only then, because an
  // Awake may have switched something off.
  std::vector<Ref<Component>> refs(made.begin(), made.end());
  World& w = World::Get();
  for (auto& r : refs)
    if (Component* c = r.get()) w.Awake(c);
  for (auto& r : refs)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) w.Enable(c);
  return root;
}

GameObject* InstantiateNode(const Json& node, Transform* parent) {
  // The objects keep pointers into their document, so the node is copied into one they can own;
  // the caller's JSON may go away afterwards.
  auto doc = std::make_shared<const Json>(node);
  return InstantiateDoc(doc, *doc, parent);
}

GameObject* Instantiate(const Template& t, Transform* parent) {
  if (!t.root) return nullptr;
  GameObject* go = InstantiateDoc(t.root, *t.root, parent);
  // Set after the tree is awake, so Awake and OnEnable still see the name from the file, without
  // "(Clone)".
  go->name = t.root->value("name", t.name) + "(Clone)";
  return go;
}
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent) {
  if (!t) {
    Log::Error("Instantiate: the template is missing");
    return nullptr;
  }
  return Instantiate(*t, parent);
}
GameObject* Instantiate(const std::shared_ptr<Template>& t, Vector3 worldPosition, Transform* parent) {
  GameObject* go = Instantiate(t, parent);
  if (go) go->transform->SetPosition(worldPosition);
  return go;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  GameObject* go;
  if (original->sourceNode) {
    // The copy shares the original's node (no copy of its JSON for each of many cells).
    go = InstantiateDoc(original->sourceNode, *original->sourceNode, parent, original->activeSelf());
  } else {
    go = GameObject::Create(original->name, parent);
    go->SetActive(original->activeSelf());
  }
  // The original's live values are copied over the file's only now, so Awake and OnEnable of the
  // copy run with the file's layout. Only the root gets them; children come out as the file
  // describes them. Copying "Cell(Clone)" gives "Cell(Clone)(Clone)".
  go->name = original->name + "(Clone)";
  go->layer = original->layer;
  go->transform->SetLocalPosition(original->transform->localPosition());
  go->transform->SetLocalScale(original->transform->localScale());
  go->transform->SetLocalEulerAngles(original->transform->localEulerAngles());
  return go;
}

// ---------------------------------------------------------------- scenes

void SceneManager::LoadScene(const std::string& name, std::function<void()> onLoaded) {
  auto& s = SS();
  s.pending = true;
  s.next = name;
  s.nextCallback = std::move(onLoaded);
}
std::string SceneManager::activeSceneName() { return SS().active; }
bool SceneManager::loadPending() { return SS().pending; }
void SceneManager::RegisterScene(const std::string& name, std::function<void()> build) {
  SS().builders[name] = std::move(build);
}
bool SceneManager::SceneExists(const std::string& name) {
  return SS().builders.count(name) > 0 || Resources::Exists(typeid(Template), "Scenes/" + name);
}
int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
  // Numbers start at 1 and are not reused, and the map is ordered by them, so listeners are called
  // in the order added.
  int id = SS().nextListener++;
  SS().listeners[id] = std::move(fn);
  return id;
}
void SceneManager::RemoveSceneLoadedListener(int id) { SS().listeners.erase(id); }

void SceneManager::ProcessPendingLoad() {
  auto& s = SS();
  if (!s.pending) return;
  // The request is taken out of the shared state before any other code runs. A LoadScene called by
  // the builder, an Awake or a listener is then a fresh request, kept for the next call.
  s.pending = false;
  std::string name = s.next;
  auto callback = std::move(s.nextCallback);
  s.nextCallback = nullptr;
  auto builder = s.builders.find(name);
  std::shared_ptr<Template> file;
  // A scene registered in code wins over a file of the same name, which is then not even looked
  // for.
  if (builder == s.builders.end() && Resources::Exists(typeid(Template), "Scenes/" + name))
    file = Resources::Load<Template>("Scenes/" + name);
  if (builder == s.builders.end() && !file) {
    // Nothing of the current scene is lost for a name that leads nowhere.
    Log::Error("Scene \"" + name + "\" not found; staying on \"" + s.active + "\"");
    return;
  }
  World& w = World::Get();
  w.Clear(false);
  // Changed after the old world is cleared and before the new one is built, so Awake code in the
  // new scene reads the new name.
  s.active = name;
  if (builder != s.builders.end()) {
    World::Guard("scene builder", nullptr, builder->second);
  } else if (auto it = file->root->find("objects"); it != file->root->end() && it->is_array()) {
    for (auto& node : *it)
      if (node.is_object()) InstantiateDoc(file->root, node, nullptr);
  }
  // Listeners of the old scene go, after the new objects exist and before their first frame.
  Messenger::Cleanup();
  // A copy, so that a listener may add or remove listeners. One added during the loop waits for
  // the next scene; one removed during it still gets this call.
  auto listeners = s.listeners;
  for (auto& entry : listeners) {
    auto& fn = entry.second;
    World::Guard("sceneLoaded", nullptr, [&] { fn(name); });
  }
  if (callback) World::Guard("sceneLoaded", nullptr, callback);
}

}  // namespace engine
