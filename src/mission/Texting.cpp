#include "mission/Texting.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
constexpr float kFirstWaitSeconds = 0.04f;
constexpr float kLetterSeconds = 0.04f;
constexpr float kSlowLetterSeconds = 0.15f;
}  // namespace

void Texting::OnEnable() { StartRoutine("loadLetter", loadLetter(Sentence)); }

void Texting::OnDisable() {
  Dialogue->gameObject().SetActive(false);
  // The typing ends with the component even when the label is not this object: switched on
  // again, the label starts over from the first letter.
  StopRoutine("loadLetter");
}

Routine Texting::loadLetter(std::string sentence) {
  Dialogue->gameObject().SetActive(true);
  Dialogue->text.clear();
  co_await Seconds(kFirstWaitSeconds);
  const std::u16string letters = Utf8ToUtf16(sentence);
  Utf16Typist typist;
  for (char16_t letter : letters) {
    typist.Append(Dialogue->text, letter);
    co_await Seconds(Loop ? kSlowLetterSeconds : kLetterSeconds);
  }
  Dialogue->text = sentence;
}

void Texting::Describe(TypeBuilder<Texting>& t) {
  t.Field("Dialogue", &Texting::Dialogue)     // text label typed into; shown with the component
      .Field("Sentence", &Texting::Sentence)  // the text typed
      .Field("Loop", &Texting::Loop);         // true: 0.15 s per letter, false (default): 0.04 s
}

}  // namespace cp
