// The engine's own component types, by the names scene and template files use. Called when the
// registry is first touched, so these are linked into every program that builds from files.
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"

namespace engine {

void AddBuiltinComponents(std::map<std::string, ComponentRegistry::Factory>& f) {
  f["Camera"] = [] { return std::unique_ptr<Component>(new Camera()); };
  f["SpriteRenderer"] = [] { return std::unique_ptr<Component>(new SpriteRenderer()); };
  f["SpriteMask"] = [] { return std::unique_ptr<Component>(new SpriteMask()); };
  f["SkinnedSpriteRenderer"] = [] { return std::unique_ptr<Component>(new SkinnedSpriteRenderer()); };
  f["BoxCollider2D"] = [] { return std::unique_ptr<Component>(new BoxCollider2D()); };
  f["Animator"] = [] { return std::unique_ptr<Component>(new Animator()); };
  f["AudioSource"] = [] { return std::unique_ptr<Component>(new AudioSource()); };
  f["ParticleSystem"] = [] { return std::unique_ptr<Component>(new ParticleSystem()); };
  f["SkeletonAnimation"] = [] { return std::unique_ptr<Component>(new SkeletonAnimation()); };
  f["SkeletonGraphic"] = [] { return std::unique_ptr<Component>(new SkeletonGraphic()); };
  f["SkinnedGraphic"] = [] { return std::unique_ptr<Component>(new SkinnedGraphic()); };
  f["CircleCollider2D"] = [] { return std::unique_ptr<Component>(new CircleCollider2D()); };
  AddUIComponents(f);  // "RectTransform", "Canvas", "Image", "Button", ...
}

}  // namespace engine
