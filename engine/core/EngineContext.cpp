// The context's slots and the stack of current contexts.
#include "engine/core/EngineContext.h"

#include <atomic>

namespace engine {

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
  // A service's destructor may reach another service of this context: this one stays current
  // meanwhile, and each slot is emptied before the next goes.
  EngineContext* previous = current_;
  current_ = this;
  while (!made_.empty()) {
    const std::size_t id = made_.back();
    made_.pop_back();
    Slot slot = slots_[id];
    slots_[id] = Slot{};
    if (slot.object) slot.destroy(slot.object);
  }
  current_ = previous == this ? nullptr : previous;
}

std::size_t EngineContext::NextSlotId() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

EngineContext& EngineContext::Root() {
  // Never destroyed: code that runs at exit may still reach a service.
  static EngineContext* root = new EngineContext();
  return *root;
}

void* EngineContext::Store(std::size_t id, void* object, void (*destroy)(void*)) {
  if (id >= slots_.size()) slots_.resize(id + 1);
  slots_[id] = Slot{object, destroy};
  made_.push_back(id);
  return object;
}

void EngineContext::Drop(std::size_t id) {
  Slot slot = slots_[id];
  slots_[id] = Slot{};
  std::erase(made_, id);
  if (slot.object) slot.destroy(slot.object);
}

EngineContext::Scope::Scope() : owned_(std::make_unique<EngineContext>()), context_(owned_.get()), previous_(current_) {
  current_ = context_;
}

EngineContext::Scope::Scope(EngineContext& context) : context_(&context), previous_(current_) { current_ = context_; }

EngineContext::Scope::~Scope() {
  current_ = previous_;
  owned_.reset();
}

}  // namespace engine
