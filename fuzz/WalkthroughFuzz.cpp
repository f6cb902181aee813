// Fuzzes the walkthrough reader: the input is a walkthrough file, read as `--walkthrough FILE`
// reads it before anything starts. It is either taken or refused with a reason.
#include <string>

#include "FuzzSupport.h"
#include "tooling/WalkthroughDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = cp::fuzz::Scratch() / "walkthrough.json";
  cp::fuzz::WriteFile(file, cp::fuzz::Text(data, size));
  std::string error;
  if (!cp::WalkthroughDriver::Load(file, error) && error.empty())
    cp::fuzz::Broken("a walkthrough was refused without a reason");
  return 0;
}
