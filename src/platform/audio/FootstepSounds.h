#pragma once
// Footsteps for a walking character: one step sound each time its object has moved a stride
// across the ground. The sounds are taken in shuffled turns (each once per round, never the same
// twice in a row), so a walk does not repeat one sample. Height changes (stairs, a jump) do not
// count, and a move faster than `maxSpeed` is no walk (riding in a car, or a cutscene placing the
// character somewhere else), so it makes no step.
#include <cstddef>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"

namespace cp {

class AudioSource;
class ValidationReport;

class FootstepSounds final : public Component {
 public:
  std::vector<AssetRef<AudioClip>> clips;  // the step variants
  Ref<AudioSource> source;                 // plays them as one-shots, at its volume
  float strideLength = 0.75f;              // metres over the ground from one step to the next
  float maxSpeed = 6;                      // metres a second beyond which a move is no walk

  /// Forgets where the object was: enabling it again never counts the distance it moved while
  /// off.
  void OnEnable() override;
  /// Adds the ground distance moved since the last frame and plays a step per full stride; a
  /// paused frame (no game time) counts nothing.
  void Update() override;

  static void Validate(const FootstepSounds& steps, ValidationReport& report);
  static void Describe(TypeBuilder<FootstepSounds>& t);

 private:
  void PlayNext();

  bool placed_ = false;  // last_ holds the position of the last frame
  Vec3 last_;
  float travelled_ = 0;        // metres since the last step
  std::vector<size_t> round_;  // the shuffled turn of clip indexes still to play
  // Its own stream: how often someone walks must never shift the game's seeded draws (money
  // amounts, level choices), or the same seed would play differently with or without steps.
  std::minstd_rand shuffle_{0x5eed};
  size_t previous_ = static_cast<size_t>(-1);  // the clip played last
};

}  // namespace cp
