#include "media/DriveRoutines.h"

#include "asm6502/fast1541.h"
#include "asm6502/fast1581.h"
#include "asm6502/trackreader.h"
#include "asm6502/format1541.h"
#include "asm6502/filereader.h"

namespace {
namespace r1541 = asm6502::fast1541;
namespace r1581 = asm6502::fast1581;
namespace rtrack = asm6502::trackreader;
namespace rformat = asm6502::format1541;
constexpr std::uint16_t kLoad1541 = 0x0500;
constexpr std::uint16_t kLoad1581 = 0x0500;  // "UC" runs it there
namespace rfile = asm6502::filereader;
constexpr std::uint16_t kLoadFileReader = 0x04D8;
constexpr std::uint16_t kU4Target = 0x0503;  // where the drives' user vector for "U4" leads
static_assert(rfile::at_first == kLoadFileReader && rfile::at_entry == kU4Target);
static_assert(r1541::at_entry >= kLoad1541 && r1541::at_sendfrom > kLoad1541);
static_assert(r1581::at_entry == kLoad1581);
constexpr std::uint16_t kLoadTrackReader = 0x0500;
static_assert(rtrack::at_entry > kLoadTrackReader);
static_assert(sizeof(rtrack::kBytes) <= 0x0800 - kLoadTrackReader);  // the 1541's RAM ends there
constexpr std::uint16_t kLoadFormat = 0x0400;
static_assert(rformat::at_entry == kLoadFormat && sizeof(rformat::kBytes) == 514);
}  // namespace

const DriveRoutine& Routine1541() {
  static const DriveRoutine routine{
      .bytes = r1541::kBytes,
      .load = kLoad1541,
      .entry = r1541::at_entry,
      .sendFromOffset = static_cast<std::uint16_t>(r1541::at_sendfrom - kLoad1541),
      .mode1571Offset = static_cast<std::uint16_t>(r1541::at_n1571 - kLoad1541),
  };
  return routine;
}

const DriveRoutine& Routine1581() {
  static const DriveRoutine routine{.bytes = r1581::kBytes, .load = kLoad1581, .entry = r1581::at_entry};
  return routine;
}

const DriveRoutine& RoutineTrackReader() {
  static const DriveRoutine routine{
      .bytes = rtrack::kBytes, .load = kLoadTrackReader, .entry = rtrack::at_entry};
  return routine;
}

const DriveRoutine& RoutineFormat1541() {
  static const DriveRoutine routine{.bytes = rformat::kBytes, .load = kLoadFormat, .entry = rformat::at_entry};
  return routine;
}

const DriveRoutine& RoutineFileReader() {
  static const DriveRoutine routine{
      .bytes = rfile::kBytes,
      .load = kLoadFileReader,
      .entry = rfile::at_entry,
      .firstBlockOffset = static_cast<std::uint16_t>(rfile::at_first - kLoadFileReader),
  };
  return routine;
}
