/*
 * Ties one line of dialogue to the time its object is enabled, working through whichever dialogue
 * manager is registered at that moment.
 */
#include "mission/Dialogue.h"

#include "mission/DialogueManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void Dialogue::OnEnable() {
  Ref<DialogueManager> manager = DialogueManager::Instance;
  if (!manager || !manager->DialoguePanel) {
    if (!missingLogged_)
      Debug::Log("Dialogue " + gameObject().Path() + ": no dialogue manager with a panel; " +
                 "the line is not shown");
    missingLogged_ = true;
    return;
  }
  // The typing call below neither opens the panel nor starts a close timer, so the panel is opened
  // here and closed in OnDisable.
  manager->SetPanelOpen(true);
  manager->LoadDialogueforTimeLine(_Dialogue);
}

void Dialogue::OnDisable() {
  Ref<DialogueManager> manager = DialogueManager::Instance;
  // SetPanelOpen dereferences the panel, so both are tested first.
  if (manager && manager->DialoguePanel) manager->SetPanelOpen(false);
}

void Dialogue::Describe(TypeBuilder<Dialogue>& t) {
  t.Field("_Dialogue", &Dialogue::_Dialogue);  // the line typed while this object is on
}

}  // namespace cp
