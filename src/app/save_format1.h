// Reading a save of the first release (format 1); see save_game.h.
#pragma once
#include <string_view>

#include "app/save_game.h"
#include "host/result.h"

namespace app::save {

// The contents of a format-1 body whose checksum has been checked.
Result<SaveContents> decodeFormat1(std::string_view body);

}  // namespace app::save
