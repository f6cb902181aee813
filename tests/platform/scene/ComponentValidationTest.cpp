// The components' own checks of their scene data, run by the scene loader on every built scene:
// one small fixture per component that holds everything its class needs, and one row per
// invariant that breaks exactly one thing in it and names the line the load must report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/soundHandler.h"
#include "mission/Cutscene.h"
#include "platform/scene/SceneLoader.h"
#include "support/GameFixture.h"

namespace cp::test {
namespace {

using Lines = std::vector<std::string>;

// The cutscene player with `timelines` timelines (one per cutscene id by default); the timeline
// moves "CutsceneCamera" and signals "Managers".
std::string CutscenePlayer(int timelines = kCutsceneCount) {
  std::string list;
  // The separator goes before each entry but the first, so any count gives valid JSON: 0 leaves an
  // empty list and 2 gives two names with one comma. The entries can all name one file because the
  // check compares their number with the 26 cutscene ids, not their names.
  for (int i = 0; i < timelines; ++i)
    list += std::string(i ? ", " : "") + "\"timelines/Level10StartingTimeLine.json\"";
  // Player is left out on purpose. In a level the GameManager hands the player over, and Cutscenes
  // puts the field in for a scene without one. A scene that takes in this text must itself hold
  // Hud with a CanvasGroup, CutsceneCamera and Managers, because the list and the timeline refer
  // to them by name.
  return R"({"type": "TimelineManager", "Fade": ["Hud"], "Custscens": [)" + list + "]}";
}

// Several scenes end with this object, so it has no comma after it and must come last in their
// lists. The cases also use the whole text as the fragment to replace when they take the music
// player away. The constants below join it in while they are being initialised, which goes in
// order of definition, so it has to stand above them.
const std::string kMusic = R"({"name": "Music", "components": [{"type": "soundHandler"}]})";

// The level manager with the managers it reaches, a complete player model and ten activities.
std::string Level(const std::string& moreObjects = "") {
  // Each object in moreObjects must be followed by a comma, because the music object is joined on
  // straight after it; an empty string gives the plain level. The counts meet the checks exactly:
  // ten tasks, ten activities and 26 timelines, so taking one away is already a breach. P0 carries
  // the four components that the GameManager asks of a player, and the cases remove them one at a
  // time.
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager", "Players": ["Players/P0"], "ObjectivePanel": "Objective",
     "LevelTasks": ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"],
     "PickUp": "sounds/coin.wav"},
    )" + CutscenePlayer() +
         R"(,
    {"type": "DialogueManager", "Dialogue": "Line"},
    {"type": "ActivityManager", "Activities": "Activities"},
    {"type": "SaveManager"}]},
  {"name": "Players", "children": [{"name": "P0", "components": [
    {"type": "Rigidbody"}, {"type": "VehicleEntryDriver"}, {"type": "NavigationMarker"},
    {"type": "ThirdPersonUserInput"}]}]},
  {"name": "Activities", "children": [
    {"name": "L1"}, {"name": "L2"}, {"name": "L3"}, {"name": "L4"}, {"name": "L5"},
    {"name": "L6"}, {"name": "L7"}, {"name": "L8"}, {"name": "L9"}, {"name": "L10"}]},
  {"name": "Objective", "components": [{"type": "Animator"}]},
  {"name": "Hud", "components": [{"type": "CanvasGroup"}]},
  {"name": "Line", "components": [{"type": "Text"}]},
  {"name": "CutsceneCamera"},
  )" + moreObjects +
         kMusic + "]}";
}

// A fragment for Level, not a scene, hence the comma at its end. It covers both ways a waypoint
// gets its button: Car has ModeCar on and names its own, while Foot leaves ModeCar off and relies
// on the one the GameManager lends. Foot therefore passes here, but is a breach in a scene that
// has no GameManager.
const std::string kWaypoints = R"(
  {"name": "Car", "components": [{"type": "WaitTrigger", "ModeCar": true, "actionbtn": "Action"}]},
  {"name": "Foot", "components": [{"type": "WaitTrigger"}]},
  {"name": "Action", "components": [{"type": "Image"}, {"type": "Button"}]},
  )";

// The cutscene player of a scene without a level manager: its player comes from the scene data.
std::string Cutscenes() {
  std::string player = CutscenePlayer();
  // Puts the field in front of Fade, which the text from CutscenePlayer must contain: if find came
  // back with npos, insert would throw std::out_of_range. The inserted text, with its comma and
  // blank, is also what a case removes again to get a player that nobody supplies.
  player.insert(player.find("\"Fade\""), R"("Player": "Officer", )");
  // There is no GameManager here, so the Player field is the one source of the player. That also
  // keeps the level manager's own checks out of the result: with the field removed, the expected
  // answer is a single line from the TimelineManager.
  return R"({"objects": [{"name": "Managers", "components": [)" + player + R"(]},
  {"name": "Officer"}, {"name": "CutsceneCamera"},
  {"name": "Hud", "components": [{"type": "CanvasGroup"}]}]})";
}

// Each list has just the length its check needs: three models a group, three marks for each of the
// Position lists, and two entries for each of the view lists. The lists share the marks A, B and
// C, since the checks count entries and do not ask for different ones. For the same reason a case
// that shortens a list has to quote its field name as well: the bare pair of Marks/A and Marks/B
// stands in both NewView and BaseBallBatView.
const std::string kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MainMenu",
    "GangsterCharacters": "Gangsters", "PoliceCharacters": "Police",
    "Position1": ["Marks/A", "Marks/B", "Marks/C"], "Position2": ["Marks/A", "Marks/B", "Marks/C"],
    "PositionStart": ["Marks/A", "Marks/B", "Marks/C"], "NewView": ["Marks/A", "Marks/B"],
    "BaseBallBatView": ["Marks/A", "Marks/B"], "MainMenuRandomChracter": ["Gangsters/G0"],
    "MainMenuCanvas": "Canvas"}]},
  {"name": "Gangsters", "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}]},
  {"name": "Police", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}]},
  {"name": "Marks", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
  {"name": "Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "worldCamera": "Camera"}]},
  )" + kMusic + "]}";

// A level button needs two children, the lock overlay first and the unlocked look second. The
// object named in levels holds the buttons as its children, so the check goes down two steps and
// names the button by its path, such as Levels/Level2. Breaking the second button shows that the
// check does not stop at the first.
const std::string kLevelSelection = R"({"objects": [
  {"name": "Selection", "components": [{"type": "LevelSelection", "levels": "Levels"}]},
  {"name": "Levels", "children": [
    {"name": "Level1", "children": [{"name": "Lock"}, {"name": "Open"}]},
    {"name": "Level2", "children": [{"name": "Lock"}, {"name": "Open"}]}]},
  )" + kMusic + "]}";

// Neither component has a field set, so both depend on the music player alone. Replacing that one
// object gives two lines, MenuManager before PlayersSelection, in the order in which the
// components stand on the object.
const std::string kMenuControllers = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MenuManager"}, {"type": "PlayersSelection"}]},
  )" + kMusic + "]}";

