// The findings of a disk validation (blocks of two files, blocks that read with an error,
// wrong block counts) in a list dialog: title with the number of lines, as tall as the lines
// need, with a scroll bar when they do not fit on the screen, and a centred OK button.
#pragma once

#include <string>
#include <vector>

#include "cbmfs/Validate.h"
#include "tv/Window.h"

namespace ui {

// One line per finding, from main strings 1219, 1225 and 1226; names as the screen shows them.
std::vector<std::string> ValidationReportLines(const std::vector<ValidationReport>& reports);

// The dialog for these lines on a screen of `screenHeight` rows (not yet centred).
std::unique_ptr<tv::TDialog> MakeValidationReportBox(const std::vector<std::string>& lines,
                                                     int screenHeight);

// Shows the findings modally; nothing when there are none.
void ShowValidationReport(const std::vector<ValidationReport>& reports);

}  // namespace ui
