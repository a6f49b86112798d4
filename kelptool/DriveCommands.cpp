// kelptool commands for whole drives: search the bus and describe the hardware, format the
// disk in a drive, copy a whole disk between a drive and a D64 image.
#include <cstdio>
#include <string>

#include "bus/Bus.h"
#include "platform/Status.h"
#include "cbmfs/DiskCopy.h"
#include "cbmfs/FormatDisk.h"
#include "cbmfs/WholeImage.h"
#include "config/Detection.h"
#include "kelptool/DriveSession.h"
#include "kelptool/Tool.h"
#include "media/DosCommand.h"
#include "media/Floppy1541.h"
#include "platform/Machine.h"
#include "sim/Settings.h"

namespace {

// After a DOS command: the drive's verdict as the exit code.
int DriveVerdict(std::uint8_t unit, const DriveSession& session) {
  // The bus status of the DOS command is checked first, then the error channel. Its DOS number
  // decides: "00, OK" or any number below 20 is success, and 20 or more becomes a failure quoting
  // the line. Finish runs only on success.
  if (GetStatus() != status::Ok) return StatusError();
  std::string line;
  BusReadStatus(unit, line);
  SetStatus(status::Ok);
  if (DosErrorNumber(line) >= 20) return Failure("the drive answers " + line);
  session.Finish();
  return 0;
}

// --mode defaults to "0" and must be exactly "0", "1" or "2", so "01" or "3" is refused. The digit
// is turned into a number by its offset from '0': "2" gives 2.
bool ParseCopyMode(const ParsedArgs& p, int& mode) {
  const std::string text = p.Value("--mode", "0");
  if (text != "0" && text != "1" && text != "2") return false;
  mode = text[0] - '0';
  return true;
}

// drives builds no DriveSession: it sets up the simulated machine itself and takes only --timing.
int CmdDrives(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, {}, {"--timing"});
  if (!p.bad.empty()) return UsageError(p.bad);
  if (!p.plain.empty()) return UsageError("drives takes no arguments");
  sim::UseSimulation();
  platform::Machine& machine = platform::CurrentMachine();
  const double start = machine.MachineSeconds();
  // The ports as start-up probes them, then the search with the timer routines.
  PortFlags usable{0, 1, 1, 1, 1, 1, 1};
  for (int i = 1; i <= 6; ++i) {
    const std::uint16_t base = PortBaseAddress(i);
    auto& flag = usable[static_cast<std::size_t>(i)];
    // A port with no base address, or one whose register does not echo, is dropped.
    if (base == 0 || !PortEchoes(base)) {
      flag = 0;
      continue;
    }
    // A port from 4 to 6 that has the same base address as port 1, 2 or 3 is dropped, so one piece
    // of hardware is searched once. For example, port 5 at the base of port 2 gets usable[5] = 0.
    // Its own turn later cannot set it back, because the loop only ever clears flags.
    for (int f = 4; f <= 6 && i <= 3; ++f) {
      if (PortBaseAddress(f) == base) usable[static_cast<std::size_t>(f)] = 0;
    }
    // A port with a printer on it is dropped as well.
    if (PrinterOnPort(i) != 0) flag = 0;
  }
  InstallTimerRoutines();
  std::string lines;
  // These are the starting values handed to SearchDrive by reference. It reports where a drive was
  // found through them, and a type of 0 means it found none.
  std::uint8_t port = 1, cableCode = 0, unit = 8;
  const std::uint16_t type = SearchDrive(port, cableCode, unit, usable, lines);
  std::fputs(lines.c_str(), stdout);
  if (type == 0) {
    std::printf("no drive found\n\n");
  } else {
    std::printf("found a %u at unit %u, port %u, %s cable\n\n", type, unit, port,
                cableCode == cable::X1541 ? "X1541" : "Orvelix");
    // The bus is opened on the found port and cable only when a drive was found.
    BusInit(BusPortArgument(port), cableCode);
  }
  HardwareSettings settings;
  settings.port = port;
  settings.cable = cableCode;
  // The hardware information is given the usable flags and the port and cable as the search left
  // them.
  std::fputs(HardwareInfoText(HardwareInfoLines(usable, settings)).c_str(), stdout);
  if (p.Has("--timing")) std::printf("virtual %.3f s\n", machine.MachineSeconds() - start);
  // The exit code is 1 when no drive was found, even though the hardware information is still
  // printed.
  return type != 0 ? 0 : 1;
}

