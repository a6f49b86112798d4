// The text source of resource files and help files, and the table of keys the code needs.
//
// Resource source, one statement a line ('#' starts a comment, texts are quoted):
//   strings NAME                      a string list, ended by "end"
//     1100 "text with %s"
//   menu NAME                         a menu bar, ended by "end"
//     submenu "~F~ile" [help N]       ... its items ... end
//     item "~O~pen" CMD [key F3] [help N] [hint "F3"]
//     separator
//   dialog NAME W H "title" [help N]  a stored dialog, ended by "end"
//     text X1 Y1 X2 Y2 "text"         label X1 Y1 X2 Y2 "text" CONTROL-INDEX
//     button X1 Y1 X2 Y2 "~O~K" CMD [default]
//     input X1 Y1 X2 Y2 MAXLEN        radio|check X1 Y1 X2 Y2 "item" "item" ...
//   filedialog NAME "title" "wildcard" "input label" "ok label" [cmd N] [help N]
//   chdirdialog NAME "title" [help N]
//
// Key table, one need a line: "strings NAME 109 1-8", "menu NAME", "dialog NAME",
// "filedialog NAME", "chdirdialog NAME".
//
// Help source: ".topic N Title" starts a topic for help context N; the lines after it are its
// text; "{shown text:N}" is a cross-reference to the topic of context N.
#pragma once

#include <string>
#include <vector>

#include "tv/HelpFile.h"
#include "tv/ResourceData.h"

namespace kresc {

// Errors are "file:line: message" lines; the result is only meaningful when errors is empty.
tv::ResourceData ParseResourceSource(const std::string& text, const std::string& file,
                                     std::vector<std::string>& errors);
// The needs of the table that `data` does not meet, one message each.
std::vector<std::string> CheckKeys(const std::string& table, const std::string& tableFile,
                                   const tv::ResourceData& data);
tv::THelpData ParseHelpSource(const std::string& text, const std::string& file,
                             std::vector<std::string>& errors);

}  // namespace kresc
