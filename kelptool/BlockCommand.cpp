// kelptool block: one block of a disk image or of the disk in a drive, as the disk monitor
// shows it (offset, 16 bytes in hex, the bytes in the C64 glyphs), for scripts.
#include <cstdio>
#include <string>

#include "cbmfs/DiskCopy.h"
#include "diskmon/dump/BlockDump.h"
#include "kelptool/DriveSession.h"
#include "kelptool/MediumTools.h"
#include "kelptool/Tool.h"
#include "media/OpenMedium.h"
#include "platform/Status.h"

namespace {

int CmdBlock(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 3) return UsageError("block takes a disk, a track and a sector");
  const int track = dump::ParseBlockNumber(p.plain[1]);
  const int sector = dump::ParseBlockNumber(p.plain[2]);
  if (track < 0 || sector < 0) return UsageError("track and sector are numbers ($12 or 12h in hex)");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  std::unique_ptr<TFloppy1541> medium = OpenMedium(disk.medium, 1);
  if (!medium) return StatusError();
  // As in the monitor: a drive's disk may be looked at up to track 40.
  if (disk.IsDrive() && medium->MaxTrack == 35) medium->MaxTrack = 40;
  const std::int16_t check =
      medium->CheckBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector));
  if (check != 0) {
    CloseMedium(medium);
    return Failure(check == 1 ? "this track does not exist" : "this sector does not exist");
  }
  TBlockBuf block;
  medium->BeginTransfer();
  medium->GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector), block);
  // A drive's DOS says on its error channel what the read found; a block it refused
  // (a track the disk has not) holds nothing worth printing.
  std::string driveMessage;
  const bool read = GetStatus() == status::Ok || GetStatus() == status::EndOfData;
  const bool refused = read && DriveRefusedBlock(*medium, block, driveMessage) != 0;
  medium->EndTransfer();
  if (GetStatus() != status::Ok && GetStatus() != status::EndOfData) {
    const int rc = StatusError();
    CloseMedium(medium);
    return rc;
  }
  if (refused) {
    CloseMedium(medium);
    return Failure("the drive answers " + driveMessage);
  }
  SetStatus(status::Ok);
  CloseMedium(medium);
  std::fputs(dump::DumpText(block.Data).c_str(), stdout);
  if (block.Status > 1) std::fprintf(stderr, "kelptool: the block's error code is %d\n", block.Status);
  disk.Finish();
  return 0;
}

}  // namespace

std::vector<ToolCommand> BlockCommands() {
  return {
      {"block", "block DISK TRACK SECTOR [DRIVE OPTIONS]\n"
                "    Print one block as the disk monitor shows it: offset, 16 bytes in hex, the\n"
                "    bytes as C64 characters. DISK is a D64 image or drive:UNIT; numbers in hex\n"
                "    as $12 or 12h. A block with an error byte says so on stderr.", CmdBlock},
  };
}
