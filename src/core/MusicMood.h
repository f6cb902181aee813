#pragma once
// The mood of the gameplay music: the tense track while something dangerous is under way (the
// bomb's countdown, an arrest), the calm one otherwise. It asks the music player to change
// clips, so the music switch ("soundpref") still decides whether anything plays. Placed on an
// object with `tenseWhileActive`, the music is tense while that object is active (the bomb's
// countdown label); otherwise cutscene signals call Tense and Calm.
#include "platform/core/Component.h"

namespace cp {

class ValidationReport;

class MusicMood final : public Component {
 public:
  bool tenseWhileActive = false;

  /// Switches the music player to the tense gameplay clip (if it is not already playing it).
  void Tense();
  /// Switches the music player back to the calm gameplay clip (if the tense one is selected).
  void Calm();
  void OnEnable() override;
  void OnDisable() override;

  static void Validate(const MusicMood& mood, ValidationReport& report);
  static void Describe(TypeBuilder<MusicMood>& t);
};

}  // namespace cp
