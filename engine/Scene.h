#pragma once
// Scenes and templates. A scene ("Play") and a template ("Prefabs/UI/PanelStore") are JSON
// files under assets/: a tree of objects, each with
//   {"name": "Board", "active": true, "layer": "Default",
//    "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//    "rect": { rect transform properties },              (UI objects only)
//    "components": [ {"type": "SpriteRenderer", ...properties}, {"type": "Board"} ],
//    "children": [ ... ]}
// A scene file is {"objects": [ ...roots ]}. Components are made by their registered type
// name and take their properties in Deserialize, before Awake.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace engine {

class Template : public Asset {
 public:
  std::shared_ptr<const Json> root;
};

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(const std::string& typeName, Factory f);
  template <class T>
  static void Register(const std::string& typeName) {
    Register(typeName, [] { return std::unique_ptr<Component>(new T()); });
  }
  static std::unique_ptr<Component> Create(const std::string& typeName);
  static bool Has(const std::string& typeName);
};

// Builds the template's tree under the parent (local layout kept), runs every Awake and
// returns the root, named "<template name>(Clone)".
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Vector3 worldPosition, Transform* parent = nullptr);
// A copy of an object built from a template or scene file (its current transform, name and
// active flag; components as the file made them).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// Builds one object tree from a JSON node (scene files, tests).
GameObject* InstantiateNode(const Json& node, Transform* parent = nullptr);

class SceneManager {
 public:
  // The change happens at the end of the frame. A second request in the same frame replaces
  // the first; its callback runs for its own scene only. A scene that does not exist is
  // logged and the current one stays.
  static void LoadScene(const std::string& name, std::function<void()> onLoaded = nullptr);
  static std::string activeSceneName();
  static bool loadPending();
  // Scenes built by code (tests) instead of a file.
  static void RegisterScene(const std::string& name, std::function<void()> build);
  // True for a scene built by code or by "Scenes/NAME".
  static bool SceneExists(const std::string& name);
  // Called after every scene load, after the new objects' Awake and before their first frame.
  static int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
  static void RemoveSceneLoadedListener(int id);
  // Runs the pending change now (the frame loop calls it at the frame's end).
  static void ProcessPendingLoad();
};

}  // namespace engine
