// The C64 screen font the viewer shows C64 text in. On this host the glyphs are drawn as
// Unicode characters (tv/C64Glyphs.h), but the font file "charset.c64" in the program folder
// still has to be there whenever a C64 set is loaded: without it the program ends with
// "CHARSET.C64 not found" after the program folder, on the terminal it gives back.
#pragma once

namespace view {

// Checks the font file for set 1 or 2; returns only when it can be read.
void LoadC64Font(int set);

}  // namespace view
