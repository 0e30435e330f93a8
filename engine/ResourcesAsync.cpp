/*
 * Asynchronous loads counted in frames. A request completes inside the call that makes it when the
 * latency is 0; otherwise it joins one pending list, which the input phase walks once a frame,
 * counting requests down and loading the due ones synchronously. An engine reset empties the list
 * and puts the latency back to 1.
 */
#include <algorithm>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {
namespace {
struct AsyncState {
  std::vector<std::shared_ptr<ResourceRequest>> pending;  // in request order
  int latency = 1;
};
AsyncState& A() {
  static AsyncState a;
  return a;
}
struct AsyncInit {
  AsyncInit() {
    Engine::AddSystem(EnginePhase::Input, [] { Resources::PollAsync(); });
    Engine::AddResetHandler([] {
      Resources::CancelAsyncLoads();
      Resources::SetAsyncLatencyFrames(1);
    });
  }
} g_asyncInit;
}  // namespace

void ResourceRequest::OnCompleted(std::function<void(ResourceRequest&)> fn) {
  if (!fn) return;
  if (done_) {
    World::Guard("resource load callback", nullptr, [&] { fn(*this); });
    return;
  }
  completed_.push_back(std::move(fn));
}

void ResourceRequest::Complete() {
  asset_ = Resources::LoadKind(kind, path);
  done_ = true;
  progress_ = 1;
  // The list is moved out and done_ is already set, so a callback that adds another to this
  // request has it run at once instead of growing the vector being walked.
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& fn : callbacks) World::Guard("resource load callback", nullptr, [&] { fn(*this); });
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncKind(std::type_index kind, const std::string& path) {
  auto r = std::make_shared<ResourceRequest>(kind, path);
  // Each request keeps its own latency, so a later change of the setting does not bend its
  // progress: with 3 frames it reads 1/3, then 2/3, then completes.
  r->latency_ = A().latency;
  r->framesLeft_ = A().latency;
  if (r->framesLeft_ <= 0) r->Complete();
  else A().pending.push_back(r);
  return r;
}

void Resources::SetAsyncLatencyFrames(int frames) { A().latency = std::max(0, frames); }
int Resources::asyncLatencyFrames() { return A().latency; }

void Resources::PollAsync() {
  auto& a = A();
  if (a.pending.empty()) return;
  // Loads asked for by a completion callback wait for a later frame.
  auto batch = a.pending;
  std::vector<std::shared_ptr<ResourceRequest>> due;
  for (auto& r : batch) {
    if (--r->framesLeft_ <= 0) due.push_back(r);
    else r->progress_ = 1.0f - static_cast<float>(r->framesLeft_) / static_cast<float>(r->latency_);
  }
  if (due.empty()) return;
  std::erase_if(a.pending, [](const std::shared_ptr<ResourceRequest>& r) { return r->framesLeft_ <= 0; });
  for (auto& r : due) r->Complete();
}

void Resources::CancelAsyncLoads() { A().pending.clear(); }
int Resources::pendingAsyncLoads() { return static_cast<int>(A().pending.size()); }

}  // namespace engine
