# Writes the instructions document into a C++ source as bytes, for the
# browser's game, which has no files to read it from.
#   cmake -DDOCUMENT=path/DARKZONE.DOC -DOUTPUT=path/instructions_document.cpp -P EmbedDocument.cmake
file(READ "${DOCUMENT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// DARKZONE.DOC as the game ships it, made by cmake/EmbedDocument.cmake.
#include \"web/instructions_document.h\"

namespace web {
namespace {

// The document's bytes and a terminating zero, so that an empty document
// still makes an array.
const unsigned char kBytes[] = {
  ${bytes}0};

}  // namespace

std::string_view instructionsDocument() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1}; }

}  // namespace web
")
