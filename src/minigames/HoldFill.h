#pragma once
// The hold-to-fill bar shared by the washing steps and the daily chores: while the player holds
// the action button a value grows at a fixed rate per second of scaled time and the bar shows
// it; releasing pauses it. Each mini-game keeps its own fields (scene data names them) and
// hands them to these helpers.
namespace cp {

class Button;
class Slider;

namespace HoldFill {
/// While `filling`, adds one frame's fill to `value` and shows it on `bar`.
void Fill(bool filling, float& value, float ratePerSecond, Slider& bar);
/// Shows the bar's and the button's objects, so the step can be played.
void Show(Slider& bar, Button& button);
/// The bar and `value` back to 0 and the bar's and the button's objects hidden.
void Reset(float& value, Slider& bar, Button& button);
}  // namespace HoldFill

}  // namespace cp
