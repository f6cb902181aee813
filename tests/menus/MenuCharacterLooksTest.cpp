// The character a player picks must look the same wherever it is shown: the main menu's model
// of character i, its model in the side's character group, the roster's model i and the player
// the level spawns for character i are all built from the same prefab with the same overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace cp::test {
namespace {

nlohmann::json ReadAsset(const std::string& relative) {
  std::ifstream in(std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / relative);
  EXPECT_TRUE(in.good()) << relative;
  return nlohmann::json::parse(in);
}

// The object at "A/B/C" under `roots` (an array of top-level objects), or null.
const nlohmann::json* At(const nlohmann::json& roots, const std::string& path) {
  const nlohmann::json* level = &roots;
  const nlohmann::json* found = nullptr;
  std::stringstream parts(path);
  std::string name;
  while (std::getline(parts, name, '/')) {
    found = nullptr;
    if (!level || !level->is_array()) return nullptr;
    for (const nlohmann::json& o : *level)
      if (o.value("name", "") == name) found = &o;
    if (!found) return nullptr;
    level = found->contains("children") ? &(*found)["children"] : nullptr;
  }
  return found;
}

// What decides a model's look: its prefab and the overrides on it.
nlohmann::json Look(const nlohmann::json* object) {
  if (!object) return "missing";
  return {{"prefab", object->value("prefab", "")},
          {"overrides", object->value("overrides", nlohmann::json::object())}};
}

TEST(MenuCharacterLooksTest, EveryCharacterLooksTheSameInTheMenusAndInPlay) {
  const nlohmann::json menu =
      nlohmann::json::array({ReadAsset("prefabs/menus/MainMenuContent.json")});
  const nlohmann::json roster = ReadAsset("scenes/CharacterSelection.json")["objects"];
  const nlohmann::json play = ReadAsset("scenes/GamePlay.json")["objects"];

  // The level spawns Players[i] of its level manager.
  nlohmann::json players;
  for (const nlohmann::json& o : play)
    for (const nlohmann::json& c : o.value("components", nlohmann::json::array()))
      if (c.contains("Players")) players = c["Players"];
  ASSERT_EQ(players.size(), 6u);

  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    const std::string n = std::to_string(i);
    const nlohmann::json played = Look(At(play, players[i].get<std::string>()));
    ASSERT_NE(played, nlohmann::json("missing"));
    const std::string group = i < 3 ? "Gangsters" : "Police";
    const std::string model = std::to_string(i % 3);
    EXPECT_EQ(Look(At(menu, "MainMenu/Characters/Character" + n + "/Turntable/Body")), played)
        << "main-panel model";
    EXPECT_EQ(Look(At(menu, "MainMenu/" + group + "/Model" + model + "/Body")), played)
        << "character-panel model";
    EXPECT_EQ(Look(At(roster, "Stage/Turntable/Character" + n)), played) << "roster model";
  }
}

}  // namespace
}  // namespace cp::test
