// A shared game played back in the page, from the code of a #replay= link: the
// code read back as the terminal reads it (a damaged, cut or foreign one
// refused with the decoder's reason), the page told what may differ, the game
// played on the page's grid at the viewer's pace as --replay plays it at a
// terminal, and the page told how it ended. The page's saves and captain's
// log are left alone: nothing is saved or logged.
#pragma once
#include <string>
#include <string_view>

#include "frame/game.h"
#include "web/page.h"

namespace web {

// Plays `code` back on `page`; `docs` are the instructions the page shows
// and `release` is the program's.
void replayInPage(Page& page, std::string_view code, engine::DocumentSource& docs, const std::string& release);

}  // namespace web
