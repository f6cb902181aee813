#pragma once
// A UI text input: the player presses the field to select it, then types; the event system
// hands it the typed text and the "backspace" key of each frame while it is selected. Its label
// (textComponent) shows the value, or one "*" per character for a password field, while `text`
// always holds the value itself for the code that reads it.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace cp {

class InputField final : public Component {
 public:
  std::string text;         // the value typed so far (UTF-8)
  bool isPassword = false;  // the label masks every character
  int characterLimit = 0;   // characters at most; 0: no limit
  Ref<Text> textComponent;  // the label that shows the value

  void Start() override;
  /// Takes this frame's typed text and backspaces while the field is selected.
  void Update() override;
  /// A press selects the field for typing.
  void OnPointerDown(PointerEventData&) override;

  /// Replaces the value (cut to the limit) and updates the label.
  void SetText(const std::string& value);
  /// True while the field takes typed text.
  bool isFocused() const;
  /// What the label shows for the value now.
  std::string DisplayText() const;
  static void Describe(TypeBuilder<InputField>& t);

 private:
  void UpdateLabel();
};

}  // namespace cp
