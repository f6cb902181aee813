// The traffic's AI drivers: round a lane through its points, slower in the bends, queueing behind
// whatever stands in the road, and parked when they have nothing to drive by.
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TrafficAIDriver.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// Builds the JSON of one car. The driver text is appended directly after the last component, so it
// must begin with a comma, or be empty for a car without a driver. The object itself ends without
// a comma.
std::string Car(const std::string& name, Vec3 at, const std::string& driver) {
  auto n = [](float v) { return std::to_string(v); };
  return R"({"name": ")" + name + R"(", "position": [)" + n(at.x) + "," + n(at.y) + "," + n(at.z) +
         R"(], "components": [
      {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.8, 0.9, 4.2]},
      {"type": "Rigidbody", "mass": 1200}, {"type": "RaycastVehicle"}, {"type": "CarController"})" +
         driver + "]}";
}

// The lane is a square with 60 m sides, its points being the children A to D in order. The taxi
// starts 5 m past A, facing B, so B is the first point it comes to. Extra objects follow the taxi
// and must begin with a comma.
std::string Town(const std::string& extra = "") {
  return R"({"objects": [
      {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},
      {"name": "Loop", "components": [{"type": "TrafficLane"}], "children": [
        {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 60]},
        {"name": "C", "position": [60, 0, 60]}, {"name": "D", "position": [60, 0, 0]}]},)" +
         Car("Taxi", {0, 0.3f, 5},
             R"(, {"type": "TrafficAIDriver", "lane": "Loop#TrafficLane", "cruiseSpeed": 8})") +
         extra + "]}";
}

class TrafficAIDriverTest : public PhysicsFixture {
 protected:
  // Valid after a test has called Start, since this fixture builds no scene of its own.
  TrafficAIDriver& Driver() { return Get<TrafficAIDriver>("Taxi"); }
};

TEST_F(TrafficAIDriverTest, TheDriverGoesRoundItsLaneThroughEveryPoint) {
  Start(Town());
  // The lane's points in the order they are reached, each within its arrival radius.
  const char* points[] = {"Loop/B", "Loop/C", "Loop/D", "Loop/A", "Loop/B"};
  for (const char* point : points) {
    SCOPED_TRACE(point);
    const Vec3 p = Position(point);
    bool reached = false;
    // Allows 2560 frames for a point, which is 40 s at 64 frames a second. A 60 m side at 8 m/s
    // takes 7.5 s, so slow bends fit in easily.
    for (int i = 0; i < 64 * 40 && !reached; ++i) {
      Frame();
      const Vec3 car = Position("Taxi");
      // Height is left out of the distance, and half a metre is added to the radius because the
      // driver may turn towards the next point as soon as it is within it.
      reached = std::hypot(car.x - p.x, car.z - p.z) < Driver().arriveRadius + 0.5f;
    }
    EXPECT_TRUE(reached);
    EXPECT_LE(Get<CarController>("Taxi").Speed(), Driver().cruiseSpeed + 2.0f)
        << "keeps to its pace";
  }
  // The car's up axis keeps a y above 0.95 while it leans less than about 18 degrees.
  EXPECT_GT(Find("Taxi").transform().rotation().Rotate({0, 1, 0}).y, 0.95f) << "upright all round";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(TrafficAIDriverTest, ItStopsBehindWhatStandsInTheRoadAndGoesOnOnceItIsGone) {
  Start(Town(R"(, {"name": "Van", "position": [0, 1, 30], "components": [
      {"type": "BoxCollider", "size": [2, 2, 5]}, {"type": "Rigidbody", "isKinematic": true}]})"));
  Run(8.0);
  EXPECT_TRUE(Driver().IsHeld());
  // The absolute value also catches a car rolling backwards.
  EXPECT_LT(std::fabs(Get<CarController>("Taxi").Speed()), 0.5f) << "queued";
  // Free road between the van's rear face, half its 5 m length before its centre at z = 30 and so
  // at 27.5, and the taxi's front. With the front at 26 the gap is 1.5 m. The van is kinematic, so
  // the taxi cannot make room by pushing it.
  const float gap = Position("Van").z - 2.5f - (Position("Taxi").z + Driver().bumper);
  EXPECT_GT(gap, 0.5f) << "stopped short of it, not rammed into it";
  Find("Van").SetActive(false);
  Run(3.0);
  EXPECT_FALSE(Driver().IsHeld());
  EXPECT_GT(Get<CarController>("Taxi").Speed(), 3.0f) << "on its way again";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(TrafficAIDriverTest, WithoutALaneTheCarStaysParkedAndSaysSoOnce) {
  Start(std::string(R"({"objects": [
      {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},)") +
        Car("Taxi", {0, 0.3f, 5}, R"(, {"type": "TrafficAIDriver"})") + "]}");
  const Vec3 start = Position("Taxi");
  Run(3.0);
  // Compares z alone, as the car may still sink onto the road from its starting height.
  EXPECT_NEAR(Position("Taxi").z, start.z, 0.05f);
  // One line after three seconds of frames: the driver reports the missing lane once and does not
  // repeat it.
  EXPECT_EQ(LogLines("TrafficAIDriver on"),
            Lines{"TrafficAIDriver on \"Taxi\": no lane to drive; the car stays parked"});
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
