// The player's password, kept only as a salted SHA-256: the salt comes from
// the operating system, and the password itself leaves memory as soon as its
// hash is taken.
#include "common/secret.h"
#include "common/sha256.h"
#include "rules/rules.h"

namespace engine {
namespace {

std::string saltedDigest(std::string_view salt, std::string_view text) {
  common::Sha256 h;
  h.update(salt);
  h.update(text);
  const common::Digest d = h.finish();
  return std::string(d.begin(), d.end());
}

}  // namespace

void keepPasswordHash(GameState& s, std::string& password, RandomBytes& saltSource) {
  std::string salt = saltSource.draw(16);
  s.passwordHash = saltedDigest(salt, password);
  s.passwordSalt = std::move(salt);
  // Only the salted hash is kept: the password itself leaves memory at once.
  common::wipeSecret(password);
}

bool passwordMatches(const GameState& s, std::string_view entry) {
  return saltedDigest(s.passwordSalt, entry) == s.passwordHash;
}

}  // namespace engine
