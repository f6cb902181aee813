#pragma once
// The dialogue panel of the gameplay scene: types a line into its label letter by letter (one
// UTF-16 unit every 0.04 s of scaled time) and opens the panel, closing it 6 s later or leaving
// that to the caller. The last one created is the registered instance. The level manager also
// writes the level's task straight into the label (untyped).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace cp {

class Text;

class DialogueManager final : public Component {
 public:
  /// The last DialogueManager created (reads null once it is destroyed).
  static Ref<DialogueManager> Instance;

  /// The label that shows the line (named like the Dialogue component; the type is cp::Text).
  Ref<Text> Dialogue;
  /// The panel; its animator's bool "Open" shows (true) or hides (false) it.
  Ref<GameObject> DialoguePanel;

  void Awake() override;
  void OnDestroy() override;

  /// Types the line and shows the panel for 6 s.
  void LoadDialogue(const std::string& _Dialogue);
  /// The same as LoadDialogue.
  void LoadDialogueMan(const std::string& _Dialogue);
  /// Types the line and opens the panel without a close timer (a pending close still happens).
  void LoadDialoguetime(const std::string& _Dialogue);
  /// Types the line; the panel is left as it is (cutscenes open and close it).
  void LoadDialogueforTimeLine(const std::string& _Dialogue);
  /// Opens the panel now and closes it 6 s later; restarts a pending close timer.
  void ShowDialoguePanel();
  /// Cancels a pending close and closes the panel now; typing goes on in the hidden label.
  void StopDialog();
  /// Sets the panel animator's "Open" (a missing panel or animator is a fault of this call).
  void SetPanelOpen(bool open);

  /// The label is set.
  static void Validate(const DialogueManager& manager, ValidationReport& report);
  static void Describe(TypeBuilder<DialogueManager>& t);

 private:
  void TypeLine(const std::string& sentence);
  Routine loadLetter(std::string sentence);
  Routine ShowDialog();
};

}  // namespace cp
