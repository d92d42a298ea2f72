// Wiping secrets from memory. The player's password (and whatever is typed at
// the self-destruct) must not linger once the game is done with it; the writes
// go through a volatile pointer so the optimiser cannot drop them as dead
// stores to memory that is about to be freed.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace common {

// Overwrite `n` bytes at `p` with zeros.
inline void wipeBytes(void* p, std::size_t n) {
  volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
  for (std::size_t k = 0; k < n; ++k) v[k] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Overwrite the whole buffer of `s` (its spare capacity included, where an
// earlier, longer value may still stand), then leave it empty.
inline void wipeSecret(std::string& s) {
  s.resize(s.capacity());
  wipeBytes(s.data(), s.size());
  s.clear();
}

}  // namespace common
