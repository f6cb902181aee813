// The fixture base every engine-driving test stands on: a lookup that misses ends the test with
// a message naming the path and the type (never a null pointer to crash on), and running for a
// time steps the nearest whole number of frames.
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace cp::test {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

/// A component scene data cannot name: no registry entry.
class Unlisted final : public Component {};

// Uses the base's default constructor, so engine_ stays null until Boot makes one; the cases
// without an engine depend on that.
class EngineFixtureTest : public EngineFixture {
 protected:
  void Boot() {
    Debug::Clear();
    engine_ = std::make_unique<Engine>();
    Start(R"({"objects": [{"name": "Desk", "children": [{"name": "Tray"}]}]})");
  }
};

TEST_F(EngineFixtureTest, AMissedLookupEndsTheTestNamingThePathAndTheType) {
  struct Case {
    const char* name;
    bool booted;
    std::function<void(EngineFixtureTest&)> lookup;
    // Matched as a part of the thrown text. Unlisted has no registry entry, so TypeName falls back
    // to the demangled C++ name, which carries its namespaces; the expected text therefore starts
    // at the class name.
    const char* message;
  } cases[] = {
      {"no engine yet", false, [](EngineFixtureTest& t) { t.Find("Desk"); },
       "no engine is running to find \"Desk\": the fixture has not started one"},
      {"no engine yet, for a component", false, [](EngineFixtureTest& t) { t.Get<Button>("Desk"); },
       "no engine is running to find \"Desk\": the fixture has not started one"},
      {"no engine yet, stepping", false, [](EngineFixtureTest& t) { t.Run(1); },
       "no engine is running to step frames: the fixture has not started one"},
      {"no such object", true, [](EngineFixtureTest& t) { t.Find("Desk/Bin"); },
       "no object at \"Desk/Bin\""},
      {"no such object, for a component", true,
       [](EngineFixtureTest& t) { t.Get<Button>("Desk/Bin"); },
       "no object at \"Desk/Bin\" (looking for its Button)"},
      {"the object lacks the component", true,
       [](EngineFixtureTest& t) { t.Get<Button>("Desk/Tray"); }, "no Button on \"Desk/Tray\""},
      {"a type scene data cannot name", true, [](EngineFixtureTest& t) { t.Get<Unlisted>("Desk"); },
       "Unlisted on \"Desk\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases with booted false need engine_ to be null, whatever an earlier case left behind.
    engine_.reset();
    if (c.booted) Boot();
    EXPECT_THAT([&] { c.lookup(*this); }, ThrowsMessage<std::runtime_error>(HasSubstr(c.message)));
  }
}

// Run divides seconds by dt and rounds with lround: 0.15 / 0.01 comes out just under 15 and still
// gives 15 frames, where truncation would give 14, while 0.4 of a frame gives none.
TEST_F(EngineFixtureTest, RunStepsTheNearestWholeNumberOfFrames) {
  struct Case {
    const char* name;
    double seconds, dt;
    uint64_t frames;
  } cases[] = {
      {"half a second of 1/64 s", 0.5, kStep, 32},
      {"one frame short of 3 s", 3.0 - kStep, kStep, 191},
      {"0.15 s of 10 ms: 14.999... frames in binary", 0.15, 0.01, 15},
      {"a little over half a frame", 0.6 * kStep, kStep, 1},
      {"a little under half a frame", 0.4 * kStep, kStep, 0},
      {"no time", 0, kStep, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boot clears the log before it replaces engine_, so an old engine still held there would be
    // destroyed after the clearing. Resetting first means that anything it logs on its way out is
    // cleared too.
    engine_.reset();
    Boot();
    // The frames are counted as a difference, so the result does not rest on the count a freshly
    // started scene begins with.
    const uint64_t before = engine_->Clock().frameCount;
    Run(c.seconds, c.dt);
    EXPECT_EQ(engine_->Clock().frameCount - before, c.frames);
  }
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
