/*
 * Converts cutscene ids to and from the names used in scene data. A single table indexed by the
 * id's value serves both directions: turning a value into a name indexes it, turning a name into a
 * value searches it. The scene-data reader sends strings through that search and casts integers
 * directly. Input it rejects is reported to the load context and leaves the output as it was.
 */
#include "mission/Cutscene.h"

#include <array>
#include <nlohmann/json.hpp>

namespace cp {

namespace {
// In value order: entry i names Cutscene value i.
constexpr std::array<std::string_view, kCutsceneCount> kNames = {
    "Level1StartingTimeLine",
    "Level2StartingTimeLine",
    "TakingReportFromOfficerTimeLine",
    "Customer1CheckTimeLine",
    "Customer1CheckCompleteTimeLine",
    "SuspectedCustomerArrestTimeLine",
    "Level3StartingTimeLine",
    "FemaleBagClearenceTimeLine",
    "ArrestDrugSmuggleCriminalTimeLine",
    "Level4StartingTimeLine",
    "Level5StartingTimeLine",
    "Level5FindBombTimeLine",
    "BombDiffuseFailTimeLine",
    "BombDiffuseCompleteTimeLine",
    "Level6StartingTimeLine",
    "Level6GuardTalkTimeLine",
    "HeliCopterFuelTimeLine",
    "Level7StartingTimeLine",
    "Level7TakingGunFromDogTimeLine",
    "Level7TakingWineBottleFromDogTimeLine",
    "Level8StartingTimeLine",
    "CriminalArrestTimeLine",
    "Level9StartingTimeLine",
    "Level9PassengerSittingInAirPlaneTimeLine",
    "Level10StartingTimeLine",
    "TakingDailyReportFromOfficerTimeLine",
};
}  // namespace

std::string_view CutsceneName(Cutscene value) {
  const int i = static_cast<int>(value);
  // The range test must come before the indexing, since a number read from scene data can be
  // outside the table: 40 or -1 gives an empty name.
  return i >= 0 && i < kCutsceneCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

bool CutsceneFromName(std::string_view name, Cutscene& out) {
  for (int i = 0; i < kCutsceneCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) {
      out = static_cast<Cutscene>(i);
      return true;
    }
  return false;
}

void Codec<Cutscene>::Read(const nlohmann::json& j, Cutscene& out, LoadContext& ctx) {
  if (j.is_string()) {
    if (!CutsceneFromName(j.get<std::string>(), out))
      ctx.Error("unknown cutscene \"" + j.get<std::string>() + "\"");
    return;
  }
  // Values outside the 26 ids are kept: the cutscene player clamps them to its last timeline.
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    // Tested in 64 bits before the narrowing cast; otherwise 4294967297 would wrap to 1 and pass
    // for Level2StartingTimeLine.
    if (v < INT32_MIN || v > INT32_MAX) return ctx.Error("cutscene value out of range");
    out = static_cast<Cutscene>(v);
    return;
  }
  ctx.Error("expected a cutscene name or value, found " + jsonio::KindOf(j));
}

}  // namespace cp
