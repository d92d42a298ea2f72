// PCG32, XSH-RR output, 64-bit state, reference srandom seeding.
#include "frame/random.h"

namespace engine {

void Random::seed(std::uint64_t seed, std::uint64_t sequence) {
  state = 0;
  // The increment must be odd for the full 2^64 period; sequence 54 gives 109.
  inc = (sequence << 1u) | 1u;
  next();
  state += seed;
  next();
}

std::uint32_t Random::next() {
  const std::uint64_t old = state;
  state = old * 6364136223846793005ULL + inc;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // When rot is 0, the mask makes the left shift 0 instead of an undefined 32.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace engine
