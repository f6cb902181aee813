#include "platform/core/Object.h"

namespace cp {

std::vector<Object::Slot>& Object::Slots() {
  // Slot 0 stays empty so that a zero handle is always null.
  static std::vector<Slot> slots(1);
  return slots;
}

std::vector<uint32_t>& Object::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = this;
  handle_ = {index, slots[index].generation};
  static uint64_t nextSerial = 1;
  serial_ = nextSerial++;
}

Object::~Object() {
  Slot& s = Slots()[handle_.index];
  s.object = nullptr;
  // A new generation makes every handle to this object read as null from now on.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  FreeSlots().push_back(handle_.index);
}

}  // namespace cp
