// Every component of the game is used by at least one shipped scene, directly or through the
// prefabs it places; a component no scene uses is code no player can reach.
#include "core/GameTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/TypeRegistry.h"

namespace cp::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Components whose levels are still being built, each named with what will use it. The list only
// shrinks: the test fails when an entry is used by a scene, so that it is taken off. Every
// component is placed today.
const std::set<std::string> kNotYetInAScene = {};

// Adds the component types `node` names (its components, its children's, its prefabs') to `used`.
void Collect(const json& node, const fs::path& assets, std::set<std::string>& used,
             std::set<std::string>& prefabsSeen) {
  if (node.is_array()) {
    for (const json& child : node) Collect(child, assets, used, prefabsSeen);
    return;
  }
  if (!node.is_object()) return;
  if (auto components = node.find("components"); components != node.end() && components->is_array())
    for (const json& c : *components)
      if (c.contains("type") && c["type"].is_string()) used.insert(c["type"].get<std::string>());
  if (auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string()) {
    const std::string path = prefab->get<std::string>();
    if (prefabsSeen.insert(path).second) {
      std::ifstream in(assets / path);
      Collect(json::parse(in, nullptr, false), assets, used, prefabsSeen);
    }
  }
  for (const char* key : {"objects", "children"})
    if (auto list = node.find(key); list != node.end()) Collect(*list, assets, used, prefabsSeen);
}

TEST(GameTypesTest, EveryGameComponentIsUsedByAShippedScene) {
  TypeRegistry engineOnly;
  std::set<std::string> engineTypes;
  for (const TypeInfo* t : engineOnly.All()) engineTypes.insert(t->name);
  TypeRegistry registry;
  RegisterGameTypes(registry);

  const fs::path assets = CHECKPOINT_SOURCE_ASSETS;
  std::set<std::string> used, prefabsSeen;
  for (const fs::directory_entry& scene : fs::directory_iterator(assets / "scenes")) {
    std::ifstream in(scene.path());
    const json doc = json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << scene.path();
    Collect(doc, assets, used, prefabsSeen);
  }
  ASSERT_GT(used.count("GameManager"), 0u) << "the scenes were read";

  for (const std::string& name : kNotYetInAScene)
    EXPECT_TRUE(registry.Find(name) && !engineTypes.count(name)) << name << " is no game component";
  for (const TypeInfo* t : registry.All()) {
    if (engineTypes.count(t->name)) continue;
    SCOPED_TRACE(t->name);
    if (kNotYetInAScene.count(t->name))
      EXPECT_EQ(used.count(t->name), 0u) << "now used by a scene: take it off kNotYetInAScene";
    else
      EXPECT_GT(used.count(t->name), 0u) << "no shipped scene uses this component";
  }
}

}  // namespace
}  // namespace cp::test
