#pragma once
// The base of everything that lives in a scene, and Ref<T>, the weak handle that reads as
// empty once its object has been destroyed. Whatever is kept across frames is a Ref.
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  int GetInstanceID() const { return id_; }
  // False once the object has been destroyed (at the end of the frame it was destroyed in).
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 protected:
  void MarkDead() { token_->alive = false; }
  friend class World;

 private:
  std::shared_ptr<LifeToken> token_;
  int id_;
};

// Thrown when a destroyed object is used through a Ref; the engine logs it and goes on.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = p->lifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReferenceError("The object behind this reference has been destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  // A destroyed object compares equal to null, and two handles compare by live object.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  // The pointer even after destruction: only for identity (removing from lists).
  T* raw() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
