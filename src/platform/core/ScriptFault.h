#pragma once
#include <stdexcept>
#include <string>

namespace cp {

/// A broken invariant inside one callback (a bad index, a missing reference). The engine catches
/// it at the callback boundary, logs it, and only that callback is abandoned.
class ScriptFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Throws a ScriptFault with `message` unless `condition` holds.
inline void Check(bool condition, const char* message) {
  if (!condition) throw ScriptFault(message);
}

/// Checked element access for arrays that come from scene data or saved values.
template <class Container>
auto& At(Container& c, long long index, const char* what = "index") {
  if (index < 0 || static_cast<unsigned long long>(index) >= c.size())
    throw ScriptFault(std::string(what) + " " + std::to_string(index) + " is out of range (size " +
                      std::to_string(c.size()) + ")");
  return c[static_cast<size_t>(index)];
}

}  // namespace cp
