// The instructions document built into the browser's game (made from
// data/DARKZONE.DOC at build time), which reads it from memory as the
// terminal game reads the file.
#pragma once
#include <string_view>

namespace web {

std::string_view instructionsDocument();

}  // namespace web
