// The saved game: every field of the game state, the generator, the virtual
// screen with its colours and cursor, and the console's keys and Caps Lock,
// in a versioned binary format with a checksum. The loader treats the file as
// hostile: every length and every field is checked before it is used.
#pragma once
#include <string>

#include "frame/game.h"

namespace app {

inline constexpr std::uint32_t kSaveVersion = 1;

// The bytes of a save of `g` as it stands at the command prompt.
std::string encodeSave(const engine::Game& g);

// Restore `g` (state and console) from `bytes`. On failure returns a short
// description of what is wrong and leaves `g` untouched.
std::string decodeSave(const std::string& bytes, engine::Game& g);

}  // namespace app
