// SHA-256 against the standard test vectors.
#include <gtest/gtest.h>

#include "common/sha256.h"

TEST(Sha256, MatchesTheStandardVectors) {
  EXPECT_EQ(common::toHex(common::sha256("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(common::toHex(common::sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes leave no room in a 64-byte block for the padding mark and the 8-byte length, so a
  // second block is hashed.
  EXPECT_EQ(common::toHex(common::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  common::Sha256 h;  // a million 'a's fed in pieces
  const std::string chunk(1000, 'a');
  // 1000 is no multiple of 64, so each call leaves a part-filled block for the next: 40 bytes
  // after the first.
  for (int k = 0; k < 1000; ++k) h.update(chunk);
  EXPECT_EQ(common::toHex(h.finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
