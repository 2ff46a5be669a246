// Instance ids and the handle slot table behind Ref<T>.
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
  std::uint32_t nextFree = 0;
};

struct SlotTable {
  // Slot 0 is never used so that a zero handle means "none".
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::uint32_t freeHead = 0;
  int nextInstanceId = 1;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  instanceId_ = t.nextInstanceId++;
  std::uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[index];
  s.object = this;
  if (++s.generation == 0) s.generation = 1;
  handle_ = {index, s.generation};
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[handle_.slot];
  assert(s.object == this);
  s.object = nullptr;
  // Bump on release too, so a handle to the dead object never matches a reused slot.
  if (++s.generation == 0) s.generation = 1;
  s.nextFree = t.freeHead;
  t.freeHead = handle_.slot;
}

Object* Object::Resolve(ObjectHandle handle) {
  if (handle.generation == 0) return nullptr;
  const SlotTable& t = Table();
  if (handle.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[handle.slot];
  return s.generation == handle.generation ? s.object : nullptr;
}

}  // namespace engine
