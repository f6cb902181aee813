// The level manager's switches on the player, its animator, vehicles, cameras and the dog.
#include <string>

#include "core/GameManager.h"
#include "core/LevelFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/CanvasGroup.h"

namespace cp {
namespace {

// Each test starts in a running level 0. The helpers look the parts up through the manager's
// `player` on each call instead of by scene path, because sitting in a car and getting out move
// the player to another parent and a path such as "Players/P0" would then stop matching.
class GameManagerPlayerTest : public test::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    StartLevel(0);
  }
  GameObject& Player() { return *Gm().player; }  // Players/P0, wherever it is parented
  Rigidbody& Body() { return *Player().GetComponent<Rigidbody>(); }
  Animator& Anim() { return *Player().GetComponent<Animator>(); }
  Button& AttackButton() { return Get<Button>("UI/HUD/Attack"); }
  // The world direction of the object's own +z axis. Tests compare facings with this instead of
  // the quaternions, since a rotation and its negated quaternion turn an object the same way but
  // differ number by number.
  static Vec3 Forward(const GameObject& o) { return o.transform().rotation().Rotate({0, 0, 1}); }
  /// Every part of the on-foot set has `enabled`, and the body is kinematic exactly when not.
  void ExpectOnFoot(bool on) {
    GameObject& p = Player();
    EXPECT_EQ(p.GetComponent<ThirdPersonUserInput>()->enabled(), on);
    EXPECT_EQ(p.GetComponent<ThirdPersonCharacter>()->enabled(), on);
    EXPECT_EQ(p.GetComponent<NavMeshObstacle>()->enabled(), on);
    EXPECT_EQ(p.GetComponent<Collider>()->enabled(), on);
    EXPECT_EQ(p.GetComponent<NavigationMarker>()->enabled(), on);
    EXPECT_EQ(Body().isKinematic, !on);
  }
};

// A placement makes the body kinematic and frees it 0.25 s later. A second placement neither
// cancels nor postpones the first one's release, so the two run out at 0.25 s and 0.375 s on the
// test's clock.
TEST_F(GameManagerPlayerTest, PlacementsHoldTheBodyAndEachDelayedReleaseRunsOnItsOwn) {
  GameObject& desk = Find("Marks/Desk");
  Gm().PlayerPositionAndRotation(&desk);
  EXPECT_TRUE(Body().isKinematic);
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(), {4, 0, 2}));
  EXPECT_TRUE(Vec3::Approximately(Forward(Player()), Forward(desk)));
  Run(0.125);
  Gm().PlayerPositionAndRotation(&Find("Marks/Door"));
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(), {-3, 0, 7}));
  // Stops one step short of 0.25 s, so the next frame is exactly the one in which the first
  // release is due. The other timing tests here use the same pattern.
  Run(0.125 - kStep);
  EXPECT_TRUE(Body().isKinematic);
  Frame();  // 0.25 s after the first placement, 0.125 s after the second
  EXPECT_FALSE(Body().isKinematic);
  // The first release has already freed the body, so the second would leave no trace. Holding the
  // body again by hand makes it visible: the second placement came at 0.125 s, so its release is
  // due 0.125 s from now.
  Body().isKinematic = true;
  Run(0.125 - kStep);
  EXPECT_TRUE(Body().isKinematic);
  Frame();  // the second placement's own release
  EXPECT_FALSE(Body().isKinematic);
}

// Unlike a placement, this takes only the mark's facing and leaves the position alone, and its
// hold lasts 1 s instead of 0.25 s.
TEST_F(GameManagerPlayerTest, PlayerRotationTurnsInPlaceAndHoldsTheBodyForOneSecond) {
  const Vec3 before = Player().transform().position();
  Gm().PlayerRotation(&Find("Marks/Door"));
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(), before));
  EXPECT_TRUE(Vec3::Approximately(Forward(Player()), Forward(Find("Marks/Door"))));
  Run(1.0 - kStep);
  EXPECT_TRUE(Body().isKinematic);
  Frame();
  EXPECT_FALSE(Body().isKinematic);
}

