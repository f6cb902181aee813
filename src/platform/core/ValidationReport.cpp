/*
 * Collects one text line per breach found in the scene data of components. Begin selects the
 * component whose path and type name later lines carry, so it has to come before any check. A
 * check adds a line only when the data fails it.
 */
#include "platform/core/ValidationReport.h"

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Scene.h"

namespace cp {

namespace {
std::string Entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// Depth first, the object before its children, stopping at the first match. Inactive objects are
// tested like others.
bool AnyInTree(const GameObject& object, const std::function<bool(const GameObject&)>& test) {
  if (test(object)) return true;
  for (const auto& child : object.children())
    if (AnyInTree(*child, test)) return true;
  return false;
}
}  // namespace

// The registry and both scenes are held by reference or pointer and must outlive the report; the
// file name is its own copy.
ValidationReport::ValidationReport(const TypeRegistry& registry, std::string file,
                                   const Scene& scene, const Scene* survivors)
    : registry_(registry), file_(std::move(file)), scene_(scene), survivors_(survivors) {}

void ValidationReport::Begin(const Component& component, const std::string& typeName) {
  // Only the address is kept, so the component must stay alive while breaches are reported on it.
  component_ = &component;
  typeName_ = typeName;
}

void ValidationReport::Breach(std::string_view field, const std::string& what) {
  std::string line = file_ + ": " + component_->gameObject().Path() + ": " + typeName_;
  if (!field.empty()) line.append(".").append(field);
  lines_.push_back(line + ": " + what);
}

bool ValidationReport::AtLeast(std::string_view field, size_t size, size_t needed,
                               std::string_view purpose) {
  if (size >= needed) return true;
  // One entry where 3 are needed reads "has 1 entry; 3 are needed". When only one is needed, "the
  // list is empty" says enough and the purpose is left out.
  std::string what = size == 0 ? "the list is empty" : "has " + Entries(size);
  if (needed > 1) {
    what += "; " + std::to_string(needed) + " are needed";
    if (!purpose.empty()) what.append(" (").append(purpose).append(")");
  }
  Breach(field, what);
  return false;
}

bool ValidationReport::SameSize(std::string_view field, size_t size, std::string_view otherField,
                                size_t otherSize) {
  if (size == otherSize) return true;
  // Sizes 3 and 2 read "has 3 entries and", the other field's name, then "has 2; they are indexed
  // alike".
  std::string what = "has " + Entries(size) + " and ";
  what.append(otherField).append(" has ").append(std::to_string(otherSize));
  Breach(field, what + "; they are indexed alike");
  return false;
}

bool ValidationReport::Children(std::string_view field, const GameObject& object, int needed,
                                std::string_view purpose) {
  const int count = object.childCount();
  if (count >= needed) return true;
  // Names the object's own path, since it may differ from the component's object, whose path
  // Breach puts in front.
  std::string what = "\"" + object.Path() + "\" has " + std::to_string(count) +
                     (count == 1 ? " child" : " children") + "; " + std::to_string(needed) +
                     (needed == 1 ? " is" : " are") + " needed";
  if (!purpose.empty()) what.append(" (").append(purpose).append(")");
  Breach(field, what);
  return false;
}

bool ValidationReport::AnyObject(const std::function<bool(const GameObject&)>& test) const {
  for (const Scene* scene : {&scene_, survivors_}) {
    if (!scene) continue;
    // A root being destroyed is skipped with everything below it; the flag is not tested on
    // descendants.
    for (const auto& root : scene->roots())
      if (!root->IsDestroying() && AnyInTree(*root, test)) return true;
  }
  return false;
}

std::string ValidationReport::NameOf(std::type_index type) const {
  return jsonio::TypeName(registry_, type);
}

}  // namespace cp