// Each shop keeps parallel lists: entry 1 is the second button, its price and, for weapons, its
// texture, so the lists must be equally long. ChIndex is 1, the last valid index for two buttons,
// and a case raises it to 2. Both shops use the same buttons, so B1 without its lock icon is
// reported twice, once by each shop. The price lists differ in their second number, which lets a
// case find one of them without touching the other.
const std::string kShops = R"({"objects": [
  {"name": "Shops", "components": [
    {"type": "MainMenuCharacterSelection", "CharactersPrices": [0, 1500],
     "CharacterButtons": ["Buttons/B0", "Buttons/B1"], "ChIndex": 1},
    {"type": "WeaponSelection", "CharactersPrices": [0, 200],
     "weaponButtons": ["Buttons/B0", "Buttons/B1"],
     "albedoTexture": ["textures/bat_wood.png", "textures/bat_camo.png"]}]},
  {"name": "Buttons", "children": [
    {"name": "B0", "children": [{"name": "Lock"}]}, {"name": "B1", "children": [{"name": "Lock"}]}]}]})";

// Each of the five fields of ChangeCameraViews is needed, and there is a case for leaving out or
// emptying each one. Marks/B is used twice, as the second view and as the CamerObject, so the list
// is broken by its full bracketed text and the single field by its name.
const std::string kViews = R"({"objects": [
  {"name": "Views", "components": [{"type": "ChangeCameraViews",
    "CameraViews": ["Marks/A", "Marks/B"], "movecamera": "Camera", "CameraChangeButton": "Next",
    "CameraUI": "Overlay", "CamerObject": "Marks/B"}]},
  {"name": "Marks", "children": [{"name": "A"}, {"name": "B"}]},
  {"name": "Camera", "components": [{"type": "Camera"}, {"type": "MoveCamera"}]},
  {"name": "Next", "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Overlay"}]})";

// Trails has no fields here: its check reads the children. Each step needs two of them, and each
// of the two needs a SpriteRenderer or an Image. One sprite of each kind stands here, so the
// unbroken scene shows that both are accepted.
const std::string kTrail = R"({"objects": [
  {"name": "Trail", "components": [{"type": "Trails"}], "children": [
    {"name": "Step1", "children": [
      {"name": "Left", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Right", "components": [{"type": "Image"}]}]}]}]})";

// Four checked components share this scene: the waypoint W1, the suspect, the attack zone and the
// dog's coat. W2 is there only to be pointed at, as the next target and as the AttackButton. A
// reference with # names an object and then one component on it, while Name is plain text that has
// to match the name of an object in the scene.
const std::string kRoute = R"({"objects": [
  {"name": "W1", "components": [{"type": "SuspectedPersonAirport",
    "AIModel": "Suspect#AICharacterControl", "target": "W2", "Name": "Suspect"}]},
  {"name": "W2"},
  {"name": "Suspect", "components": [{"type": "AICharacterControl"},
    {"type": "Animator"}, {"type": "NavMeshAgent"}, {"type": "SuspectedPersonCatchByDog"}]},
  {"name": "Zone", "components": [{"type": "DogInSuspectedPersonTrigger", "AttackButton": "W2"}]},
  {"name": "K9", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "DogCharacterTexture",
    "meshRender": "K9#SkinnedMeshRenderer", "albedoTexture": ["textures/dog_coat_brown.png"]}]}]})";

// Walker stands under Queue, so the unbroken scene shows that the lookup by name also finds
// objects below the top level. Name with a capital is the component's field and name the object's;
// the search in Break tells them apart, so a case can change the field and leave the object alone.
// A name nobody has and a passenger without an Animator give different messages.
const std::string kDeskZone = R"({"objects": [
  {"name": "Zone", "components": [{"type": "PassengerAnimationControls", "Name": "Walker"}]},
  {"name": "Queue", "children": [{"name": "Walker", "components": [{"type": "Animator"}]}]}]})";

// Plain has no Items component and does no harm as long as the bag does not list it. A case adds
// it behind the good item, and the expected line then names entry 1, counted from 0, together with
// its path.
const std::string kBag = R"({"objects": [
  {"name": "Bag", "components": [{"type": "BagInsideItems", "BagItems": ["Bag/Item"]}],
   "children": [{"name": "Item", "components": [{"type": "Items"}]}, {"name": "Plain"}]}]})";

// The wire effects, the wires and the cut buttons come in fours with the red wire last, and there
// are three hints. The groups have names of their own, so a fragment such as the one ending in
// Wires/3 is found once although the numbers repeat. Loose stands at the top level for the case of
// a hint without a group. CloseUp starts inactive, so the playing test at the end can tell that
// the bomb's first frame switched it on.
const std::string kBomb = R"({"objects": [
  {"name": "Bomb", "components": [{"type": "BombDiffuse",
     "Particles": ["Fx/0", "Fx/1", "Fx/2", "Fx/3"],
     "Buttons": ["Wires/0", "Wires/1", "Wires/2", "Wires/3"],
     "Help": ["Hints/0", "Hints/1", "Hints/2"],
     "UIButtons": ["Cuts/0", "Cuts/1", "Cuts/2", "Cuts/3"]}],
   "children": [{"name": "CloseUp", "active": false}]},
  {"name": "Fx", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"}]},
  {"name": "Wires", "children": [
    {"name": "0", "components": [{"type": "Animator"}]},
    {"name": "1", "components": [{"type": "Animator"}]},
    {"name": "2", "components": [{"type": "Animator"}]},
    {"name": "3", "components": [{"type": "Animator"}]}]},
  {"name": "Hints", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}]},
  {"name": "Cuts", "children": [
    {"name": "0", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "1", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "2", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "3", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Loose"}]})";

// The two sides must name each other. Only Outside sets door, and the unbroken scene still passes,
// so that field may be left out. A case removes the link from Outside to Inside, and the expected
// line names Outside, the side that lacks the link.
const std::string kDoor = R"({"objects": [
  {"name": "Inside", "components": [{"type": "NewDoorController", "newDoorController": "Outside"}]},
  {"name": "Outside", "components": [
    {"type": "NewDoorController", "door": "DoorOutside", "newDoorController": "Inside"}]}]})";

// One slot and one parent are enough to pass. Each list is emptied in a case of its own and gives
// one line; a later test leaves NewPosition out altogether and expects the same words as for an
// empty list.
const std::string kProp = R"({"objects": [
  {"name": "Prop", "components": [
    {"type": "MakeChildAObject", "NewPosition": ["Slot"], "Parent": ["Hand"]}]},
  {"name": "Slot"}, {"name": "Hand"}]})";

// Both expected values have to be filled in. One case removes the two fields together and gets two
// lines, so the check goes on after the first empty field.
const std::string kLogin = R"({"objects": [{"name": "Computer", "components": [
  {"type": "SingUpAndLogin", "expectedUserName": "officer", "expectedPassword": "1234"}]}]})";

// The walker plays its own steps: source points back at the object that carries the AudioSource.
// strideLength is not given here and the scene passes, so the default is more than 0; a case sets
// it to 0, which is already a breach.
const std::string kSteps =
    R"({"objects": [{"name": "Walker", "components": [{"type": "AudioSource"},
  {"type": "FootstepSounds", "source": "Walker",
   "clips": ["sounds/footstep_1.wav", "sounds/footstep_2.wav"]}]}]})";

// MusicMood sets no field, so its line names the component without a field after it. The music
// player is the only other object, and replacing it by a bare one is the whole of the case.
const std::string kMood =
    R"({"objects": [{"name": "Mood", "components": [{"type": "MusicMood"}]}, )" + kMusic + "]}";

// An amount may lie between 0 and 100000. The cases break the first entry (-50) and the last
// (2500000), which shows that the check covers the whole list and reports the index from 0 and the
// value. An empty list has its own message.
const std::string kMoney = R"({"objects": [{"name": "Money", "components": [
  {"type": "PickMoney", "Money": [50, 100, 150, 200, 250]}]}]})";