TEST_F(GameManagerPlayerTest, AnimatorSwitches) {
  Gm().Animationtrue("Bike");
  EXPECT_TRUE(Anim().GetBool("Bike"));
  Gm().Animationfalse("Bike");
  EXPECT_FALSE(Anim().GetBool("Bike"));
  Gm().PlayerRun(true);
  EXPECT_TRUE(Anim().GetBool("Run"));
  Gm().PlayerRun(false);
  EXPECT_FALSE(Anim().GetBool("Run"));
  Gm().LayerWaitSetTrue(2);
  EXPECT_EQ(Anim().GetLayerWeight(2), 1);
  Gm().LayerWaitSetFalse(2);
  EXPECT_EQ(Anim().GetLayerWeight(2), 0);

  // This call sets the parameter at once and clears it by itself 0.25 s later, so it works as a
  // pulse where the two calls above need a pair.
  Gm().Animtationtruefalse("Bike");
  EXPECT_TRUE(Anim().GetBool("Bike"));
  Run(0.25 - kStep);
  EXPECT_TRUE(Anim().GetBool("Bike"));
  Frame();
  EXPECT_FALSE(Anim().GetBool("Bike"));

  std::string error;
  auto dog = engine_->Assets().Load<AnimatorController>("animators/SnifferDog.json", error);
  ASSERT_TRUE(dog) << error;
  // The manager gets a plain pointer, so `dog` stays in scope for as long as the animator may use
  // the controller.
  Gm().ChangeAnimator(dog.get());
  EXPECT_EQ(Anim().runtimeAnimatorController(), dog.get());
  Gm().NullAnimator();
  EXPECT_EQ(Anim().runtimeAnimatorController(), nullptr);
  Gm().Animationtrue("Run");  // without a controller: a logged no-op, not a fault
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

// Off hides the HUD and stops it taking taps, then swaps the gameplay camera for the given one; ON
// reverses all of it. Both HUD fields matter: an invisible group that still blocks raycasts would
// swallow taps.
TEST_F(GameManagerPlayerTest, SpecialCamerasTakeOverTheScreenAndTheGameplayUi) {
  CanvasGroup& hud = Get<CanvasGroup>("UI/HUD");
  GameObject& special = Find("SpecialCamera");
  Gm().PlayerControlOff(&special);
  EXPECT_EQ(hud.alpha, 0);
  EXPECT_FALSE(hud.blocksRaycasts);
  EXPECT_FALSE(Active("PlayerCamera"));
  EXPECT_TRUE(special.activeSelf());
  Gm().PlayerControlON(&special);
  EXPECT_EQ(hud.alpha, 1);
  EXPECT_TRUE(hud.blocksRaycasts);
  EXPECT_TRUE(Active("PlayerCamera"));
  EXPECT_FALSE(special.activeSelf());
  // Passing the gameplay camera itself: the last step wins.
  Gm().PlayerControlOff(&Find("PlayerCamera"));
  // Off switches the gameplay camera off before it switches its argument on, so here the camera
  // ends up on. ON has the opposite result, because the argument goes off last. Swapping the two
  // steps would flip both results.
  EXPECT_TRUE(Active("PlayerCamera"));
  Gm().PlayerControlON(&Find("PlayerCamera"));
  EXPECT_FALSE(Active("PlayerCamera"));
}

// Two timers start together: the animator's flag falls after 0.25 s and the button returns after
// 1.5 s. The waits add up to that: 0.25 s to the flag, then another 1.25 s to the button.
TEST_F(GameManagerPlayerTest, AnAttackBlocksTheButtonForOneAndAHalfSeconds) {
  Gm().PlayerAttack();
  EXPECT_FALSE(AttackButton().interactable);
  EXPECT_TRUE(Anim().GetBool("Attack"));
  Run(0.25 - kStep);
  EXPECT_TRUE(Anim().GetBool("Attack"));
  Frame();
  EXPECT_FALSE(Anim().GetBool("Attack"));
  EXPECT_FALSE(AttackButton().interactable);
  Run(1.25 - kStep);
  EXPECT_FALSE(AttackButton().interactable);
  Frame();
  EXPECT_TRUE(AttackButton().interactable);
}

TEST_F(GameManagerPlayerTest, TheChosenDogAttacksAndABadSavedDogUsesDogZero) {
  // The list holds dogs 0 to 2. A saved 7 or -1 is outside it and falls back to dog 0, while 1 and
  // 2 are used as they are.
  const struct { int saved, dog; } cases[] = {{1, 1}, {2, 2}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    // The choice is changed while the level is already running, so this relies on DogAttack
    // reading the store at each call and not once at the start.
    PlayerPrefs::SetInt("CurrentDog", c.saved);
    Gm().DogAttack();
    EXPECT_FALSE(AttackButton().interactable);
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(Get<Animator>("Dogs/D" + std::to_string(d)).GetBool("Attack"), d == c.dog);
    // A dog's attack blocks the button for 0.25 s only, against 1.5 s for the player's own.
    // Running the time out also clears the flag and the button before the next case.
    Run(0.25 - kStep);
    EXPECT_FALSE(AttackButton().interactable);
    Frame();
    EXPECT_TRUE(AttackButton().interactable);
    EXPECT_FALSE(Get<Animator>("Dogs/D" + std::to_string(c.dog)).GetBool("Attack"));
  }
  EXPECT_TRUE(Debug::Contains("Dog index 7 is outside 0..2; using index 0"));
}

TEST_F(GameManagerPlayerTest, SittingInACarAndGettingOut) {
  // The address is checked first so that the later parent checks have a known start: the player
  // leaves "Players" for the car and ends with no parent at all.
  ASSERT_EQ(&Player(), &Find("Players/P0"));
  GameObject& car = Find("Car");
  NavigationMarker& carMarker = *car.GetComponent<NavigationMarker>();
  Gm().SitInVehicle(&Find("Car/Seat"));
  ExpectOnFoot(false);
  // The navigation marker changes hands: while the player sits, the car's is on and the player's
  // is off, and getting out swaps them back.
  EXPECT_TRUE(carMarker.enabled());
  EXPECT_EQ(Player().parent(), &car);
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(), {10.4f, 0.5f, 0.2f}));
  EXPECT_EQ(Anim().GetFloat("CarStatus"), 4);
  EXPECT_TRUE(Anim().GetBool("DriveCar"));
  EXPECT_EQ(Anim().GetCurrentStateName(4), "Drive Car");
  Run(0.5);  // seated: the body rides with the car
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(), {10.4f, 0.5f, 0.2f}));

  Gm().GetOutCar(&Find("Car/Exit"));
  ExpectOnFoot(true);
  EXPECT_FALSE(carMarker.enabled());
  EXPECT_EQ(Player().parent(), nullptr);  // out of the car and out of "Players" too
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(), {8.5f, 0, 0.2f}));
  EXPECT_TRUE(Vec3::Approximately(Forward(Player()), Forward(Find("Car/Exit"))));
  EXPECT_FALSE(Anim().GetBool("DriveCar"));
}

