/*
 * Edits a UTF-8 value with the selected field's input and mirrors it to a label. Update builds the
 * new value from backspace and typed text and passes it to SetText, which cuts it and refreshes
 * the label. Helpers working on bytes keep characters whole, and the selection itself lives in the
 * EventSystem.
 */
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/EventSystem.h"

namespace cp {
namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx, so the top two bits tell them
// apart.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& utf8) {
  size_t count = 0;
  for (char c : utf8)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

// The first `limit` characters of `utf8`, never splitting one.
std::string CutToCharacters(const std::string& utf8, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuationByte(utf8[i])) continue;
    // With limit 2, "aéb" (4 bytes) is cut at byte 3, giving "aé".
    if (count == limit) return utf8.substr(0, i);
    ++count;
  }
  return utf8;
}

void RemoveLastCharacter(std::string& utf8) {
  while (!utf8.empty() && IsContinuationByte(utf8.back())) utf8.pop_back();
  if (!utf8.empty()) utf8.pop_back();
}

}  // namespace

void InputField::Start() { UpdateLabel(); }

void InputField::Update() {
  if (!isFocused()) return;
  EventSystem& events = EventSystem::Current();
  std::string value = text;
  // Backspace goes first, so it removes an old character, not one typed this frame, and at most
  // one per frame.
  if (events.GetKeyDown("backspace")) RemoveLastCharacter(value);
  value += events.InputString();
  // Deselects the field, yet text typed in this same frame is still stored below.
  if (events.GetKeyDown("return")) events.SetSelectedObject(nullptr);
  if (value != text) SetText(value);
}

void InputField::OnPointerDown(PointerEventData&) {
  EventSystem::Current().SetSelectedObject(&gameObject());
}

void InputField::SetText(const std::string& value) {
  // A zero or negative limit keeps the whole value.
  text = characterLimit > 0 ? CutToCharacters(value, static_cast<size_t>(characterLimit)) : value;
  UpdateLabel();
}

bool InputField::isFocused() const {
  return EventSystem::Current().selectedObject() == &gameObject();
}

std::string InputField::DisplayText() const {
  return isPassword ? std::string(CharacterCount(text), '*') : text;
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) label->text = DisplayText();
}

void InputField::Describe(TypeBuilder<InputField>& t) {
  t.Field("text", &InputField::text)                         // starting value, default empty
      .Field("isPassword", &InputField::isPassword)          // label shows "*" per character
      .Field("characterLimit", &InputField::characterLimit)  // characters at most; 0 none
      .Field("textComponent", &InputField::textComponent)    // label showing the value; none
      .Op("text", &InputField::SetText);
}

}  // namespace cp
