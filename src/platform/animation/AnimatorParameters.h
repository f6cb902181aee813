#pragma once
// What a character motor needs of an animator: named bool and float parameters. The animator
// component implements it; the motor looks for it on its object and then its children.
#include <string>

namespace cp {

class AnimatorParameters {
 public:
  virtual ~AnimatorParameters() = default;
  /// Sets the bool parameter `name` (a controller without it ignores the call).
  virtual void SetBool(const std::string& name, bool value) = 0;
  /// Sets the float parameter `name` (a controller without it ignores the call).
  virtual void SetFloat(const std::string& name, float value) = 0;
};

}  // namespace cp