// Few objects do for many fields: the guard is its own spawn point and the money's, and Bar is
// both the health slider and the post's Canvas. The guard and its post are checked separately, so
// leaving out the slider gives a line for Guard and leaving out Model one for Post.
const std::string kGuard = R"({"objects": [
  {"name": "Guard", "components": [{"type": "GuardHealth", "GuardHealthSlider": "Bar",
    "Money": "Cash", "hitParticle": "Spark", "DeathParticle": "Puff", "SpawnPoint": "Guard",
    "MoneySpawnPoint": "Guard"}]},
  {"name": "Post", "components": [{"type": "AISecurityGuard", "NewTarget": "Post",
    "Model": "Guard", "Canvas": "Bar"}]},
  {"name": "Bar", "components": [{"type": "Slider"}]},
  {"name": "Cash"}, {"name": "Spark"}, {"name": "Puff"}]})";

// The mini-games: the wash, the plants, the hair dye and one nail picture, with everything they
// reach.
const std::string kChores = R"({"objects": [
  {"name": "Bar", "components": [{"type": "Slider"}]},
  {"name": "Hold", "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Water", "components": [{"type": "ParticleSystem"}]},
  {"name": "Cams", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
  {"name": "Wash", "components": [{"type": "FaceAndHandWash", "Animation": ["W", "W", "W"],
    "Dialogue": ["a", "b"], "ActionBtn": "Hold", "WashSlider": "Bar",
    "WaterParticle": ["Water", "Water", "Water"]}]},
  {"name": "Plants", "components": [{"type": "PlantWatering", "Dialogue": ["a", "b"],
    "ActionBtn": "Hold", "Slider": "Bar", "WaterParticle": "Water",
    "Cameras": ["Cams/A", "Cams/B", "Cams/C"], "Triggers": ["Cams/A", "Cams/B"],
    "Trails": ["Cams/A", "Cams/B"]}]},
  {"name": "Hair", "components": [{"type": "MeshRenderer", "mesh": "box"}]},
  {"name": "Model", "components": [{"type": "SkinnedMeshRenderer", "mesh": "box"}]},
  {"name": "Dye", "components": [{"type": "SelectHairColor", "Hair": "Hair", "BowlColor": "Hair",
    "Help": "Bar", "TimeLineModel": "Model", "BrushBtn": "Hold",
    "HairMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"],
    "BowlColorMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"],
    "TimeLineModelHairColorMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}]},
  {"name": "Nail", "components": [{"type": "Image"}, {"type": "BoxCollider2D"},
    {"type": "TimelineController"}, {"type": "NailDragDrop", "slot": "Bar", "canvas": "Canvas",
     "StartParticle": "Water", "HeartParticle": "Water", "Nail": "Bar", "TimeLine": "Bar",
     "help": "Bar"}]}]})";

// The tattoo studio: two body parts of three designs, the customer and the machine.
const std::string kStudio = R"({"objects": [
  {"name": "Cam", "components": [{"type": "MoveCamera"}]},
  {"name": "V0"}, {"name": "V1"}, {"name": "V2"},
  {"name": "Customer", "components": [{"type": "Animator"}]},
  {"name": "Ink", "components": [{"type": "ParticleSystem"}]},
  {"name": "Designs0", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
  {"name": "Designs1", "children": [{"name": "D"}, {"name": "E"}, {"name": "F"}]},
  {"name": "Obj"}, {"name": "Hint"},
  {"name": "Bar", "components": [{"type": "Slider"}]},
  {"name": "Label", "components": [{"type": "Text"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}]},
  {"name": "Studio", "components": [
    {"type": "TattooController", "TattooControllerGUI": "Obj", "SelectTatooButton": "Obj",
     "CameraViewer": "Cam", "TMC": "Studio", "Camera": "Cam", "PlayerDummy": "Customer",
     "bodyParts": ["tattoo/Chest.json", "tattoo/UpperBack.json"],
     "BodyPartsTransforms": ["Designs0", "Designs1"], "Views": ["V0", "V1"],
     "BodyPartsButtons": "Obj", "TattooButton": "Obj", "BackBtn": "Obj",
     "BodyPartsUIParent": "Obj", "BodyPartsTattoosParent": "Obj", "Tattoos": "Obj",
     "TatooSlider": "Bar", "Progress": "Label", "TatooMakeParticle": ["Ink", "Ink"],
     "Help": ["Hint", "Hint"]},
    {"type": "TatooMakingCotrols", "CustomerPositions": ["V0", "V1", "V2"],
     "Animations": ["Idle", "Idle", "Idle"], "CameraViews": ["V0", "V1", "V2"],
     "Customer": "Customer", "TatooCollider": ["Obj", "Obj"]}]},
  {"name": "Machine", "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "CanvasGroup"}, {"type": "BoxCollider2D"}, {"type": "Animator"},
    {"type": "AudioSource"}, {"type": "DragDrop", "slot": "Obj", "canvas": "Canvas",
     "Help": "Hint"}]}]})";

// `scene` with its one occurrence of `from` replaced by `to`.
// A car of the vehicle controller with its on-screen controls.
const std::string kCar = R"({"objects": [
  {"name": "Car", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
    {"type": "RaycastVehicle", "axleFront": 1.3}, {"type": "CarController"}]},
  {"name": "Controls", "components": [{"type": "DrivingControls", "SteerLeft": "Pedals/L#Button",
    "SteerRight": "Pedals/R#Button", "Accelerate": "Pedals/G#Button", "Brake": "Pedals/B#Button"}]},
  {"name": "Pedals", "children": [
    {"name": "L", "components": [{"type": "Button"}]}, {"name": "R", "components": [{"type": "Button"}]},
    {"name": "G", "components": [{"type": "Button"}]}, {"name": "B", "components": [{"type": "Button"}]}]}]})";

// The chase: the arrest countdown beside its panel, the radar, a lane, an AI driver, a traffic
// car's parts, its boarding waypoint with the game control, and the hijackers' zone.
const std::string kChase = R"({"objects": [
  {"name": "Managers", "components": [{"type": "TrafficGameControl"}]},
  {"name": "Hud", "components": [{"type": "RectTransform"}], "children": [
    {"name": "Panel", "children": [{"name": "Time", "components": [{"type": "Text"}]}]},
    {"name": "Radar", "components": [{"type": "RectTransform"}, {"type": "NavigationDisplay",
      "targets": ["Taxi"], "dots": ["Hud/Radar/Dot#RectTransform"]}],
     "children": [{"name": "Dot", "components": [{"type": "RectTransform"}]}]},
    {"name": "Warning"}]},
  {"name": "Clock", "components": [{"type": "GangsterArrestTimer", "timerText": "Hud/Panel/Time#Text",
    "TimerPanel": "Hud/Panel", "GangsterArrestTime": 30}]},
  {"name": "Lane", "components": [{"type": "TrafficLane"}], "children": [{"name": "A"}, {"name": "B"}]},
  {"name": "Taxi", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "RaycastVehicle"},
    {"type": "CarController"}, {"type": "TrafficAIDriver", "lane": "Lane#TrafficLane"},
    {"type": "VehicleParts", "Door": "Taxi/Door", "DoorHandle": "Taxi/Handle", "SeatPoint": "Taxi/Seat"}],
   "children": [{"name": "Door"}, {"name": "Handle"}, {"name": "Seat"}]},
  {"name": "Stop", "components": [{"type": "SitInVehicle", "actionbtn": "Stop/Button#Button", "ModeCar": true,
    "Car": "Taxi"}], "children": [{"name": "Button", "components": [{"type": "Button"}]}]},
  {"name": "Hijackers", "components": [{"type": "InRangeOfHijackers", "InRangePanel": "Hud/Warning"}]}]})";

