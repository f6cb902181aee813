// Fuzzes the preference store reader. The input is a store file's text: the format reader either
// takes it, and then what it read writes back and reads again unchanged, or refuses it with a
// reason. The same text as the store file on disk is either opened or set aside, and a store
// opened from it commits a change that the next opening reads back.
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "platform/storage/PrefFormat.h"
#include "platform/storage/PrefStore.h"

namespace {
void CheckFormat(const std::string& text) {
  cp::PrefFormat::Entries entries;
  const std::optional<std::string> refused = cp::PrefFormat::Read(text, entries);
  if (refused) {
    if (refused->empty()) cp::fuzz::Broken("a store text was refused without a reason");
    return;
  }
  const std::string written = cp::PrefFormat::Write(entries);
  cp::PrefFormat::Entries again;
  if (cp::PrefFormat::Read(written, again))
    cp::fuzz::Broken("the store's own text of what it read is refused");
  // Compared as text: a NaN float is equal to itself only there.
  if (cp::PrefFormat::Write(again) != written)
    cp::fuzz::Broken("what the store read does not read back the same");
}

void CheckStore(const std::string& text) {
  const std::filesystem::path dir = cp::fuzz::Scratch() / "data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.json";
  cp::fuzz::WriteFile(file, text);
  cp::PrefFormat::Entries entries;
  const bool readable = !cp::PrefFormat::Read(text, entries);
  {
    cp::PrefStore store(file, [](const std::string&) {});
    if (readable == store.SetAsidePath().has_value())
      cp::fuzz::Broken(readable ? "a readable store was set aside"
                                : "an unreadable store was opened");
    store.SetInt("Cash", 1234);
    if (!store.Commit()) cp::fuzz::Broken("a commit into a writable folder failed");
  }
  cp::PrefStore reopened(file, [](const std::string&) {});
  if (reopened.SetAsidePath() || reopened.GetInt("Cash", 0) != 1234)
    cp::fuzz::Broken("a committed store does not read back");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = cp::fuzz::Text(data, size);
  CheckFormat(text);
  CheckStore(text);
  return 0;
}
