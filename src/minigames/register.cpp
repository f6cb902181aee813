/*
 * Hands the minigame classes to two engine tables: component types enter the TypeRegistry under a
 * text name, and BodyParts enters the AssetDatabase through a loader that builds it from a file.
 * The two functions share no state. The bodyParts list of TattooController refers to assets of
 * that second kind, while BodyPart, in the singular, is an ordinary registered component.
 */
#include "core/GameTypes.h"
#include "minigames/BodyPart.h"
#include "minigames/BodyParts.h"
#include "minigames/ChangeClothes.h"
#include "minigames/ChangeHair.h"
#include "minigames/ChangeMaterial.h"
#include "minigames/Clothes.h"
#include "minigames/CucumberDragDrop.h"
#include "minigames/DragDrop.h"
#include "minigames/Exercise.h"
#include "minigames/FaceAndHandWash.h"
#include "minigames/MakeUp.h"
#include "minigames/NailDesignCheck.h"
#include "minigames/NailDesingSelect.h"
#include "minigames/NailDragDrop.h"
#include "minigames/OfficeWork.h"
#include "minigames/PimpleRemoval.h"
#include "minigames/PlantWatering.h"
#include "minigames/SelectHairColor.h"
#include "minigames/TatooMakingCotrols.h"
#include "minigames/TatooPreference.h"
#include "minigames/Tattoo.h"
#include "minigames/TattooController.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

// Each text name spells its class exactly, down to forms such as NailDesingSelect and
// TatooMakingCotrols, so a renamed class needs both halves of its line changed to keep the match.
void RegisterMinigamesTypes(TypeRegistry& registry) {
  registry.Add<CucumberDragDrop>("CucumberDragDrop");
  registry.Add<NailDesingSelect>("NailDesingSelect");
  registry.Add<NailDragDrop>("NailDragDrop");
  registry.Add<NailDesignCheck>("NailDesignCheck");
  registry.Add<FaceAndHandWash>("FaceAndHandWash");
  registry.Add<PimpleRemoval>("PimpleRemoval");
  registry.Add<MakeUp>("MakeUp");
  registry.Add<ChangeHair>("ChangeHair");
  registry.Add<SelectHairColor>("SelectHairColor");
  registry.Add<ChangeClothes>("ChangeClothes");
  registry.Add<Clothes>("Clothes");
  registry.Add<ChangeMaterial>("ChangeMaterial");
  registry.Add<Exercise>("Exercise");
  registry.Add<OfficeWork>("OfficeWork");
  registry.Add<PlantWatering>("PlantWatering");
  registry.Add<TattooController>("TattooController");
  registry.Add<BodyPart>("BodyPart");
  registry.Add<Tattoo>("Tattoo");
  registry.Add<TatooMakingCotrols>("TatooMakingCotrols");
  registry.Add<TatooPreference>("TatooPreference");
  registry.Add<DragDrop>("DragDrop");
}

void RegisterMinigamesAssets(AssetDatabase& assets) {
  // The lambda holds a reference to the database, not a copy, so the database must outlive every
  // call of this loader.
  assets.AddLoader<BodyParts>([&assets](const std::filesystem::path& file, std::string& error) {
    return BodyParts::Load(file, assets, error);
  });
}

}  // namespace cp
