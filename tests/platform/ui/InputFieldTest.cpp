// The input field takes typed text only while selected, cuts it to its limit by characters,
// and masks a password per character while code reads the real value.
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace cp::test {

// Drives an input field through pointer, key and text events, then compares its stored text with
// what the label shows. StartField must come first, as it builds the scene; Press then sends a
// press and release, and Type sends text without naming a field. These helpers end by running a
// frame, so the label is read after an update.
class InputFieldTest : public GameFixture {
 protected:
  // The argument is spliced in right after the textComponent value, so it must be empty or begin
  // with a comma.
  void StartField(const std::string& fields) {
    WriteScene("S", R"({"objects": [{"name": "UI", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [
      {"name": "Field", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]},
        {"type": "Image"}, {"type": "InputField", "textComponent": "UI/Field/Label")" +
                        fields + R"(}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"},
         {"type": "Text", "raycastTarget": false}]}]},
      {"name": "Elsewhere", "components": [{"type": "RectTransform",
        "anchoredPosition": [0, 200], "sizeDelta": [100, 60]}, {"type": "Image"}]}]}]})");
    Start("S");
    Frame();
  }
  void Press(const std::string& path) {
    Vec2 centre;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(Find(path), centre));
    EventSystem::Current().PointerDown(0, centre);
    EventSystem::Current().PointerUp(0, centre);
    Frame();
  }
  void Type(const std::string& text) {
    EventSystem::Current().TypeText(text);
    Frame();
  }
  InputField& Field() { return Get<InputField>("UI/Field"); }
  const std::string& Label() { return Get<Text>("UI/Field/Label").text; }
};

TEST_F(InputFieldTest, TypedTextGoesOnlyToTheSelectedField) {
  StartField("");
  Type("lost");
  EXPECT_EQ(Field().text, "") << "not selected yet";
  Press("UI/Field");
  EXPECT_TRUE(Field().isFocused());
  Type("ab");
  Type("c");
  // Exactly "abc" shows two things: separate calls append, and the earlier "lost" was dropped
  // rather than kept until selection.
  EXPECT_EQ(Field().text, "abc");
  EXPECT_EQ(Label(), "abc");
  Press("UI/Elsewhere");
  EXPECT_FALSE(Field().isFocused()) << "a press elsewhere ends the typing";
  Type("d");
  EXPECT_EQ(Field().text, "abc");
}

// An accented letter here takes two bytes: the second case types five bytes and expects three
// stars, and the limit of 2 keeps four bytes.
TEST_F(InputFieldTest, LimitMaskAndBackspaceCountCharactersNotBytes) {
  struct Case {
    const char* fields;
    const char* typed;
    bool backspace;
    const char* value;
    const char* label;
  } cases[] = {
      {R"(, "isPassword": true)", "58093", false, "58093", "*****"},
      {R"(, "isPassword": true)", "\xC3\xA9t\xC3\xA9", false, "\xC3\xA9t\xC3\xA9", "***"},
      {R"(, "characterLimit": 3)", "WARDEN", false, "WAR", "WAR"},
      {R"(, "characterLimit": 2)", "\xC3\xA9\xC3\xA9\xC3\xA9", false, "\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9"},
      {", \"text\": \"ab\xC3\xA9\"", "", true, "ab", "ab"},
  };
  for (const Case& c : cases) {
    StartField(c.fields);
    Press("UI/Field");
    if (c.backspace) EventSystem::Current().KeyDown("backspace");
    // The backspace case types an empty string, which still runs the frame before the label is
    // read.
    Type(c.typed);
    EXPECT_EQ(Field().text, c.value) << c.fields;
    EXPECT_EQ(Label(), c.label) << c.fields;
  }
}

}  // namespace cp::test