// "Marks" belongs to no vehicle, so the call throws. The checks after it hold only if SitInVehicle
// finds the vehicle before it touches the player; a later failure would leave the player half
// seated, with controls off and no car.
TEST_F(GameManagerPlayerTest, ASeatWithoutAVehicleChangesNothing) {
  EXPECT_THROW(Gm().SitInVehicle(&Find("Marks")), ScriptFault);
  ExpectOnFoot(true);
  EXPECT_EQ(Player().parent(), &Find("Players"));
  EXPECT_FALSE(Anim().GetBool("DriveCar"));
}

TEST_F(GameManagerPlayerTest, BikeRidingPoseUserControlsAndPlayerActivation) {
  Gm().SittingBikePosition();
  EXPECT_EQ(Anim().GetFloat("BikeStatus"), 1);
  EXPECT_TRUE(Anim().GetBool("DriveBike"));
  EXPECT_EQ(Anim().GetCurrentStateName(1), "Drive Bike");

  ThirdPersonUserInput& input = *Player().GetComponent<ThirdPersonUserInput>();
  Gm().PlayerUserControls(false);
  EXPECT_FALSE(input.enabled());
  Gm().PlayerUserControls(true);
  EXPECT_TRUE(input.enabled());

  Gm().playerActive(false);
  EXPECT_FALSE(Player().activeSelf());
  // The manager's reference still reaches the player while it is inactive, which is what lets the
  // same call bring it back.
  Gm().playerActive(true);
  EXPECT_TRUE(Player().activeSelf());
}

}  // namespace
}  // namespace cp
