// Instance ids and the handle slot table behind Ref<T>.
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct SlotTable {
  std::vector<Object::Slot> slots = std::vector<Object::Slot>(1);
  std::uint32_t freeHead = 0;
  int nextInstanceId = 1;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Slot* Object::slots_ = nullptr;
std::uint32_t Object::slotCount_ = 0;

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
    slots_ = t.slots.data();
    slotCount_ = static_cast<std::uint32_t>(t.slots.size());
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

}  // namespace engine
