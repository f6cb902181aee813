/*
 * Drives the dialogue label and its panel with two routines that run independently: "loadLetter"
 * types the text and "ShowDialog" opens the panel, waits and closes it. The public calls combine
 * them in different ways, which is why a line can be typed with or without a timed panel. Starting
 * either routine first stops the running one of the same name, so a new line replaces the old one
 * and a new timer replaces the pending one.
 */
#include "mission/DialogueManager.h"

#include "core/CreationOrder.h"
#include "platform/animation/Animator.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Utf16.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Text.h"

namespace cp {

Ref<DialogueManager> DialogueManager::Instance;

namespace {
constexpr float kLetterSeconds = 0.04f;
constexpr float kPanelSeconds = 6.0f;
}  // namespace

void DialogueManager::Awake() { Instance = this; }

void DialogueManager::OnDestroy() {
  // The test matters when a newer manager has already registered itself: destroying the older one
  // must not clear the newer one's entry.
  if (Instance == this) Instance = nullptr;
}

void DialogueManager::LoadDialogue(const std::string& _Dialogue) {
  // The close timer counts from this call, not from the end of the typing. At 0.04 s a letter, 6 s
  // covers about 150 letters.
  TypeLine(_Dialogue);
  ShowDialoguePanel();
}

void DialogueManager::LoadDialogueMan(const std::string& _Dialogue) { LoadDialogue(_Dialogue); }

void DialogueManager::LoadDialoguetime(const std::string& _Dialogue) {
  TypeLine(_Dialogue);
  SetPanelOpen(true);
}

void DialogueManager::LoadDialogueforTimeLine(const std::string& _Dialogue) { TypeLine(_Dialogue); }

void DialogueManager::ShowDialoguePanel() {
  StopRoutine("ShowDialog");
  StartRoutine("ShowDialog", ShowDialog());
}

void DialogueManager::StopDialog() {
  StopRoutine("ShowDialog");
  SetPanelOpen(false);
}

void DialogueManager::SetPanelOpen(bool open) {
  Animator* animator = DialoguePanel->GetComponent<Animator>();
  Check(animator != nullptr, "the dialogue panel has no Animator");
  animator->SetBool("Open", open);
}

void DialogueManager::TypeLine(const std::string& sentence) {
  // Two typing routines at once would mix their letters in the same label.
  StopRoutine("loadLetter");
  StartRoutine("loadLetter", loadLetter(sentence));
}

// The sentence is taken by value because the routine goes on after the caller has returned, when a
// reference could dangle.
Routine DialogueManager::loadLetter(std::string sentence) {
  Dialogue->text.clear();
  const std::u16string letters = Utf8ToUtf16(sentence);
  // One typist lasts the whole line, since a character outside the 16-bit range comes as two units
  // in two separate steps.
  Utf16Typist typist;
  for (char16_t letter : letters) {
    // Appended to whatever the label shows now: someone else may have written it meanwhile.
    typist.Append(Dialogue->text, letter);
    co_await Seconds(kLetterSeconds);
  }
  // Ends with exactly the full line, whatever else was written into the label during the typing.
  Dialogue->text = sentence;
  co_await NextFrame();
}

Routine DialogueManager::ShowDialog() {
  SetPanelOpen(true);
  co_await Seconds(kPanelSeconds);
  SetPanelOpen(false);
}

// Every typed line and the level manager's task text are written into the label.
void DialogueManager::Validate(const DialogueManager& manager, ValidationReport& report) {
  report.Set("Dialogue", manager.Dialogue);
}

void DialogueManager::Describe(TypeBuilder<DialogueManager>& t) {
  t.CreationOrder(kEarlyCreation)
      .Field("Dialogue", &DialogueManager::Dialogue)            // text label that shows the line
      .Field("DialoguePanel", &DialogueManager::DialoguePanel)  // panel; animator bool "Open"
      .Op("LoadDialogue", &DialogueManager::LoadDialogue)
      .Op("LoadDialogueMan", &DialogueManager::LoadDialogueMan)
      .Op("LoadDialoguetime", &DialogueManager::LoadDialoguetime)
      .Op("LoadDialogueforTimeLine", &DialogueManager::LoadDialogueforTimeLine)
      .Op("ShowDialoguePanel", &DialogueManager::ShowDialoguePanel)
      .Op("StopDialog", &DialogueManager::StopDialog);
}

}  // namespace cp
