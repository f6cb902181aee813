#pragma once
// Numbers as the game's labels show them, the same on every device: a '.' decimal point, no
// grouping, halves rounded away from zero, and never a "-0".
#include <string>

namespace cp {

class NumberFormat {
 public:
  /// `value` in fixed point with `decimals` digits after the point ("f0", "f1", ...): 2.5 with
  /// 0 decimals gives "3", 12.25 with 1 gives "12.3", -0.01 with 0 gives "0".
  static std::string Fixed(float value, int decimals);
  /// A countdown as minutes ":" seconds, without leading zeros: the minutes are the whole seconds
  /// (truncated) divided by 60, the seconds the remainder of division by 60 rounded to a whole
  /// number. 125 gives "2:5", 59.6 gives "0:60", 60.2 gives "1:0", -0.01 gives "0:0".
  static std::string Countdown(float seconds);
  /// A cash label: the balance in plain decimal followed by "$" (1501 gives "1501$").
  static std::string Cash(int cash);
};

}  // namespace cp
