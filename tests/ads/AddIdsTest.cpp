/*
 * Checks the exact forms an advert id must have and what follows when a configured id breaks them.
 * One test calls the checks directly on strings; the others boot a scene with the advert object
 * over an ads settings file, then watch the two advert networks and the log. Settings have to be
 * in place before the engine starts. One rule runs through the booted tests: a bad id is reported
 * by its key, and the value of an id stays out of the log.
 */
#include "ads/AddIds.h"

#include "ads/AddsCall.h"
#include "ads/AddsCalling.h"
#include "ads/AdsFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {
namespace {

class AddIdsTest : public test::AdsFixture {
 protected:
  // All three ids are plain strings side by side, so the order matters: banner, interstitial,
  // game.
  static std::string Ids(const std::string& banner, const std::string& interstitial,
                         const std::string& game) {
    return R"({"PeloraBannerId": ")" + banner + R"(", "PeloraInterstitialId": ")" + interstitial +
           R"(", "VidoraAdId": ")" + game + R"(", "MoreGamesURL": ""})";
  }
  static bool LogMentions(const std::string& text) { return Debug::ContainsFragment(text); }
};

TEST(AddIdsFormTest, UnitAndGameIdsMustHaveTheirExactForms) {
  struct Case {
    const char* id;
    bool unit, game;
  };
  // A unit id is the prefix, 16 digits, a slash and 10 digits; a game id is 7 digits. The near
  // misses differ from a good id in one spot, so a loosened check fails on a row of its own, such
  // as the one with the trailing space.
  const Case cases[] = {
      {"pl-app-pub-1234567890123456/1234567890", true, false},
      {"pl-app-pub-123456789012345/1234567890", false, false},    // 15-digit publisher
      {"pl-app-pub-12345678901234567/1234567890", false, false},  // 17-digit publisher
      {"pl-app-pub-1234567890123456/123456789", false, false},    // 9-digit unit
      {"pl-app-pub-1234567890123456-1234567890", false, false},   // no slash
      {"xx-app-pub-1234567890123456/1234567890", false, false},   // another network's prefix
      {"pl-app-pub-12345678901234a6/1234567890", false, false},
      {"pl-app-pub-1234567890123456/1234567890 ", false, false},
      {"1234567", false, true},
      {"123456", false, false},
      {"12345678", false, false},
      {"12345a7", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(AddIds::IsUnitId(c.id), c.unit);
    EXPECT_EQ(AddIds::IsGameId(c.id), c.game);
  }
}

TEST_F(AddIdsTest, AMalformedIdStopsThatKindOfAdvertWithOneLineThatLeavesTheIdOut) {
  // Each id breaks its form differently: 8 digits on both sides of the slash, then 4 and 12, then
  // 8 digits where 7 are due.
  WriteSettings("ads",
                Ids("pl-app-pub-44449999/55556666", "pl-app-pub-6666/777777777777", "88888888"));
  BootAndLoad();
  AddsCalling::Show_Ads();  // the video network was never started
  Get<PeloraAds>("Ads").ShowBanner();
  Run(1);

  EXPECT_TRUE(Debug::Contains("Unable to show ad. The ad placement zone video is not ready."));
  EXPECT_EQ(InterstitialAdNetwork::LoadRequests(), 0);
  EXPECT_FALSE(InterstitialAdNetwork::BannerCreated());
  // Booting and then asking for adverts must not repeat the complaint, so exactly one line may
  // name each key.
  for (const char* key : {"VidoraAdId", "PeloraInterstitialId", "PeloraBannerId"}) {
    int lines = 0;
    for (const std::string& line : Debug::Lines())
      if (line.find(key) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << key;
  }
  for (const char* fragment : {"44449999", "55556666", "777777777777", "88888888"})
    EXPECT_FALSE(LogMentions(fragment)) << fragment;
}

TEST_F(AddIdsTest, WellFormedIdsReachTheNetworksAndNeverTheLog) {
  const std::string publisher = "3141592653589793";
  WriteSettings("ads", Ids("pl-app-pub-" + publisher + "/2718281828",
                           "pl-app-pub-" + publisher + "/1618033988", "1414213"));
  WriteSettings("adnetworks",
                R"({"video": {"neverReady": true}, "interstitial": {"loadDelaySeconds": 0.25}})");
  BootAndLoad();
  EXPECT_TRUE(VideoAdNetwork::IsInitialized());
  EXPECT_TRUE(InterstitialAdNetwork::IsLoaded());
  // A whole round of requests, with the logs they write.
  AddsCalling::Show_Ads();
  // The refused video request leaves the choice at 0, so it is set by hand to send the next
  // request to the interstitial network.
  PlayerPrefs::SetInt("Show_Ads", 1);
  AddsCalling::Show_Ads();
  CloseAdvert();
  Get<PeloraAds>("Ads").ShowBanner();
  Run(1);
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 1);
  EXPECT_TRUE(InterstitialAdNetwork::BannerCreated());
  // An empty log would let the loop below pass without proving a thing.
  ASSERT_FALSE(Debug::Lines().empty());
  for (const char* secret : {"3141592653589793", "2718281828", "1618033988", "1414213"})
    EXPECT_FALSE(LogMentions(secret)) << secret;
}

TEST_F(AddIdsTest, TheGameShipsIdsInTheirForms) {
  Start("Boot");  // over the game's own settings/ads.json
  EXPECT_TRUE(AddIds::IsUnitId(AddIds::PeloraBannerId()));
  EXPECT_TRUE(AddIds::IsUnitId(AddIds::PeloraInterstitialId()));
  EXPECT_TRUE(AddIds::IsGameId(AddIds::VidoraAdId()));
  EXPECT_EQ(AddIds::MoreGamesURL(), "");
}

}  // namespace
}  // namespace cp
