// The directory listing in the usual C64 form, as kelptool prints it.
#pragma once

#include <string>

#include "model/DirEntry.h"

// Bytes 0x20..0x7E as they are, any other byte as {$xx}.
std::string PrintableName(const std::string& bytes);

// Header line `0 "NAME" ID`, one line per entry (blocks, quoted name, type with `*` before
// it for an unclosed file and `<` after it for a locked one), then `N BLOCKS FREE.`.
std::string FormatListing(const TDirectory& dir);

struct ValidationReport;
// One validation report line in plain English.
std::string FormatReport(const ValidationReport& report);
