// The game's random generator: PCG32 (XSH-RR) with the reference seeding, so
// a seed always gives the same game, natively and in the browser.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  void seed(std::uint64_t seed, std::uint64_t sequence = 54);
  std::uint32_t next();
  // Uniform in [0, 1): the top 24 bits of the next output, exact in binary32.
  float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

  std::uint64_t state = 0;
  std::uint64_t inc = 0;
};

}  // namespace engine
