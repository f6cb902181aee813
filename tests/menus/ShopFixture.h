#pragma once
// Shop tests: a scene with one shop component wired to its labels, buttons (each with a lock
// icon as first child), price panel, alert, "Unlocked!" notice and a select button whose animator
// knows the closing state; preferences can be set before the scene starts.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "mission/MissionFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cp::test {

class ShopFixture : public MissionFixture {
 protected:
  /// Builds the shop scene: `shopComponent` is the shop's JSON without its wiring, `buttonsField`
  /// the name of its list of item buttons, `count` the number of items.
  void OpenShop(const std::string& shopComponent, const std::string& buttonsField, int count,
                const std::function<void()>& beforeStart = {}) {
    // The buttons call the shop as the menu scene wires them: "<Type>.<operation>".
    const std::string type = nlohmann::json::parse(shopComponent)["type"].get<std::string>();
    const bool weapons = type == "WeaponSelection";
    const std::string choose = type + (weapons ? ".SelectWeapon" : ".SelectCharacter");
    const std::string buy = type + (weapons ? ".BuyWeapon" : ".BuyCharcater");
    WriteTestAsset("animators/Select.json", R"({"layers": [{"name": "Base", "states": [
      {"name": "Idle"}, {"name": "SelectCharacterReverse"}]}]})");
    std::string buttons, refs;
    for (int i = 0; i < count; ++i) {
      buttons +=
          std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
          R"(", "components": [{"type": "Button", "onClick": [{"target": "Shop", "call": ")" +
          choose + R"(", "arg": )" + std::to_string(i) + R"(}]}], "children": [{"name": "Lock"}]})";
      refs += std::string(i ? "," : "") + "\"Items/B" + std::to_string(i) + "\"";
    }
    std::string shop = shopComponent;
    shop.pop_back();  // the closing brace: the wiring follows
    shop += R"(, "Cash": "CashLabel", "Price": "PriceLabel", "buyBtn": "PricePanel/Buy",
      "SelectBtn": "Select", "PricePanel": "PricePanel", "AlertPanel": "Alert",
      "UnlockedPanel": "Unlocked", ")" +
            buttonsField + "\": [" + refs + "]}";
    WriteScene("Shop", R"({"objects": [
      {"name": "Shop", "components": [)" +
                           shop + R"(]},
      {"name": "CashLabel", "components": [{"type": "Text"}]},
      {"name": "PriceLabel", "components": [{"type": "Text"}]},
      {"name": "PricePanel", "active": false, "children": [
        {"name": "Buy", "components": [{"type": "Button", "onClick": [
          {"target": "Shop", "call": ")" +
                           buy + R"("}]}]}]},
      {"name": "Select", "components": [{"type": "Button", "onClick": [
          {"target": "Shop", "call": ")" +
                           choose + R"("}]},
        {"type": "Animator", "runtimeAnimatorController": "test/animators/Select.json"}]},
      {"name": "Alert", "active": false},
      {"name": "Unlocked", "active": false},
      {"name": "Bat", "components": [{"type": "MeshRenderer", "mesh": "box",
        "materials": ["materials/coat_red.json"]}]},
      {"name": "Items", "children": [)" +
                           buttons + R"(]}]})");
    StartEmpty();
    RegisterProbe();
    if (beforeStart) beforeStart();
    ASSERT_TRUE(engine_->Scenes().LoadNow("Shop"));
    Tick();  // first frame: the shop starts
  }

  bool LockShown(int i) { return Find("Items/B" + std::to_string(i) + "/Lock").activeSelf(); }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  Button& SelectButton() { return Get<Button>("Select"); }
  std::string CashLabel() { return Get<Text>("CashLabel").text; }
  std::string PriceLabel() { return Get<Text>("PriceLabel").text; }
};

}  // namespace cp::test
