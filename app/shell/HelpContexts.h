// Help contexts of the program: each has a status-line hint ("StatusMessage" in the resource
// files) and a help topic (kelpton.hlp, kelptond.hlp). Contexts 0 to 99 show the full status
// line (Alt-X, F1, Alt-F3, F6); from 100 up only F1. The hints of hcDrivePanel and hcDriveMenu
// are format strings that receive the drive type.
#pragma once

#include <cstdint>

namespace shell {

enum : std::uint16_t {
  hcDesktop = 0,
  hcQuestion = 2,  // copy and catalogue questions
  hcProgramMenu = 10, hcImageMenu = 12, hcTapeMenu = 13, hcPcMenu = 14,
  hcMemoryMenu = 15, hcListMenu = 16, hcWindowMenu = 17, hcHelpMenu = 18,
  hcDrivePanel = 200, hcImagePanel = 201, hcTapePanel = 202, hcPcPanel = 203,
  hcMemoryPanel = 204, hcViewer = 205, hcDiskMonitor = 206, hcUndelete = 207,
  hcFileDialog = 208, hcRenameFile = 209, hcRenameMedium = 210, hcFormat = 211,
  hcDriveCommand = 212, hcFileType = 213, hcSortType = 214, hcViewMode = 215,
  hcAddMedium = 216, hcListFile = 217, hcProgress = 218, hcAbout = 219, hcLanguage = 220,
  hcHardwareInfo = 221, hcReadError = 222, hcDriveMenu = 223, hcConfig = 600,
};

}  // namespace shell
