/*
 * Ties the core component classes to the strings by which the registry knows them. The strings are
 * separate literals, so renaming a class does not change them, and a string that changes no longer
 * matches the scene and template files that use it.
 */
#include "core/Components.h"

#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/ParticleManager.h"
#include "core/ResMgr.h"
#include "core/SpineManager.h"
#include "core/StartUp.h"
#include "core/WaterWaveEffect.h"
#include "engine/Scene.h"

namespace game {

void RegisterCoreComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ResMgr>("ResMgr");
  // GameDataManager registers through its own static function, so its name string is not set here.
  GameDataManager::RegisterComponent();
  ComponentRegistry::Register<AudioManager>("AudioManager");
  ComponentRegistry::Register<ParticleManager>("ParticleManager");
  ComponentRegistry::Register<FXSelfDestroy>("FXSelfDestroy");
  ComponentRegistry::Register<DestroyAfter>("DestroyAfter");
  ComponentRegistry::Register<SpineManager>("SpineManager");
  ComponentRegistry::Register<SpriteSpineManager>("SpriteSpineManager");
  ComponentRegistry::Register<SpinePoolObject>("SpinePoolObject");
  ComponentRegistry::Register<EmptyScene>("EmptyScene");
  ComponentRegistry::Register<GameDriver>("GameDriver");
  ComponentRegistry::Register<LoadingManager>("LoadingManager");
  ComponentRegistry::Register<GameCamera>("GameCamera");
  ComponentRegistry::Register<ShowStats>("ShowStats");
  ComponentRegistry::Register<WaterWaveEffect>("WaterWaveEffect");
}

}  // namespace game
