/*
 * Pins how long a routine's timed wait lasts: at 60 steps a second, 0.1 s must take 6 steps, so
 * 600 give 100; a seventh each would give 85.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace cp {
namespace {

class Counter : public Component {
 public:
  int fired = 0;
  Routine Loop() {
    for (;;) {
      co_await Seconds(0.1f);
      ++fired;
    }
  }
};

TEST(RoutineTest, TenthOfASecondAtSixtyFramesTakesSixFrames) {
  Engine engine;
  engine.Registry().Add<Counter>("Counter");
  GameObject& o = engine.CreateObject("o");
  auto& c = o.AddComponent<Counter>();
  c.StartRoutine("Loop", c.Loop());
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(c.fired, 100);
}

}  // namespace
}  // namespace cp
