/*
 * Attaches a prop in one of two ways: by a saved choice, which becomes an index into each of the
 * two lists, or by a slot handed in directly. Both ways end in AttachAt, which sets the parent
 * first and the pose and scale after it.
 */
#include "mission/MakeChildAObject.h"

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

void MakeChildAObject::MakeChildOfNewPosition() {
  AttachBySavedChoice(PlayerPrefsManager::CharacterPref(), "Character");
}

void MakeChildAObject::MakeChildOfNewPosition(Transform* NewPosition1) {
  Check(NewPosition1 != nullptr, "no slot given");
  // The prop becomes a sibling of the slot, not its child.
  AttachAt(NewPosition1->parent(), *NewPosition1);
}

void MakeChildAObject::MakeChildOfDogPosition() {
  AttachBySavedChoice(PlayerPrefsManager::DogPref(), "Dog");
}

// The two indices can differ: with choice 2, three parents and two slots, the prop goes under
// Parent[2] but takes the pose of NewPosition[0].
void MakeChildAObject::AttachBySavedChoice(int choice, const char* what) {
  // Both entries are read before anything moves, so a missing one leaves the prop where it was.
  Transform& parent = *At(Parent, ListIndex(choice, Parent.size(), what, "Parent"), "Parent");
  const Transform& slot =
      *At(NewPosition, ListIndex(choice, NewPosition.size(), what, "NewPosition"), "NewPosition");
  AttachAt(&parent, slot);
}

void MakeChildAObject::AttachAt(Transform* parent, const Transform& slot) {
  Transform& self = transform();
  self.SetParent(parent);
  self.SetPosition(slot.position());
  self.SetRotation(slot.rotation());
  // This is a local value, so the prop matches the slot's world size only if its new parent is
  // scaled like the slot's own parent.
  self.localScale = slot.localScale;
}

int MakeChildAObject::ListIndex(int choice, size_t size, const char* what, const char* list) const {
  // With size 3, choices 0 to 2 pass, while 3 and -1 are logged and become 0.
  if (choice >= 0 && static_cast<size_t>(choice) < size) return choice;
  Debug::Log("MakeChildAObject on \"" + gameObject().Path() + "\": " + what + " index " +
             std::to_string(choice) + " is outside " + list + " (size " + std::to_string(size) +
             "); using entry 0");
  return 0;
}

// A choice outside a list falls back to its entry 0, so each list needs that one at least.
void MakeChildAObject::Validate(const MakeChildAObject& prop, ValidationReport& report) {
  if (report.AtLeast("NewPosition", prop.NewPosition.size(), 1, ""))
    report.EachSet("NewPosition", prop.NewPosition);
  if (report.AtLeast("Parent", prop.Parent.size(), 1, "")) report.EachSet("Parent", prop.Parent);
}

void MakeChildAObject::Describe(TypeBuilder<MakeChildAObject>& t) {
  // The casts below pick one overload each, since the bare method name would be ambiguous; both
  // are registered under the same name.
  t.Field("NewPosition", &MakeChildAObject::NewPosition)  // slot transforms, by choice number
      .Field("Parent", &MakeChildAObject::Parent)         // parent transforms, by choice number
      .Op("MakeChildOfNewPosition",
          static_cast<void (MakeChildAObject::*)()>(&MakeChildAObject::MakeChildOfNewPosition))
      .Op("MakeChildOfNewPosition", static_cast<void (MakeChildAObject::*)(Transform*)>(
                                        &MakeChildAObject::MakeChildOfNewPosition))
      .Op("MakeChildOfDogPosition", &MakeChildAObject::MakeChildOfDogPosition);
}

}  // namespace cp
