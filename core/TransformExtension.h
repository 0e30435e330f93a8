#pragma once
#include "engine/GameObject.h"

namespace game {

struct TransformExtension {
  // Places the component's object under the parent's object (at the top level when there is
  // no parent), keeping its world position, and hands the component back for chaining.
  template <class T>
  static T* Parent(T* selfComponent, const engine::Component* parent) {
    if (selfComponent == nullptr) return nullptr;
    selfComponent->transform->SetParent(parent ? parent->transform : nullptr);
    return selfComponent;
  }
};

}  // namespace game
