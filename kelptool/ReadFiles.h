// kelptool's read on any medium: the first file a NAME selects into an output file, or every
// file it selects into a PC folder (a path ending in '/', or an existing folder).
#pragma once

#include <string>

#include "kelptool/NameLookup.h"

// Into a folder, each file gets the name a copy into a PC folder gives it (NAME.PRG, then
// NAME.000, ...); with `force` a file that was there before the run is overwritten instead.
// A missing folder is created. Each file written is printed; a failure is reported and the
// rest are still read. Returns the exit code.
int ReadSelected(const MediumRef& medium, const NameArg& name, const std::string& output,
                 bool force);