int CmdFormat(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--tracks", "--ext"}), WithDriveFlags({"--double-sided"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("format takes a unit and NAME[,ID]");
  std::uint8_t unit = 0;
  if (int rc = ParseUnit(p.plain[0], unit); rc >= 0) return rc;
  const std::string& nameAndId = p.plain[1];
  const auto comma = nameAndId.find(',');
  // Without a comma, substr(0, npos) is the whole text. For "DISK,AB" the comma is at 4, the name
  // has 4 characters and the ID has 7 - 4 - 1 = 2.
  if (nameAndId.substr(0, comma).size() > 16) return UsageError("a disk name has at most 16 characters");
  if (comma != std::string::npos && nameAndId.size() - comma - 1 > 2) {
    return UsageError("a disk ID has at most 2 characters");
  }
  const std::string tracks = p.Value("--tracks", "35");
  const std::string ext = p.Value("--ext", "speeddos");
  if (tracks != "35" && tracks != "40") return UsageError("--tracks must be 35 or 40");
  if (ext != "speeddos" && ext != "dolphin") return UsageError("--ext must be speeddos or dolphin");
  DriveSession session;
  if (int rc = session.Start(p); rc >= 0) return rc;
  session.WaitReady(unit);
  // The access method from --speed is the base. --double-sided adds Native1571, and 40 tracks add
  // Tracks40 with the layout --ext names. The cast is needed because | on uint16_t values gives an
  // int.
  std::uint16_t flags = session.Flags();
  if (p.Has("--double-sided")) flags |= mflag::Native1571;
  if (tracks == "40") {
    const std::uint16_t table = ext == "dolphin" ? mflag::Dolphin40 : mflag::SpeedDos40;
    flags = static_cast<std::uint16_t>(flags | mflag::Tracks40 | table);
  }
  // How the format went is read afterwards from the status and the drive's error channel in
  // DriveVerdict.
  FormatDisk(unit, flags, nameAndId);
  return DriveVerdict(unit, session);
}

int CmdReadDisk(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--mode"}), WithDriveFlags({"--errors", "--40"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("read-disk takes a unit and an image");
  std::uint8_t unit = 0;
  if (int rc = ParseUnit(p.plain[0], unit); rc >= 0) return rc;
  int mode = 0;
  if (!ParseCopyMode(p, mode)) return UsageError("--mode takes 0, 1 or 2");
  DriveSession session;
  if (int rc = session.Start(p); rc >= 0) return rc;
  session.WaitReady(unit);
  std::uint16_t flags = session.Flags();
  // --40 only adds Tracks40 to the flags of the access method.
  if (p.Has("--40")) flags |= mflag::Tracks40;
  TBlockList disk = ReadDisk(unit, flags, mode);
  if (!disk) {
    // A null disk list with status Ok is given CannotOpenMedium, so that StatusError has a failure
    // status to report.
    if (GetStatus() == status::Ok) SetStatus(status::CannotOpenMedium);
    return StatusError();
  }
  // The image is written before Finish, so --timing also counts the time spent writing the file.
  if (!WriteImage(p.plain[1], disk.get(), p.Has("--errors"))) return StatusError();
  session.Finish();
  return 0;
}

int CmdWriteDisk(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--mode"}), DriveFlagOptions());
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("write-disk takes an image and a unit");
  std::uint8_t unit = 0;
  // The arguments are in the reverse order of read-disk: the image first, then the unit.
  if (int rc = ParseUnit(p.plain[1], unit); rc >= 0) return rc;
  int mode = 0;
  if (!ParseCopyMode(p, mode)) return UsageError("--mode takes 0, 1 or 2");
  // The image is read before the session starts, so an image that cannot be read fails without
  // touching the bus.
  TBlockList disk = ReadImage(p.plain[0]);
  if (!disk) return StatusError();
  DriveSession session;
  if (int rc = session.Start(p); rc >= 0) return rc;
  session.WaitReady(unit);
  if (!WriteDisk(unit, session.Flags(), mode, disk.get())) return StatusError();
  session.Finish();
  return 0;
}

}  // namespace

// Lists the whole-drive commands with their help texts. The drive options are described once, in
// the write-disk text.
std::vector<ToolCommand> DriveCommands() {
  return {
      {"drives", "drives [--timing]\n"
                 "    Search every port, both cables and units 8 to 11 as start-up does, print\n"
                 "    the search lines and what was found, then the hardware information.",
       CmdDrives},
      {"format", "format UNIT NAME[,ID] [--tracks 35|40] [--ext speeddos|dolphin] [--double-sided]\n"
                 "        [DRIVE OPTIONS]\n"
                 "    Format the disk in the drive (ID 00 when none is given). A 1581, and a\n"
                 "    1570 or 1571 with --double-sided, are formatted by their DOS; a 1541 (or a\n"
                 "    1570 with 40 tracks, a 1571 in 1541 mode) by our routine, which writes and\n"
                 "    reads back every track. 40 tracks get the BAM extension --ext names.",
       CmdFormat},
      {"read-disk", "read-disk UNIT IMAGE.d64 [--mode 0|1|2] [--errors] [--40] [DRIVE OPTIONS]\n"
                    "    Copy the whole disk into an image: mode 0 every block, 1 the used blocks\n"
                    "    (free ones become zeros), 2 the used blocks and all of track 18.\n"
                    "    --errors appends the error bytes; a read error is answered by --on-error\n"
                    "    (at --speed 3 the track reader reads whole tracks and keeps each block's\n"
                    "    error code without asking). --40 reads tracks 36 to 40 as well when the\n"
                    "    disk has them.",
       CmdReadDisk},
      {"write-disk", "write-disk IMAGE.d64 UNIT [--mode 0|1|2] [DRIVE OPTIONS]\n"
                     "    Copy an image block by block onto the disk in the drive.\n"
                     "    Drive options: --speed 1 (the drive's DOS), 2 (blocks through our routine in\n"
                     "    the drive, which must be alone on the bus) or 3 (as 2; a 1541, 1570 or 1571\n"
                     "    also reads whole files and tracks, scratches and validates with routines of\n"
                     "    their own),\n"
                     "    --on-error skip|retry|abort (default abort), and the bus options.",
       CmdWriteDisk},
  };
}
