#pragma once
// The soak bot: plays random input for a given number of game seconds, the way a restless
// player's fingers would, and tours every menu and level while it does. Its input goes through
// the same path as a finger (the EventSystem): taps on whatever takes touches, holds, drags from
// one touchable thing to another, drags of the on-screen joystick, keys and typed text. The tour
// boots the splash, then gives each stop (the menus, then levels 1 to 10 in the gameplay scene
// with every level unlocked) an equal share of the time, at most kMaxStopSeconds before it moves
// on and starts the round again; whatever scene the input leads to meanwhile is played too.
//
// It reports, one line each, the contained faults the game logged (each distinct line once, with
// how often), the process's resident memory at the start and at the end, and a summary. The same
// seed gives the same input and the same report. Sanitizer reports end the process; the soak
// script (scripts/soak.sh) reads them from its output.
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace cp {

class Engine;
class GameObject;

class SoakBot {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr double kMaxStopSeconds = 120;  // game seconds at one stop before the next

  /// One stop of the tour: a scene, and for the gameplay scene the level it plays.
  struct Stop {
    std::string scene;
    int level = -1;  // 0-based; -1: the scene is not the gameplay scene
  };
  /// The game's tour: the menus, then the ten levels.
  static std::vector<Stop> GameTour();

  struct Options {
    double seconds = 60;         // game seconds to play in all
    uint64_t seed = 1;           // the input's random seed (the engine takes its own)
    std::function<bool()> stop;  // asked between actions; true ends the soak early (a signal)
    std::vector<Stop> tour = GameTour();  // visited in turn, after the splash
    bool bootSplash = true;  // start with the splash, which starts the run-long services
  };

  /// A bot that plays on `engine` and prints its report to `log`.
  SoakBot(Engine& engine, Options options, std::ostream& log);
  /// Plays the whole soak; 0 when no fault was logged, 1 when some were, 2 when a scene of the
  /// tour cannot start or a scene load fails.
  int Run();

  /// The resident memory of this process in KiB (0 where the system does not say).
  static long ResidentKiB();

 private:
  bool Start(const Stop& stop);
  /// Plays random input until `until` game seconds of the soak have passed.
  void Play(double until);
  void Frames(double seconds);
  void Frame();
  /// Game seconds left until the current stop ends.
  double Left() const;

  // One random action each, every one ending with its fingers lifted.
  void Tap();
  void Hold();
  void Drag();
  void Steer();
  void Press();

  /// The screen centres of what a finger reaches: every object that takes touches, and those
  /// of them inside a control.
  struct Touchable {
    std::vector<Vec2> any;
    std::vector<Vec2> controls;
  };
  /// The screen centre of a random active object that takes touches, or a random point.
  Vec2 Target();
  void CollectTouchable(const GameObject& object, bool inControl, Touchable& out) const;
  Vec2 RandomPoint();
  double Uniform(double from, double to);

  Engine& engine_;
  Options options_;
  std::ostream& log_;
  std::mt19937_64 random_;
  double start_ = 0;  // the engine's game time when the soak began
  double until_ = 0;  // soak time at which the current stop ends
  bool failed_ = false;
  std::map<std::string, int> faults_{};  // each distinct fault line and how often it came
  std::vector<std::string> faultOrder_{};
  long actions_ = 0;
};

}  // namespace cp
