// Command numbers and refresh broadcasts of the application (the medium kinds they name are
// model/Medium.h's). Commands 100 to 200
// belong to one panel each; commands from 2000 up are always enabled. Key bindings
// (data/commands.txt) and the menus of the resource files use these numbers.
#pragma once

#include <cstdint>

namespace shell {

enum : std::uint16_t {
  // Copies between two panels, named source to target; each needs both panels open.
  cmCopyPcToDrive = 100, cmCopyPcToImage = 101, cmCopyPcToTape = 102, cmCopyPcToMemory = 106,
  cmCopyDriveToImage = 120, cmCopyDriveToTape = 122, cmCopyDriveToPc = 123,
  cmCopyDriveToMemory = 127,
  cmCopyImageToDrive = 140, cmCopyImageToTape = 142, cmCopyImageToPc = 143,
  cmCopyImageToMemory = 150,
  cmCopyTapeToDrive = 170, cmCopyTapeToImage = 171, cmCopyTapeToPc = 172,
  cmCopyTapeToMemory = 178,
  cmCopyMemoryToPc = 190, cmCopyMemoryToDrive = 191, cmCopyMemoryToImage = 192,
  cmCopyMemoryToTape = 193,

  // Mark all and unmark all of the five panels: the only commands after which the menu bar
  // is not rebuilt.
  cmPcMarkAll = 108, cmPcUnmarkAll = 109,
  cmDriveMarkAll = 131, cmDriveUnmarkAll = 132,
  cmImageMarkAll = 156, cmImageUnmarkAll = 157,
  cmTapeMarkAll = 181, cmTapeUnmarkAll = 182,
  cmMemMarkAll = 194, cmMemUnmarkAll = 195,
  // Files and the medium of one panel: delete, rename, type, validate, wipe; the medium's
  // own file (image or archive) deleted and renamed; the undelete window and the editor.
  cmPcRename = 103, cmPcDelete = 104,
  cmDriveDelete = 124, cmDriveRename = 125, cmDriveFileType = 130, cmDriveUndelete = 133,
  cmDriveEditDirectory = 134, cmDriveValidate = 135, cmDriveRenameDisk = 136,
  cmImageDelete = 144, cmImageDeleteFile = 145, cmImageRename = 146, cmImageRenameImage = 147,
  cmImageValidate = 153, cmImageWipe = 154, cmImageFileType = 155, cmImageUndelete = 158,
  cmImageEditDirectory = 159,
  cmTapeDeleteFile = 173, cmTapeDelete = 174, cmTapeRenameTape = 175, cmTapeRename = 176,
  cmTapeEditDirectory = 183, cmTapeFileType = 184, cmTapeValidate = 185,
  cmMemDelete = 196, cmMemRename = 197, cmMemFileType = 199,
  // The file list catalogue: a panel's files, or its medium, added to it.
  cmPcAddToList = 107, cmDriveAddToList = 128, cmDriveAddMedium = 129, cmImageAddToList = 151,
  cmImageAddMedium = 152, cmTapeAddToList = 179, cmTapeAddMedium = 180,
  // Viewing the file under the cursor of a panel.
  cmPcView = 105, cmDriveView = 126, cmImageView = 149, cmTapeView = 177, cmMemView = 198,
  // Exporting the selected files of a panel as PC text or pictures.
  cmPcExport = 110, cmDriveExport = 137, cmImageExport = 160, cmTapeExport = 186,
  cmMemExport = 200,
  // Whole disks from the drive and image panels.
  cmDiskToImage = 121, cmImageToDisk = 141, cmMonitorImage = 148,

  cmBrowsePcDir = 2000, cmOpenPcPanel = 2001, cmChangePcDir = 2002, cmCreatePcDir = 2003,
  cmOpenDrivePanel = 2100, cmDriveStatus = 2101, cmFormatDrive = 2102, cmDriveCommand = 2103,
  cmMonitorDrive = 2104,
  cmOpenImagePanel = 2200, cmCreateImage = 2201, cmChangeImageDir = 2202,
  cmOpenTapePanel = 2300, cmCreateTape = 2301, cmChangeTapeDir = 2302,
  cmConfigure = 2400, cmHardwareInfo = 2500, cmAbout = 2501,
  // Our own: the shell (a terminal shell in place of the DOS shell).
  cmDosShell = 2510,
  cmOpenMemoryPanel = 3300, cmShowList = 3400, cmChooseList = 3401, cmLastOperationTime = 3402,
};

// Broadcasts that tell the panels a medium changed.
enum : std::uint16_t {
  cmDriveChanged = 2600, cmImagesChanged = 2900, cmTapesChanged = 2901, cmPcChanged = 2902,
  cmMemoryChanged = 2903, cmPcDirsChanged = 2904,
};

constexpr bool IsMarkCommand(std::uint16_t command) {
  switch (command) {
    case cmPcMarkAll: case cmPcUnmarkAll: case cmDriveMarkAll: case cmDriveUnmarkAll:
    case cmImageMarkAll: case cmImageUnmarkAll: case cmTapeMarkAll: case cmTapeUnmarkAll:
    case cmMemMarkAll: case cmMemUnmarkAll:
      return true;
    default:
      return false;
  }
}

}  // namespace shell
