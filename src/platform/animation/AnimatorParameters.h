#pragma once
// What a character motor needs of an animator: named bool and float parameters. The animator
// component implements it; the motor looks for it on its object and then its children.
#include <string>

namespace cp {

class AnimatorParameters {
 public:
  virtual ~AnimatorParameters() = default;
  /// True if the controller has a parameter called `name`.
  virtual bool HasParameter(const std::string& name) const = 0;
  /// Sets the bool parameter `name` (the motor sets only those the controller has).
  virtual void SetBool(const std::string& name, bool value) = 0;
  /// Sets the float parameter `name` (the motor sets only those the controller has).
  virtual void SetFloat(const std::string& name, float value) = 0;
};

}  // namespace cp
