#pragma once
// The side of a two-sided door. The value's name is also the name of the animator bool that
// opens the door from that side, so a two-sided door's animator has the bool parameters
// "DoorInside" and "DoorOutside".
#include <cstdint>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace cp {

class Component;
class GameObject;

enum class Door : int32_t {
  DoorInside = 0,
  DoorOutside = 1,
};

/// The side's name ("DoorInside", "DoorOutside"); "" for any other value.
std::string DoorName(Door value);

/// Sets the animator bool "Open" on `door`; a door that is gone or has no animator is logged,
/// naming `caller`, and left alone.
void SetDoorOpen(const Ref<GameObject>& door, bool open, const Component& caller);

/// Scene data names a side by its name ("DoorOutside") or by its value (1).
template <>
struct Codec<Door> {
  static void Read(const nlohmann::json& j, Door& out, LoadContext& ctx);
  static void Copy(Door& dst, const Door& src, const RefRemap&) { dst = src; }
};

}  // namespace cp
