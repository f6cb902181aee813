// Which links the device opens: absolute https links and links of the store's own app-link
// scheme, each at most a fixed length; the scheme setting itself must be a plain custom name.
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/PrefStore.h"
#include "support/TempDir.h"

namespace cp {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::Reset();
    Debug::Clear();
  }
  void TearDown() override { Device::Reset(); }

  // Opens `url` with the store's app-link scheme set to `scheme` (none when null).
  bool Opens(const char* scheme, const std::string& url) {
    Engine engine(Engine::Options{dir_.Path(), nullptr, 1});
    nlohmann::json settings = nlohmann::json::object();
    if (scheme) settings["storeAppLinkScheme"] = scheme;
    engine.Assets().OverrideSettings("device", settings);
    return Device::OpenURL(url);
  }

  test::TempDir dir_;
};

TEST_F(DeviceTest, TheAppLinkSchemeSettingMustBeAPlainCustomSchemeName) {
  const struct {
    const char* scheme;
    const char* url;
    bool opens;
  } cases[] = {
      {"market", "market://details?id=com.example.game", true},
      {"itms-apps", "itms-apps://apps.example.com/app/id1", true},
      {"x.store+v2", "x.store+v2:open", true},
      {nullptr, "market://details?id=com.example.game", false},
      {"market", "markets://details", false},
      // Settings that would turn script, local or embedded content, or the unchecked web into
      // "store links", in any letter case.
      {"javascript", "javascript:alert(1)", false},
      {"JavaScript", "JavaScript:alert(1)", false},
      {"vbscript", "vbscript:msgbox(1)", false},
      {"file", "file:///etc/passwd", false},
      {"data", "data:text/html,<script>alert(1)</script>", false},
      {"about", "about:blank", false},
      {"blob", "blob:https://example.com/1", false},
      {"content", "content://com.example.provider/secret", false},
      {"intent", "intent://scan/#Intent;scheme=zxing;end", false},
      {"http", "http://example.com/", false},
      {"HTTPS", "HTTPS://example.com/", false},
      // Not scheme names at all.
      {"1store", "1store:open", false},
      {"my store", "my store:open", false},
      {"market:", "market::open", false},
      {"store/x", "store/x:open", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scheme ? c.scheme : "(none)") + " " + c.url);
    Device::Reset();
    EXPECT_EQ(Opens(c.scheme, c.url), c.opens);
    EXPECT_EQ(Device::OpenedLinks().size(), c.opens ? 1u : 0u);
  }
  // An https link does not depend on the scheme setting, whatever it holds.
  Device::Reset();
  EXPECT_TRUE(Opens("javascript", "https://example.com/privacy"));
}

TEST_F(DeviceTest, NoLinkIsLongerThanTheLimit) {
  const std::string https = "https://example.com/?q=";
  const std::string store = "market://details?id=";
  const struct {
    std::string url;
    bool opens;
  } cases[] = {
      {https + std::string(Device::kMaxLinkLength - https.size(), 'a'), true},
      {https + std::string(Device::kMaxLinkLength - https.size() + 1, 'a'), false},
      {https + std::string(5 * 1024 * 1024, 'a'), false},
      {store + std::string(Device::kMaxLinkLength - store.size(), 'a'), true},
      {store + std::string(Device::kMaxLinkLength - store.size() + 1, 'a'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.url.size()) + " characters from " + c.url.substr(0, 8));
    Device::Reset();
    Debug::Clear();
    EXPECT_EQ(Opens("market", c.url), c.opens);
    EXPECT_EQ(Device::OpenedLinks().size(), c.opens ? 1u : 0u);
    EXPECT_EQ(Debug::ContainsFragment("longer than 2048"), !c.opens);
  }
}

}  // namespace
}  // namespace cp
