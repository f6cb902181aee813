#pragma once
// A prop that attaches itself to the chosen character or dog: it moves the object it is on
// under a parent and onto a slot's world pose and scale, both picked by the saved choice. Each
// list checks its own bounds: a choice outside a list uses its entry 0 (with a log line) and the
// saved value stays as it is.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class MakeChildAObject final : public Component {
 public:
  std::vector<Ref<Transform>> NewPosition;  // the slots, one per character or dog
  std::vector<Ref<Transform>> Parent;       // the parents, one per character or dog

  /// Attaches the object to Parent[i] and puts it at NewPosition[i], i the chosen character.
  void MakeChildOfNewPosition();
  /// Attaches the object to the parent of `NewPosition1` and puts it there.
  void MakeChildOfNewPosition(Transform* NewPosition1);
  /// As MakeChildOfNewPosition(), with i the chosen dog.
  void MakeChildOfDogPosition();
  /// Both lists have entries, all set.
  static void Validate(const MakeChildAObject& prop, ValidationReport& report);
  static void Describe(TypeBuilder<MakeChildAObject>& t);

 private:
  void AttachBySavedChoice(int choice, const char* what);
  void AttachAt(Transform* parent, const Transform& slot);
  int ListIndex(int choice, size_t size, const char* what, const char* list) const;
};

}  // namespace cp
