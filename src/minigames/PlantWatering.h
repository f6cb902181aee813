#pragma once
// Watering the three garden plants at home: at each plant the player holds the action button
// while the character pours and the bar fills. A watered plant gives the player camera back,
// opens the way (trigger and trail) to the next plant and shows its line; the third ends the
// chore through PlantEvent.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Button;
class GameObject;
class ParticleSystem;
class Slider;

class PlantWatering final : public Component {
 public:
  static constexpr float kFillRate = 0.15f;   // bar per second held (about 6.7 s a plant)
  static constexpr float kFirstDelay = 2.0f;  // s from the first frame to the first bar
  static constexpr int kPlants = 3;

  std::string Animation;                  // player animator bool of the watering
  std::vector<std::string> Dialogue;      // line after plant i (plants 0 and 1)
  int taskIndex = 0;                      // the current plant, 0 to 2
  Ref<Button> ActionBtn;                  // the hold button (press/release wired in the scene)
  Ref<cp::Slider> Slider;                 // the progress bar, 0 to 1
  bool SliderStatus = false;              // true while the bar fills
  float SliderValue = 0;                  // the bar's value
  EventList PlantEvent;                   // invoked when the last plant is watered
  std::vector<Ref<GameObject>> Triggers;  // switched on after plant i: the way on
  std::vector<Ref<GameObject>> Trails;    // switched on after plant i: the trail on
  std::vector<Ref<GameObject>> Cameras;   // close-up camera of plant i
  Ref<ParticleSystem> WaterParticle;      // the water, shown while pouring

  void Start() override;
  void Update() override;
  /// Shows the bar and the button.
  void nextTask();
  /// Calls nextTask() after `wait` s of scaled time.
  void nexttaskWait(float wait);
  /// Starts the watering animation and, unless the bar is full, fills it and pours.
  void PlantBtnDown();
  /// Stops the animation, the water and the filling; the value stays.
  void PlantBtnUp();
  /// Invokes PlantEvent.
  void plantevent();
  /// Every plant has its camera, trigger and trail, and plants 0 and 1 their lines.
  static void Validate(const PlantWatering& watering, ValidationReport& report);
  static void Describe(TypeBuilder<PlantWatering>& t);

 private:
  void PlantNextTask();
};

}  // namespace cp
