#pragma once
// A self-typing label: each time the component is switched on it shows its label and types
// Sentence from the first letter (one UTF-16 unit every 0.04 s, or 0.15 s with Loop set, after
// a first 0.04 s); switched off, it hides the label.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Text;

class Texting final : public Component {
 public:
  Ref<Text> Dialogue;
  std::string Sentence;
  bool Loop = false;

  /// Starts typing Sentence (routine "loadLetter").
  void OnEnable() override;
  /// Hides the label's object.
  void OnDisable() override;

  static void Describe(TypeBuilder<Texting>& t);

 private:
  Routine loadLetter(std::string sentence);
};

}  // namespace cp
