// The saved game: the game state, the console (its colours, keys, Caps Lock
// and the whole virtual screen) and the keys typed since the game's title, in
// a versioned binary format with a checksum. Decoding needs no game, console
// or terminal: it checks a file and gives back what it holds, and restoring
// that into a running game is a separate step.
//
// Format 2: "DZSAVE\n\0", the version (2), the length of the body, the body,
// and the SHA-256 of the body. The body is a list of sections, each a 4-byte
// tag, a length and its contents: "GAME" the game state, "CONS" the console,
// "KEYS" the key history, "SEED" the seed, whether it was the galaxy of the
// day, and the instructions the game read. A reader skips the sections it
// does not know, so a later release can add one without breaking this one;
// a save without "SEED" (an early one of this format) is a game whose seed
// is unknown. Format 1 (the body is the state and the console, untagged, and
// there are no keys) is still read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/game.h"
#include "frame/key_history.h"
#include "host/result.h"
#include "terminal/screen.h"

namespace app {

inline constexpr std::uint32_t kSaveVersion = 2;

// The console's own state, kept apart from the screen.
struct ConsoleState {
  int fg = 7, bg = 0;
  bool blink = false, capsLock = false, keyLine = false;
  std::string keys[11];  // the texts of F1-F10, from 1
  terminal::Screen screen;
};

// What a checked save holds.
struct SaveContents {
  engine::GameState state;
  ConsoleState console;
  console::KeyHistory keys;
};

// A game as it stands at the command prompt, taken without encoding it, so
// that it can be saved later: the keys by their count, since the keys typed
// before a prompt stay as they are after it.
struct SavePoint {
  engine::GameState state;
  ConsoleState console;
  std::size_t keys = 0;
  bool keysKept = true;
};
SavePoint savePointOf(const engine::Game& g);

// The bytes of a save of `g` as it stands at the command prompt.
std::string encodeSave(const engine::Game& g);
// The bytes of a save of the prompt `at`, whose keys are the first of
// `history` (none when the history has been given up since).
std::string encodeSave(const SavePoint& at, const console::KeyHistory& history);

// The contents of a save file, or why it cannot be trusted.
Result<SaveContents> decodeSave(std::string_view bytes);

// Put a decoded save into `g`: state, console and key history.
void restoreSave(const SaveContents& saved, engine::Game& g);

}  // namespace app
