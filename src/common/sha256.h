// SHA-256, for the salted hash that stands in for the player's password and
// for the checksum of the saved game.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

using Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void update(const void* data, std::size_t size);
  void update(std::string_view s) { update(s.data(), s.size()); }
  Digest finish();

 private:
  void block(const std::uint8_t* p);
  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buf_{};
  std::size_t used_ = 0;
  std::uint64_t total_ = 0;
};

Digest sha256(std::string_view data);
std::string toHex(const Digest& d);

}  // namespace common
