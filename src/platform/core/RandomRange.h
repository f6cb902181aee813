#pragma once
// A uniform integer in [low, high] from the engine's 32-bit Mersenne twister, computed the same
// way on every toolchain: std::uniform_int_distribution's algorithm is left to each standard
// library (libstdc++ and libc++ give different numbers from the same generator state), and the
// game's draws (money amounts, random levels) must repeat exactly in every build. This is the
// multiply-and-shift draw with rejection of the biased low part, which is what the native build's
// library does for a 32-bit generator, so native results stay as they were.
#include <cstdint>
#include <random>

namespace cp {

inline int RandomRange(std::mt19937& generator, int low, int high) {
  // Unsigned arithmetic throughout: the span of the whole int range does not fit an int.
  const uint32_t base = static_cast<uint32_t>(low);
  const uint32_t range = static_cast<uint32_t>(high) - base + 1u;  // 0 when the span is 2^32
  if (range == 0) return static_cast<int>(base + static_cast<uint32_t>(generator()));
  uint64_t product = uint64_t{static_cast<uint32_t>(generator())} * range;
  uint32_t lowBits = static_cast<uint32_t>(product);
  if (lowBits < range) {
    const uint32_t threshold = static_cast<uint32_t>(0u - range) % range;
    while (lowBits < threshold) {
      product = uint64_t{static_cast<uint32_t>(generator())} * range;
      lowBits = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(base + static_cast<uint32_t>(product >> 32));
}

}  // namespace cp
