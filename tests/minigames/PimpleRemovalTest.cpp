// The pimples fade in steps of a tenth every 0.4 s in single precision: nine steps, 3.6 s, and
// they stay faint (just under 0.1) until treated again.
#include <string>

#include "minigames/PimpleRemoval.h"
#include "mission/LevelScriptFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace cp::test {
namespace {

// Builds the JSON of a "Pimples" object whose sprite children are P0, P1 and so on, each starting
// at alpha 1. The comma goes before every child except the first, so 0 pimples gives an empty but
// valid child list.
std::string Face(int pimples) {
  std::string children;
  for (int i = 0; i < pimples; ++i)
    children += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
                R"(", "components": [{"type": "SpriteRenderer", "color": [0.8, 0.3, 0.3, 1]}]})";
  return R"({"name": "Pimples", "components": [{"type": "PimpleRemoval"}], "children": [)" +
         children + "]}";
}

class PimpleRemovalTest : public LevelScriptFixture {
 protected:
  PimpleRemoval& Pimples() { return Get<PimpleRemoval>("Pimples"); }
  Color Tint(int i) { return Get<SpriteRenderer>("Pimples/P" + std::to_string(i)).color; }
};

TEST_F(PimpleRemovalTest, TheFadeTakesNineStepsAndLeavesThePimplesFaint) {
  // The count of 0 shows that the opacity steps down even with no sprite to tint.
  for (int pimples : {2, 0}) {
    SCOPED_TRACE(pimples);
    Load(Face(pimples));
    Pimples().CompletePimpleRemove();
    // Repeated float subtraction copies the rounding of the fade, which is what lets the checks
    // below compare exactly; 1 - step * 0.1f could differ in the last bits.
    float expected = 1;
    for (int step = 1; step <= 9; ++step) {
      SCOPED_TRACE(step);
      Run(0.4 - kStep);
      EXPECT_EQ(Pimples().Transparency(), expected) << "a step comes every 0.4 s";
      Frame();
      expected -= 0.1f;
      EXPECT_EQ(Pimples().Transparency(), expected);
      for (int i = 0; i < pimples; ++i) {
        EXPECT_EQ(Tint(i).a, expected);
        EXPECT_FLOAT_EQ(Tint(i).r, 0.8f) << "only the opacity changes";
      }
    }
    EXPECT_LT(Pimples().Transparency(), 0.1f) << "the ninth step falls just under a tenth";
    EXPECT_GT(Pimples().Transparency(), 0.0999f);
    Run(2);
    EXPECT_EQ(Pimples().Transparency(), expected) << "and the fade stops there";
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(PimpleRemovalTest, ASecondTreatmentTakesOneMoreStepAndAFastOneShortensTheFade) {
  Load(Face(1));
  Pimples().CompletePimpleRemove();
  // Four seconds outlast the 3.6 s fade, so the second treatment starts from just under 0.1 and a
  // single step brings it to zero or below.
  Run(4);
  Pimples().CompletePimpleRemove();
  Run(1);
  EXPECT_LE(Tint(0).a, 0.0f) << "after the finished fade one more step clears them";

  // Two chains at once lower the same opacity, so it reaches the end sooner.
  Load(Face(1));
  Pimples().CompletePimpleRemove();
  Run(0.25);
  Pimples().CompletePimpleRemove();
  // At 2.25 s one chain alone would have made five steps and left about 0.5. The second chain,
  // 0.25 s behind, adds its own steps, which is how the value gets below 0.1.
  Run(2);
  EXPECT_LT(Tint(0).a, 0.1f);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(PimpleRemovalTest, CreamHalvesTheChosenGroupAtOnce) {
  Load(Face(2) + R"(, {"name": "Cream", "components": [{"type": "Recorder"}]})");
  Pimples().ReduceAlpha(&Find("Pimples"));
  EXPECT_EQ(Tint(0).a, 0.5f);
  EXPECT_EQ(Tint(1).a, 0.5f);
  Pimples().ReduceAlpha(nullptr);
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
