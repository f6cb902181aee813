/*
 * Combines held keys and the joystick into one movement vector. SetKey and SetJoystick only store
 * their input in process-wide variables, and Axes works out the result from both on each call.
 */
#include "platform/device/MoveInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace cp {
namespace {
// One bit per direction, so W and the up arrow held together count once.
enum Key : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
unsigned g_keys = 0;
Vec2 g_joystick;

unsigned KeyBit(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "w" || name == "up") return kUp;
  if (name == "s" || name == "down") return kDown;
  if (name == "a" || name == "left") return kLeft;
  if (name == "d" || name == "right") return kRight;
  return 0;
}

// Infinities and NaN become 0, since std::clamp would let NaN through.
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

void MoveInput::SetKey(const std::string& key, bool held) {
  // An unknown key gives 0, which leaves the mask unchanged either way.
  const unsigned bit = KeyBit(key);
  g_keys = held ? (g_keys | bit) : (g_keys & ~bit);
}

void MoveInput::SetJoystick(Vec2 value) { g_joystick = {Clamp1(value.x), Clamp1(value.y)}; }

Vec2 MoveInput::Axes() {
  Vec2 a = g_joystick;
  if (g_keys & kUp) a.y += 1;
  if (g_keys & kDown) a.y -= 1;
  if (g_keys & kRight) a.x += 1;
  if (g_keys & kLeft) a.x -= 1;
  const float length = std::sqrt(a.x * a.x + a.y * a.y);
  // W with D gives (1, 1), scaled to about (0.71, 0.71), so diagonals are no faster; shorter
  // joystick deflections keep their length.
  return length > 1 ? Vec2{a.x / length, a.y / length} : a;
}

void MoveInput::Reset() {
  g_keys = 0;
  g_joystick = {};
}

}  // namespace cp
