#pragma once
// The game's cutscene ids. The value is the index into the cutscene player's timeline list
// (TimelineManager::Custscens), so the list in the gameplay scene follows this order.
#include <cstdint>
#include <string_view>

#include "platform/core/FieldCodec.h"

namespace cp {

enum class Cutscene : int32_t {
  Level1StartingTimeLine = 0,
  Level2StartingTimeLine = 1,
  TakingReportFromOfficerTimeLine = 2,
  Customer1CheckTimeLine = 3,
  Customer1CheckCompleteTimeLine = 4,
  SuspectedCustomerArrestTimeLine = 5,
  Level3StartingTimeLine = 6,
  FemaleBagClearenceTimeLine = 7,
  ArrestDrugSmuggleCriminalTimeLine = 8,
  Level4StartingTimeLine = 9,
  Level5StartingTimeLine = 10,
  Level5FindBombTimeLine = 11,
  BombDiffuseFailTimeLine = 12,
  BombDiffuseCompleteTimeLine = 13,
  Level6StartingTimeLine = 14,
  Level6GuardTalkTimeLine = 15,
  HeliCopterFuelTimeLine = 16,
  Level7StartingTimeLine = 17,
  Level7TakingGunFromDogTimeLine = 18,
  Level7TakingWineBottleFromDogTimeLine = 19,
  Level8StartingTimeLine = 20,
  CriminalArrestTimeLine = 21,
  Level9StartingTimeLine = 22,
  Level9PassengerSittingInAirPlaneTimeLine = 23,
  Level10StartingTimeLine = 24,
  TakingDailyReportFromOfficerTimeLine = 25,
};

/// Number of cutscene ids (values 0 to kCutsceneCount - 1).
inline constexpr int kCutsceneCount = 26;

/// The id's name as written in scene data ("Level1StartingTimeLine"), or "" for other values.
std::string_view CutsceneName(Cutscene value);
/// The id named `name`; false when no id has that name.
bool CutsceneFromName(std::string_view name, Cutscene& out);

/// Scene data names a cutscene by its name ("Level5FindBombTimeLine") or by its value (11).
template <>
struct Codec<Cutscene> {
  static void Read(const nlohmann::json& j, Cutscene& out, LoadContext& ctx);
  static void Copy(Cutscene& dst, const Cutscene& src, const RefRemap&) { dst = src; }
};

}  // namespace cp