// Builds the broken scene of a case. The scene is taken by value, so the shared constants stay
// whole for the next case. The result can go straight into another Break, as for the arrest
// countdown: the first call takes Clock out of the top level, and the second puts it back under
// Panel.
std::string Break(std::string scene, const std::string& from, const std::string& to) {
  const size_t at = scene.find(from);
  // The text must occur exactly once. With none, the case would test the unbroken scene; with
  // several, it would not be clear which one was meant. The second search starts one character
  // after the first match, so overlapping matches count too. If the first search fails, the second
  // is not run.
  if (at == std::string::npos || scene.find(from, at + 1) != std::string::npos) {
    // The cases are built before the loop sets its trace, so the message quotes the fragment to
    // show which case is meant. The scene goes back unchanged, and the case then fails its
    // comparison as well, since no breach is reported.
    ADD_FAILURE() << "the fixture does not hold \"" << from << "\" exactly once";
    return scene;
  }
  return scene.replace(at, from.size(), to);
}

// Runs scenes through the loader without playing them. The tests need only an engine and a text:
// Breaches loads the text and returns what the components complained about, so a test comes down
// to comparing lines. Only the last test writes scene files and runs frames.
class ComponentValidationTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Breaches passes engine_ to the loader, so an engine has to be running before the first scene
    // text is loaded.
    StartEmpty();
  }
  // The breaches the components' checks report on `scene`, which must otherwise load.
  Lines Breaches(const std::string& scene) {
    // The loader reports on two channels. errors is for a scene that cannot be built properly,
    // such as broken JSON, and breaches for a scene that can be built although a component finds
    // its data wanting.
    std::vector<std::string> errors, breaches;
    // The scene comes from memory; the name and the path are labels. The path opens every reported
    // line, which is why the expected lines begin with scenes/Test.json. The built scene is only
    // compared with null and not kept.
    const bool built = SceneLoader::LoadText(*engine_, "Test", "scenes/Test.json", scene, errors,
                                             &breaches) != nullptr;
    // Neither check is fatal, so the caller still gets the lines and its comparison shows them
    // beside these failures.
    EXPECT_TRUE(built);
    // Guards the fixtures themselves: if a replacement leaves a stray comma or a reference to an
    // object that is gone, the load error shows up here and is not mistaken for a breach.
    EXPECT_EQ(errors, Lines{});
    return breaches;
  }
};

// The basis of the test after it. A case there proves something only if its line comes from the
// one thing it broke, and that holds only while the whole scene reports nothing. A new fixture
// belongs in this list before cases are made from it.
TEST_F(ComponentValidationTest, TheWholeFixturesHaveNoBreaches) {
  const struct {
    const char* name;
    std::string scene;
  } fixtures[] = {
      {"level", Level()},
      {"level with waypoints", Level(kWaypoints)},
      {"cutscenes", Cutscenes()},
      {"main menu", kMenu},
      {"level selection", kLevelSelection},
      {"menu controllers", kMenuControllers},
      {"shops", kShops},
      {"camera views", kViews},
      {"trail", kTrail},
      {"desk zone", kDeskZone},
      {"suspect route", kRoute},
      {"bag", kBag},
      {"bomb", kBomb},
      {"door", kDoor},
      {"prop", kProp},
      {"login", kLogin},
      {"footsteps", kSteps},
      {"music mood", kMood},
      {"car", kCar},
      {"chase", kChase},
      {"money", kMoney},
      {"guard", kGuard},
      {"mini-games", kChores},
      {"tattoo studio", kStudio},
  };
  // Each scene is loaded into the same engine in turn. The trace adds the fixture's name to a
  // failure, which would otherwise show only the unexpected lines.
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Breaches(f.scene), Lines{});
  }
}

