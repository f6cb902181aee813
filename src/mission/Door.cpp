/*
 * Holds what the door components share: setting the "Open" bool on a door's animator, and
 * converting a door side to and from its name. The setter looks the animator up afresh on each
 * call and logs a missing door or animator under the caller's type and path. The scene-data reader
 * reports input it can't accept and leaves the output unchanged.
 */
#include "mission/Door.h"

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

std::string DoorName(Door value) {
  switch (value) {
    case Door::DoorInside:
      return "DoorInside";
    case Door::DoorOutside:
      return "DoorOutside";
  }
  return "";
}

namespace {
// "DoorAutomatic on "Level3/Door"": built only when a message is written.
std::string Who(const Component& caller) {
  return caller.Type().name + " on \"" + caller.gameObject().Path() + "\"";
}
}  // namespace

void SetDoorOpen(const Ref<GameObject>& door, bool open, const Component& caller) {
  if (!door) {
    // A door object can be destroyed while the component that refers to it lives on, so this is
    // logged and the call ends before the dereference below.
    Debug::Log(Who(caller) + ": its door is gone; \"Open\" not set");
    return;
  }
  Animator* animator = door->GetComponent<Animator>();
  if (!animator) {
    Debug::Log(Who(caller) + ": the door \"" + door->Path() + "\" has no Animator");
    return;
  }
  animator->SetBool("Open", open);
}

void Codec<Door>::Read(const nlohmann::json& j, Door& out, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "DoorInside") {
      out = Door::DoorInside;
    } else if (name == "DoorOutside") {
      out = Door::DoorOutside;
    } else {
      ctx.Error("unknown door side \"" + name + "\"");
    }
    return;
  }
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    // Just the two named sides are accepted, so the cast below can't produce a value for which
    // DoorName returns an empty string.
    if (v != 0 && v != 1) return ctx.Error("door side must be 0 (DoorInside) or 1 (DoorOutside)");
    out = static_cast<Door>(v);
    return;
  }
  ctx.Error("expected a door side name or value, found " + jsonio::KindOf(j));
}

}  // namespace cp
