// Reading a save of the first release (format 1); see save_game.h.
#pragma once
#include <string_view>

#include "host/result.h"
#include "saves/save_game.h"

namespace app::save {

// The contents of a format-1 body whose checksum has been checked.
Result<SaveContents> decodeFormat1(std::string_view body);

}  // namespace app::save
