// The environment switch: when it is created it switches on, in order, the parts a level
// needs; entries that are gone are skipped with a log line and the rest still come on.
#include "mission/EnvActivator.h"

#include "mission/MissionFixture.h"
#include "platform/core/GameObject.h"

namespace cp::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Parts", "children": [
    {"name": "A", "active": false, "components": [{"type": "Probe"}]},
    {"name": "B", "active": false, "components": [{"type": "Probe"}]},
    {"name": "C", "active": false, "components": [{"type": "Probe"}]}]},
  {"name": "Switch", "active": false, "components": [
    {"type": "EnvActivator", "Enviroment": ["Parts/C", "Parts/B", "Parts/A"]}]}]})";

class EnvActivatorTest : public MissionFixture {};

TEST_F(EnvActivatorTest, CreationSwitchesThePartsOnInOrderOnce) {
  Load("S", kScene);
  Take();
  Find("Switch").SetActive(true);
  EXPECT_THAT(Take(), testing::ElementsAre("C.Awake", "C.OnEnable", "B.Awake", "B.OnEnable",
                                           "A.Awake", "A.OnEnable"));
  // Only creation switches: a part switched off later stays off when the switch comes back.
  Find("Parts/B").SetActive(false);
  Find("Switch").SetActive(false);
  Find("Switch").SetActive(true);
  EXPECT_FALSE(Find("Parts/B").activeSelf());
}

TEST_F(EnvActivatorTest, APartThatIsGoneIsSkippedAndTheOthersStillComeOn) {
  Load("S", kScene);
  Destroy(&Find("Parts/B"));
  Tick();
  Debug::Clear();
  Find("Switch").SetActive(true);
  EXPECT_TRUE(Find("Parts/A").activeSelf());
  EXPECT_TRUE(Find("Parts/C").activeSelf());
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  ASSERT_EQ(Debug::Lines().size(), 1u);
  EXPECT_NE(Debug::Lines()[0].find("Enviroment entry 1 is gone"), std::string::npos)
      << Debug::Lines()[0];
}

}  // namespace
}  // namespace cp::test
