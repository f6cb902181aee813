#pragma once
// The shortest decimal text of a float that reads back as the same float, as std::to_chars
// writes it: the fewest significant digits, fixed or scientific notation whichever is shorter
// (fixed on a tie), "-0" for negative zero. Compilers whose standard library lacks the float
// overload of std::to_chars (the WebAssembly toolchain's) use a printf-based search that gives
// the same text, so saved files read the same on every build.
#include <string>

namespace cp::FloatText {

/// Shortest round-trip text of a finite `value` (std::to_chars where the library has it).
std::string Shortest(float value);
/// The same text found with printf and strtof only; what Shortest uses without std::to_chars.
std::string ShortestByPrintf(float value);

}  // namespace cp::FloatText
