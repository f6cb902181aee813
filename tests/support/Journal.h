#pragma once
// One shared journal that test components write their calls into, in call order; a fixture
// clears it before each test and compares the whole sequence.
#include <string>
#include <vector>

namespace cp::test {

/// The calls recorded so far.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

}  // namespace cp::test
