// The question asked before files are copied to the PC: plain PC files (No), P00 containers
// (Yes) or nothing (Cancel). Texts from the "CopyMessageBox" list of the resource file.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// Returns cmNo (13) for plain files, cmYes (12) for containers, cmCancel (11).
std::uint16_t CopyMessageBox(const std::string& question);

}  // namespace ui