// Each case changes a whole fixture in one respect and gives the exact lines expected. A line is
// made of the file, the object's path, the component with the field if one is to blame, and the
// reason. So Break on the level with its tenth activity removed must give: scenes/Test.json,
// Managers, ActivityManager.Activities, has 9 children, 10 are needed. The wording is compared to
// the letter, singular and plural included, so a changed message needs its case changed too.
TEST_F(ComponentValidationTest, EachBrokenInvariantIsOneLineNamingFileObjectComponentAndField) {
  // Copies of the scenes that many cases start from. Level is a function, so calling it once here
  // saves putting the same text together for every case.
  const std::string level = Level(), menu = kMenu, shops = kShops, bomb = kBomb;
  // Keeps the object and drops the component. The object list stays valid JSON, and the one thing
  // that changes is that no soundHandler can be found.
  const std::string noMusic = R"({"name": "Music"})";
  // Takes the place of a manager in a component list. Items gives no line of its own, and swapping
  // one entry for another leaves the commas right, so a case can take out a manager wherever it
  // stands.
  const std::string inert = R"({"type": "Items"})";
  // To add a case, pick a fragment that occurs once in its fixture and write down the lines in the
  // order in which they are reported. If the fragment stands in a list, the comma on one side has
  // to go with it, as in the cases that remove a last entry.
  const struct Case {
    const char* name;
    // Holds the finished text, already broken. The Break calls run while the array is being
    // filled, so a fragment that is not found fails before the first case is checked.
    std::string scene;
    // A list, because one change can upset several checks: a car without a Rigidbody gets a line
    // from RaycastVehicle and one from CarController. The reverse matters as much: emptying
    // CharacterButtons gives just the line about the empty list, with none about the two prices or
    // about ChIndex, which no longer fit it.
    Lines lines;
  } cases[] = {
      // ---- The level manager and the managers it reaches
      {"no cutscene player",
       Break(level, CutscenePlayer(), inert),
       {"scenes/Test.json: Managers: GameManager: no TimelineManager in the scene to hand the "
        "player to at creation"}},
      {"no activity sequence",
       Break(level, R"({"type": "ActivityManager", "Activities": "Activities"})", inert),
       {"scenes/Test.json: Managers: GameManager: no ActivityManager in the scene to switch the "
        "level on"}},
      {"no save manager",
       Break(level, R"({"type": "SaveManager"})", inert),
       {"scenes/Test.json: Managers: GameManager: no SaveManager in the scene for the activity "
        "sequence"}},
      {"no dialogue manager",
       Break(level, R"({"type": "DialogueManager", "Dialogue": "Line"})", inert),
       {"scenes/Test.json: Managers: GameManager.LevelTasks: no DialogueManager in the scene to "
        "leave the task text in"}},
      {"no music player for the level",
       Break(level, kMusic, noMusic),
       {"scenes/Test.json: Managers: GameManager.AudioButton: no soundHandler (the music player) "
        "in the scene or kept from an earlier one"}},
      {"no player models",
       Break(level, R"("Players": ["Players/P0"])", R"("Players": [])"),
       {"scenes/Test.json: Managers: GameManager.Players: the list is empty"}},
      {"a player model left out",
       Break(level, R"("Players": ["Players/P0"])", R"("Players": [null])"),
       {"scenes/Test.json: Managers: GameManager.Players: entry 0 is not set"}},
      {"a player without a body",
       Break(level, R"({"type": "Rigidbody"}, )", ""),
       {"scenes/Test.json: Managers: GameManager.Players: \"Players/P0\" has no Rigidbody"}},
      {"a player without an entry driver",
       Break(level, R"({"type": "VehicleEntryDriver"}, )", ""),
       {"scenes/Test.json: Managers: GameManager.Players: \"Players/P0\" has no "
        "VehicleEntryDriver"}},
      {"a player without a marker",
       Break(level, R"({"type": "NavigationMarker"},)", ""),
       {"scenes/Test.json: Managers: GameManager.Players: \"Players/P0\" has no "
        "NavigationMarker"}},
      {"a player without input",
       Break(level, R"({"type": "NavigationMarker"},
    {"type": "ThirdPersonUserInput"})",
             R"({"type": "NavigationMarker"})"),
       {"scenes/Test.json: Managers: GameManager.Players: \"Players/P0\" has no "
        "ThirdPersonUserInput"}},
      {"tasks for three levels",
       Break(level, R"(["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"])", R"(["1", "2", "3"])"),
       {"scenes/Test.json: Managers: GameManager.LevelTasks: has 3 entries; 10 are needed (one "
        "task per level)"}},
      {"no objective panel",
       Break(level, R"(, "ObjectivePanel": "Objective")", ""),
       {"scenes/Test.json: Managers: GameManager.ObjectivePanel: is not set"}},
      {"an objective panel that cannot open",
       Break(level, R"({"name": "Objective", "components": [{"type": "Animator"}]})",
             R"({"name": "Objective"})"),
       {"scenes/Test.json: Managers: GameManager.ObjectivePanel: \"Objective\" has no "
        "Animator"}},
      {"no pick-up sound",
       Break(level, R"(,
     "PickUp": "sounds/coin.wav")",
             ""),
       {"scenes/Test.json: Managers: GameManager.PickUp: is not set"}},
      {"a cutscene list shorter than the ids",
       Break(level, CutscenePlayer(), CutscenePlayer(2)),
       {"scenes/Test.json: Managers: TimelineManager.Custscens: has 2 entries; 26 are needed "
        "(one timeline per cutscene id)"}},
      {"no cutscenes",
       Break(level, CutscenePlayer(), CutscenePlayer(0)),
       {"scenes/Test.json: Managers: TimelineManager.Custscens: the list is empty; 26 are "
        "needed (one timeline per cutscene id)"}},
      {"no UI group to hide",
       Break(level, R"("Fade": ["Hud"])", R"("Fade": [])"),
       {"scenes/Test.json: Managers: TimelineManager.Fade: the list is empty"}},
      {"no player and no level manager",
       Break(Cutscenes(), R"("Player": "Officer", )", ""),
       {"scenes/Test.json: Managers: TimelineManager.Player: is not set, and no GameManager in "
        "the scene hands the player over"}},
      {"an activity missing",
       Break(level, R"(, {"name": "L10"})", ""),
       {"scenes/Test.json: Managers: ActivityManager.Activities: \"Activities\" has 9 children; "
        "10 are needed (one activity per level)"}},
      {"no activity holder",
       Break(level, R"({"type": "ActivityManager", "Activities": "Activities"})",
             R"({"type": "ActivityManager"})"),
       {"scenes/Test.json: Managers: ActivityManager.Activities: is not set"}},
      {"no dialogue label",
       Break(level, R"({"type": "DialogueManager", "Dialogue": "Line"})",
             R"({"type": "DialogueManager"})"),
       {"scenes/Test.json: Managers: DialogueManager.Dialogue: is not set"}},
      // ---- Waypoints
      {"a car waypoint without its button",
       Break(Level(kWaypoints), R"("ModeCar": true, "actionbtn": "Action")", R"("ModeCar": true)"),
       {"scenes/Test.json: Car: WaitTrigger.actionbtn: is not set"}},
      {"a waypoint without a level manager",
       R"({"objects": [{"name": "Foot", "components": [{"type": "WaitTrigger"}]}]})",
       {"scenes/Test.json: Foot: WaitTrigger.actionbtn: ModeCar is off, and no GameManager in the "
        "scene lends its button"}},
      // ---- The main menu
      {"no music player for the main menu",
       Break(menu, kMusic, noMusic),
       {"scenes/Test.json: Menu: MainMenu.AudioButton: no soundHandler (the music player) in the "
        "scene or kept from an earlier one"}},
      {"a group of two models",
       Break(menu, R"(, {"name": "G2"})", ""),
       {"scenes/Test.json: Menu: MainMenu.GangsterCharacters: \"Gangsters\" has 2 children; 3 "
        "are needed (models 0 to 2)"}},
      {"no police group",
       Break(menu, R"(, "PoliceCharacters": "Police")", ""),
       {"scenes/Test.json: Menu: MainMenu.PoliceCharacters: is not set"}},
      {"two waiting marks",
       Break(menu, R"("Position1": ["Marks/A", "Marks/B", "Marks/C"])",
             R"("Position1": ["Marks/A", "Marks/B"])"),
       {"scenes/Test.json: Menu: MainMenu.Position1: has 2 entries; 3 are needed (a waiting mark "
        "per model)"}},
      {"two front marks",
       Break(menu, R"("Position2": ["Marks/A", "Marks/B", "Marks/C"])",
             R"("Position2": ["Marks/A", "Marks/B"])"),
       {"scenes/Test.json: Menu: MainMenu.Position2: has 2 entries; 3 are needed (a front mark "
        "per model)"}},
      {"two start marks",
       Break(menu, R"("PositionStart": ["Marks/A", "Marks/B", "Marks/C"])",
             R"("PositionStart": ["Marks/A", "Marks/B"])"),
       {"scenes/Test.json: Menu: MainMenu.PositionStart: has 2 entries; 3 are needed (a start "
        "mark per model)"}},
      {"one view",
       Break(menu, R"("NewView": ["Marks/A", "Marks/B"])", R"("NewView": ["Marks/A"])"),
       {"scenes/Test.json: Menu: MainMenu.NewView: has 1 entry; 2 are needed (the away and the "
        "main-panel view)"}},
      {"one bat mark",
       Break(menu, R"("BaseBallBatView": ["Marks/A", "Marks/B"])",
             R"("BaseBallBatView": ["Marks/A"])"),
       {"scenes/Test.json: Menu: MainMenu.BaseBallBatView: has 1 entry; 2 are needed (the rest "
        "and leaving marks)"}},
      {"no model to show",
       Break(menu, R"("MainMenuRandomChracter": ["Gangsters/G0"])",
             R"("MainMenuRandomChracter": [])"),
       {"scenes/Test.json: Menu: MainMenu.MainMenuRandomChracter: the list is empty"}},
      {"a canvas without its camera",
       Break(menu, R"({"type": "Canvas", "worldCamera": "Camera"})", R"({"type": "Canvas"})"),
       {"scenes/Test.json: Menu: MainMenu.MainMenuCanvas: \"Canvas\" has no world camera"}},
      // ---- Level selection and the menu controllers
      {"a level button without its unlocked look",
       Break(kLevelSelection,
             R"({"name": "Level2", "children": [{"name": "Lock"}, {"name": "Open"}]})",
             R"({"name": "Level2", "children": [{"name": "Lock"}]})"),
       {"scenes/Test.json: Selection: LevelSelection.levels: \"Levels/Level2\" has 1 child; 2 are "
        "needed (the lock overlay and the unlocked look)"}},
      {"no music player for level selection",
       Break(kLevelSelection, kMusic, noMusic),
       {"scenes/Test.json: Selection: LevelSelection.AudioButton: no soundHandler (the music "
        "player) in the scene or kept from an earlier one"}},
      {"no music player for the menu controllers",
       Break(kMenuControllers, kMusic, noMusic),
       {"scenes/Test.json: Menu: MenuManager.AudioButton: no soundHandler (the music player) in "
        "the scene or kept from an earlier one",
        "scenes/Test.json: Menu: PlayersSelection.AudioButton: no soundHandler (the music player) "
        "in the scene or kept from an earlier one"}},
      // ---- The shops
      {"a character without a price",
       Break(shops, R"("CharactersPrices": [0, 1500])", R"("CharactersPrices": [0])"),
       {"scenes/Test.json: Shops: MainMenuCharacterSelection.CharactersPrices: has 1 entry and "
        "CharacterButtons has 2; they are indexed alike"}},
      {"a character looked at past the buttons",
       Break(shops, R"("ChIndex": 1)", R"("ChIndex": 2)"),
       {"scenes/Test.json: Shops: MainMenuCharacterSelection.ChIndex: 2 is outside the 2 items"}},
      {"no character buttons",
       Break(shops, R"("CharacterButtons": ["Buttons/B0", "Buttons/B1"])",
             R"("CharacterButtons": [])"),
       {"scenes/Test.json: Shops: MainMenuCharacterSelection.CharacterButtons: the list is "
        "empty"}},
      {"a button without its lock icon",
       Break(shops, R"({"name": "B1", "children": [{"name": "Lock"}]})", R"({"name": "B1"})"),
       {"scenes/Test.json: Shops: MainMenuCharacterSelection.CharacterButtons: \"Buttons/B1\" has "
        "0 children; 1 is needed (the lock icon)",
        "scenes/Test.json: Shops: WeaponSelection.weaponButtons: \"Buttons/B1\" has 0 children; 1 "
        "is needed (the lock icon)"}},
      {"a weapon without a price",
       Break(shops, R"("CharactersPrices": [0, 200])", R"("CharactersPrices": [0])"),
       {"scenes/Test.json: Shops: WeaponSelection.CharactersPrices: has 1 entry and "
        "weaponButtons has 2; they are indexed alike"}},
      {"a weapon without a look",
       Break(shops, R"(["textures/bat_wood.png", "textures/bat_camo.png"])",
             R"(["textures/bat_wood.png"])"),
       {"scenes/Test.json: Shops: WeaponSelection.albedoTexture: has 1 entry and weaponButtons "
        "has 2; they are indexed alike"}},
      // ---- Desk, camera views and trails
      {"no camera views",
       Break(kViews, R"(["Marks/A", "Marks/B"])", "[]"),
       {"scenes/Test.json: Views: ChangeCameraViews.CameraViews: the list is empty"}},
      {"no camera glide",
       Break(kViews, R"("movecamera": "Camera", )", ""),
       {"scenes/Test.json: Views: ChangeCameraViews.movecamera: is not set"}},
      {"no view button",
       Break(kViews, R"("CameraChangeButton": "Next",)", ""),
       {"scenes/Test.json: Views: ChangeCameraViews.CameraChangeButton: is not set"}},
      {"no overlay",
       Break(kViews, R"("CameraUI": "Overlay", )", ""),
       {"scenes/Test.json: Views: ChangeCameraViews.CameraUI: is not set"}},
      {"no overlay object",
       Break(kViews, R"(, "CamerObject": "Marks/B")", ""),
       {"scenes/Test.json: Views: ChangeCameraViews.CamerObject: is not set"}},
      {"a trail step with one sprite",
       Break(kTrail, R"(,
      {"name": "Right", "components": [{"type": "Image"}]})",
             ""),
       {"scenes/Test.json: Trail: Trails: \"Trail/Step1\" has 1 child; 2 are needed (its two "
        "sprites)"}},
      {"a trail sprite without a picture",
       Break(kTrail, R"({"name": "Right", "components": [{"type": "Image"}]})",
             R"({"name": "Right"})"),
       {"scenes/Test.json: Trail: Trails: \"Trail/Step1/Right\" has no SpriteRenderer or Image"}},
      {"a desk zone for nobody",
       Break(kDeskZone, R"("Name": "Walker")", R"("Name": "Nobody")"),
       {"scenes/Test.json: Zone: PassengerAnimationControls.Name: no object in the scene is "
        "named \"Nobody\""}},
      {"a passenger who cannot stop",
       Break(kDeskZone, R"({"name": "Walker", "components": [{"type": "Animator"}]})",
             R"({"name": "Walker"})"),
       {"scenes/Test.json: Zone: PassengerAnimationControls.Name: no object named \"Walker\" has "
        "an Animator"}},
      {"a route for nobody",
       Break(kRoute, R"("Name": "Suspect")", R"("Name": "Nobody")"),
       {"scenes/Test.json: W1: SuspectedPersonAirport.Name: no object in the scene is named "
        "\"Nobody\""}},
      {"a waypoint leading nowhere",
       Break(kRoute, R"("target": "W2", )", ""),
       {"scenes/Test.json: W1: SuspectedPersonAirport.target: is not set"}},
      {"a suspect who cannot stop",
       Break(kRoute, R"({"type": "NavMeshAgent"}, )", ""),
       {"scenes/Test.json: Suspect: SuspectedPersonCatchByDog.NavMeshAgent: \"Suspect\" has no "
        "NavMeshAgent"}},
      {"an attack zone without its button",
       Break(kRoute, R"(, "AttackButton": "W2")", ""),
       {"scenes/Test.json: Zone: DogInSuspectedPersonTrigger.AttackButton: is not set"}},
      {"a dog model with no coat",
       Break(kRoute, R"(["textures/dog_coat_brown.png"])", "[]"),
       {"scenes/Test.json: K9: DogCharacterTexture.albedoTexture: the list is empty"}},
      // ---- Bags and the bomb
      {"an empty bag",
       Break(kBag, R"(["Bag/Item"])", "[]"),
       {"scenes/Test.json: Bag: BagInsideItems.BagItems: the list is empty: a bag needs at least "
        "one item"}},
      {"an unmarked item",
       Break(kBag, R"(["Bag/Item"])", R"(["Bag/Item", "Bag/Plain"])"),
       {"scenes/Test.json: Bag: BagInsideItems.BagItems: entry 1 (\"Bag/Plain\") has no Items"}},
      {"a bomb without its close-up",
       Break(bomb, R"(,
   "children": [{"name": "CloseUp", "active": false}])",
             ""),
       {"scenes/Test.json: Bomb: BombDiffuse: \"Bomb\" has 0 children; 1 is needed (the bomb "
        "close-up)"}},
      {"two hints",
       Break(bomb, R"(["Hints/0", "Hints/1", "Hints/2"])", R"(["Hints/0", "Hints/1"])"),
       {"scenes/Test.json: Bomb: BombDiffuse.Help: has 2 entries; 3 are needed (the blue, yellow "
        "and green hints)"}},
      {"hints without a group",
       Break(bomb, R"(["Hints/0", )", R"(["Loose", )"),
       {"scenes/Test.json: Bomb: BombDiffuse.Help: \"Loose\" is not under a hint group"}},
      {"three wire effects",
       Break(bomb, R"(, "Fx/3"])", "]"),
       {"scenes/Test.json: Bomb: BombDiffuse.Particles: has 3 entries; 4 are needed (one per "
        "wire, red last)"}},
      {"a bomb without its red wire",
       Break(bomb, R"(, "Wires/3"])", "]"),
       {"scenes/Test.json: Bomb: BombDiffuse.Buttons: has 3 entries; 4 are needed (one per wire, "
        "red last)"}},
      {"a wire that cannot animate",
       Break(bomb, R"({"name": "3", "components": [{"type": "Animator"}]})", R"({"name": "3"})"),
       {"scenes/Test.json: Bomb: BombDiffuse.Buttons: \"Wires/3\" has no Animator"}},
      {"three cut buttons",
       Break(bomb, R"(, "Cuts/3"])", "]"),
       {"scenes/Test.json: Bomb: BombDiffuse.UIButtons: has 3 entries; 4 are needed (one per "
        "wire, red last)"}},
      // ---- Doors, props and the login
      {"a door side without the other",
       Break(kDoor, R"(, "newDoorController": "Inside")", ""),
       {"scenes/Test.json: Outside: NewDoorController.newDoorController: is not set"}},
      {"a prop without slots",
       Break(kProp, R"(["Slot"])", "[]"),
       {"scenes/Test.json: Prop: MakeChildAObject.NewPosition: the list is empty"}},
      {"a prop without parents",
       Break(kProp, R"(["Hand"])", "[]"),
       {"scenes/Test.json: Prop: MakeChildAObject.Parent: the list is empty"}},
      {"a login without its pair",
       Break(kLogin, R"(, "expectedUserName": "officer", "expectedPassword": "1234")", ""),
       {"scenes/Test.json: Computer: SingUpAndLogin.expectedUserName: is empty",
        "scenes/Test.json: Computer: SingUpAndLogin.expectedPassword: is empty"}},
      // ---- Footsteps
      {"footsteps with nothing to play them",
       Break(kSteps, R"("source": "Walker",)", ""),
       {"scenes/Test.json: Walker: FootstepSounds.source: is not set"}},
      {"footsteps without sounds",
       Break(kSteps, R"(["sounds/footstep_1.wav", "sounds/footstep_2.wav"])", "[]"),
       {"scenes/Test.json: Walker: FootstepSounds.clips: the list is empty"}},
      {"a music mood without a music player",
       Break(kMood, kMusic, R"({"name": "Music"})"),
       {"scenes/Test.json: Mood: MusicMood: no soundHandler (the music player) in the scene or "
        "kept from an earlier one"}},
      {"a stride of no length",
       Break(kSteps, R"("source": "Walker",)", R"("source": "Walker", "strideLength": 0,)"),
       {"scenes/Test.json: Walker: FootstepSounds.strideLength: must be more than 0"}},
      {"a car without a body",
       Break(kCar, R"({"type": "BoxCollider"}, {"type": "Rigidbody"},)",
             R"({"type": "BoxCollider"},)"),
       {"scenes/Test.json: Car: RaycastVehicle: \"Car\" has no Rigidbody",
        "scenes/Test.json: Car: CarController: \"Car\" has no Rigidbody"}},
      {"a car without wheels",
       Break(kCar, R"({"type": "RaycastVehicle", "axleFront": 1.3}, )", ""),
       {"scenes/Test.json: Car: CarController: \"Car\" has no RaycastVehicle"}},
      {"front wheels behind the rear ones",
       Break(kCar, R"("axleFront": 1.3)", R"("axleFront": -2)"),
       {"scenes/Test.json: Car: RaycastVehicle.axleFront: must lie ahead of axleRear"}},
      {"the arrest countdown under its own panel",
       Break(
           Break(
               kChase,
               R"({"name": "Clock", "components": [{"type": "GangsterArrestTimer", "timerText": "Hud/Panel/Time#Text",
    "TimerPanel": "Hud/Panel", "GangsterArrestTime": 30}]},)",
               ""),
           R"({"name": "Panel", "children": [)",
           R"({"name": "Panel", "children": [{"name": "Clock", "components": [{"type": "GangsterArrestTimer",
             "timerText": "Hud/Panel/Time#Text", "TimerPanel": "Hud/Panel", "GangsterArrestTime": 30}]}, )"),
       {"scenes/Test.json: Hud/Panel/Clock: GangsterArrestTimer.TimerPanel: the timer sits on or "
        "under its "
        "own panel"}},
      {"a lane of one point",
       Break(kChase, R"([{"name": "A"}, {"name": "B"}])", R"([{"name": "A"}])"),
       {"scenes/Test.json: Lane: TrafficLane: \"Lane\" has 1 child; 2 are needed (points to drive "
        "through)"}},
      {"an AI driver without a lane",
       Break(kChase, R"({"type": "TrafficAIDriver", "lane": "Lane#TrafficLane"})",
             R"({"type": "TrafficAIDriver"})"),
       {"scenes/Test.json: Taxi: TrafficAIDriver.lane: is not set"}},
      {"a car without a seat",
       Break(kChase, R"(, "SeatPoint": "Taxi/Seat")", ""),
       {"scenes/Test.json: Taxi: VehicleParts.SeatPoint: is not set"}},
      {"a boarding waypoint with nothing to board through",
       Break(kChase, R"({"type": "TrafficGameControl"})", R"({"type": "Items"})"),
       {"scenes/Test.json: Stop: SitInVehicle: no TrafficGameControl in the scene to board "
        "through"}},
      {"a radar with a dot missing",
       Break(kChase, R"("dots": ["Hud/Radar/Dot#RectTransform"])", R"("dots": [])"),
       {"scenes/Test.json: Hud/Radar: NavigationDisplay.dots: has 0 entries and targets has 1; "
        "they are indexed alike"}},
      {"a hijackers' street without its warning",
       Break(kChase, R"(, "InRangePanel": "Hud/Warning")", ""),
       {"scenes/Test.json: Hijackers: InRangeOfHijackers.InRangePanel: is not set"}},
      {"driving controls without a brake",
       Break(kCar, R"(, "Brake": "Pedals/B#Button")", ""),
       {"scenes/Test.json: Controls: DrivingControls.Brake: is not set"}},
      // ---- Fights and the bank
      {"money worth less than nothing",
       Break(kMoney, "[50, 100,", "[-50, 100,"),
       {"scenes/Test.json: Money: PickMoney.Money: entry 0 (-50) is outside 0..100000"}},
      {"an absurd amount of money",
       Break(kMoney, "200, 250]", "200, 2500000]"),
       {"scenes/Test.json: Money: PickMoney.Money: entry 4 (2500000) is outside 0..100000"}},
      {"money with no amounts",
       Break(kMoney, "[50, 100, 150, 200, 250]", "[]"),
       {"scenes/Test.json: Money: PickMoney.Money: the list is empty"}},
      {"a guard without a health bar",
       Break(kGuard, R"("GuardHealthSlider": "Bar",)", ""),
       {"scenes/Test.json: Guard: GuardHealth.GuardHealthSlider: is not set"}},
      {"a guard post without its guard",
       Break(kGuard, R"("Model": "Guard", )", ""),
       {"scenes/Test.json: Post: AISecurityGuard.Model: is not set"}},
      // ---- The mini-games
      {"a wash step without its water",
       Break(kChores, R"(["Water", "Water", "Water"])", R"(["Water", "Water"])"),
       {"scenes/Test.json: Wash: FaceAndHandWash.WaterParticle: has 2 entries; 3 are needed (the "
        "water of each step)"}},
      {"a wash without its bar",
       Break(kChores, R"("WashSlider": "Bar",)", ""),
       {"scenes/Test.json: Wash: FaceAndHandWash.WashSlider: is not set"}},
      {"a plant without its close-up",
       Break(kChores, R"(["Cams/A", "Cams/B", "Cams/C"])", R"(["Cams/A", "Cams/B"])"),
       {"scenes/Test.json: Plants: PlantWatering.Cameras: has 2 entries; 3 are needed (a camera "
        "per "
        "plant)"}},
      {"a hair colour missing for the bowl",
       Break(kChores,
             R"("BowlColorMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"])",
             R"("BowlColorMaterial": ["materials/hair_dark.json"])"),
       {"scenes/Test.json: Dye: SelectHairColor.BowlColorMaterial: has 1 entry and HairMaterial "
        "has "
        "2; they are indexed alike"}},
      {"dyed hair that cannot be drawn",
       Break(kChores, R"("TimeLineModel": "Model")", R"("TimeLineModel": "Hair")"),
       {"scenes/Test.json: Dye: SelectHairColor.TimeLineModel: \"Hair\" has no "
        "SkinnedMeshRenderer"}},
      {"a nail picture without its cutscene starter",
       Break(kChores, R"({"type": "TimelineController"}, )", ""),
       {"scenes/Test.json: Nail: NailDragDrop: \"Nail\" has no TimelineController"}},
      {"a body part without the machine's hint",
       Break(kStudio, R"("Help": ["Hint", "Hint"])", R"("Help": ["Hint"])"),
       {"scenes/Test.json: Studio: TattooController.Help: has 1 entry and bodyParts has 2; they "
        "are indexed alike"}},
      {"a body part with fewer design models than designs",
       Break(kStudio, R"(, {"name": "F"})", ""),
       {"scenes/Test.json: Studio: TattooController.BodyPartsTransforms: \"Designs1\" has 2 "
        "children; 3 are needed (a model per design)"}},
      {"no pose after the tattoo",
       Break(kStudio, R"("CustomerPositions": ["V0", "V1", "V2"])",
             R"("CustomerPositions": ["V0", "V1"])"),
       {"scenes/Test.json: Studio: TatooMakingCotrols.CustomerPositions: has 2 entries and "
        "TatooCollider + 1 has 3; they are indexed alike"}},
      {"a tattoo machine without its sound",
       Break(kStudio, R"({"type": "AudioSource"}, )", ""),
       {"scenes/Test.json: Machine: DragDrop: \"Machine\" has no AudioSource"}},
  };
  // A mismatch does not stop the loop, so one run shows every case that a changed check or message
  // affects.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole list, so an extra line, a missing line or a different order fails just as
    // a wrong word does.
    EXPECT_EQ(Breaches(c.scene), c.lines);
  }
}

