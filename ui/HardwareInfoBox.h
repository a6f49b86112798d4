// The hardware information box: the usable ports, the drives found and the free memory, one
// line each, in an information box sized for the number of lines.
#pragma once

#include <string>
#include <vector>

#include "config/Detection.h"
#include "tv/Geometry.h"

namespace ui {

// The lines as the box shows them, from the program's strings.
std::string HardwareInfoBoxText(const std::vector<InfoLine>& lines);
// The box's rectangle for a number of lines on a screen of the given height.
tv::TRect HardwareInfoBoxRect(int lineCount, int screenHeight);
// Shows the box and waits for OK.
void ShowHardwareInfoBox(const std::vector<InfoLine>& lines);

}  // namespace ui