// The objects that survive scene loads are part of the scene a check looks at: the music player
// the splash keeps serves every later scene.
// The one checked component of a scene is checked wherever it stands: first, after many objects
// whose components have no checks, or deep under them.
TEST_F(ComponentValidationTest, ACheckedComponentAmongUncheckedOnesIsStillChecked) {
  // Breaks one rule only: Parent is filled and NewPosition is left out. Hand is in the other
  // fragment, so each scene below has to contain both.
  const std::string prop =
      R"({"name": "Prop", "components": [{"type": "MakeChildAObject", "Parent": ["Hand"]}]})";
  // Three objects whose components report nothing. There is no comma at either end, so the cases
  // can put the fragment before or after the prop and add the comma themselves. The last check of
  // the test loads it alone and expects no lines.
  const std::string unchecked =
      R"({"name": "Hud", "components": [{"type": "CanvasGroup"}, {"type": "Image"}]},
         {"name": "Line", "components": [{"type": "Text"}]}, {"name": "Hand"})";
  // The part of the line that does not depend on where the prop stands; the loop puts the file and
  // the object's path in front of it.
  const std::string line = ": MakeChildAObject.NewPosition: the list is empty";
  const struct {
    const char* name;
    std::string scene;
    // The path from the top level down, with a slash between names. It equals the bare name for a
    // top-level object and is Zone/Group/Prop for the nested one.
    std::string path;
  } cases[] = {
      {"first", R"({"objects": [)" + prop + ", " + unchecked + "]}", "Prop"},
      {"after the others", R"({"objects": [)" + unchecked + ", " + prop + "]}", "Prop"},
      {"under the others",
       R"({"objects": [)" + unchecked +
           R"(, {"name": "Zone", "components": [{"type": "Text"}], "children": [
              {"name": "Group", "children": [)" +
           prop + "]}]}]}",
       "Zone/Group/Prop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For the nested prop this makes scenes/Test.json: Zone/Group/Prop:
    // MakeChildAObject.NewPosition: the list is empty. Expecting exactly one line also shows that
    // the objects around it add nothing.
    EXPECT_EQ(Breaches(c.scene), Lines{"scenes/Test.json: " + c.path + line});
  }
  // Without any checked component nothing is reported.
  EXPECT_EQ(Breaches(R"({"objects": [)" + unchecked + "]}"), Lines{});
}

TEST_F(ComponentValidationTest, AManagerKeptFromAnEarlierSceneCounts) {
  // One scene text serves both loads below, so the only thing that differs between them is the
  // kept object.
  const std::string withoutMusic = Break(Level(), kMusic, R"({"name": "Music"})");
  // The count has to be taken first. It shows that the scene really lacks a music player, and
  // without it the empty result at the end could also come from a check that never looks.
  EXPECT_EQ(Breaches(withoutMusic).size(), 1u) << "nothing kept yet";
  GameObject& kept = engine_->CreateObject("KeptMusic");
  // The check looks for the component, not for a name: the kept object is called KeptMusic, while
  // the level's own object Music is still there without a soundHandler.
  kept.AddComponent<soundHandler>();
  // Marks the object to outlive scene loads. The loader builds the next scene in the same engine,
  // and its checks then count this object as if it belonged to that scene.
  DontDestroyOnLoad(kept);
  EXPECT_EQ(Breaches(withoutMusic), Lines{});
}

// While playing, a breach is one warning line: the scene still loads and starts, and play goes
// on until the broken entry is reached.
TEST_F(ComponentValidationTest, APlayingLoadWarnsAndStillStartsTheScene) {
  // A harmless scene to start from, so that the bomb scene arrives through a request during play
  // and not as the first scene.
  WriteScene("Calm", R"({"objects": [{"name": "Calm"}]})");
  // The same break as in the case of the bomb without its red wire, but written to a file. The
  // expected line therefore begins with scenes/Bomb.json.
  WriteScene("Bomb", Break(kBomb, R"(, "Wires/3"])", "]"));
  Start("Calm");
  // Empties the log after the first scene has started, so the warning looked for below can only
  // come from the load of the bomb scene.
  Debug::Clear();
  // Asks for the scene instead of loading it on the spot as LoadNow does. The two frames that
  // follow give the change time to happen, and only then is the active scene checked.
  engine_->Scenes().Request("Bomb");
  Frames(2);
  EXPECT_EQ(ActiveScene(), "Bomb");
  // The line is the same as the one Breaches returns, apart from the file name and the word
  // Warning in front. On failure the whole log is printed, which shows whether the line is missing
  // or only worded differently.
  EXPECT_TRUE(Debug::Contains(
      "Warning: scenes/Bomb.json: Bomb: BombDiffuse.Buttons: has 3 entries; 4 are needed (one per "
      "wire, red last)"))
      << ::testing::PrintToString(Debug::Lines());
  Frame();
  // The fixture has CloseUp inactive, so finding it active means that the bomb's own code has run
  // in spite of the breach.
  EXPECT_TRUE(Find("Bomb/CloseUp").activeSelf()) << "the bomb's first frame ran";
  // Running with three wires has caused no fault so far: a breach is a warning at load, and a
  // fault is due only when play reaches the missing entry.
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
