// Logical files on the bus in the manner of the Commodore's own system: a file number stands
// for a device and a secondary address, opened once with an optional name, then read and
// written, and closed. At most 10 are open; numbers run from 1 to 15. Also reading a drive's
// error channel and sending DOS commands, both through logical file 10.
#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "bus/Driver.h"
#include "bus/Routines.h"

namespace busdrv {

namespace {

constexpr int kMaxOpen = 10;
constexpr std::uint8_t kStatusFile = 10;

const TBusRoutines& R() { return BusRoutines(); }

// A name ends at its first zero byte, as the drive sees it.
std::string Terminated(const std::string& name) { return name.substr(0, name.find('\0')); }

}  // namespace

std::uint8_t BusLookup(std::uint8_t file, std::uint8_t& secondary, std::uint8_t& device) {
  secondary = 0;
  device = 0;
  if (file == 0 || file > 15 || Driver().files[file - 1u].file == 0) {
    SetStatus(busstatus::FileNotOpen);
    return 0;
  }
  const FileEntry& e = Driver().files[file - 1u];
  secondary = e.secondary;
  device = e.device;
  return e.file;
}

void BusSendOpen(std::uint8_t device, std::uint8_t& secondary, const std::string& name) {
  SetStatus(0);
  if (secondary > 0x7F) {
    SetStatus(busstatus::SecondaryTooHigh);
    return;
  }
  const std::string text = Terminated(name);
  if (text.empty()) return;  // the open is the table entry alone
  R().BusListen(device);
  if (GetStatus() != 0) return R().BusAbort();
  secondary = static_cast<std::uint8_t>(secondary | 0xF0);
  R().BusSecond(secondary);
  if (GetStatus() != 0) return R().BusAbort();
  for (char c : text) {
    R().BusOut(static_cast<std::uint8_t>(c));
    if (GetStatus() != 0) return R().BusAbort();
  }
  R().BusUnlisten();
  R().DelayLong(16);
}

void BusOpen(std::uint8_t file, std::uint8_t device, std::uint8_t& secondary, const std::string& name) {
  std::uint8_t s = 0, d = 0;
  if (file == 0) return SetStatus(busstatus::FileZero);
  if (file <= 15 && Driver().files[file - 1u].file != 0) return SetStatus(busstatus::FileOpen);
  if (Driver().openCount >= kMaxOpen) return SetStatus(busstatus::TooManyFiles);
  if (file > 15) {
    // Beyond the table: the lookup's answer for such numbers.
    BusLookup(file, s, d);
    return;
  }
  SetStatus(0);
  secondary = static_cast<std::uint8_t>(secondary | 0x60);
  const std::uint8_t kept = secondary;
  std::uint8_t sendSecondary = secondary;
  R().BusSendOpen(device, sendSecondary, name);
  if (GetStatus() == 0) {
    Driver().files[file - 1u] = FileEntry{file, kept, device};
    ++Driver().openCount;
  }
}

void BusClose(std::uint8_t file) {
  std::uint8_t s = 0, d = 0;
  if (BusLookup(file, s, d) == 0) {
    SetStatus(0);
    return;
  }
  if (s < 0x80) {
    SetStatus(0);
    R().BusListen(d);
    // The old routines send CLOSE and UNLISTEN whatever LISTEN did.
    if (GetStatus() == 0 || Driver().old) {
      R().BusSecond(static_cast<std::uint8_t>((s & 0xEF) | 0xE0));
      if (GetStatus() == 0 || Driver().old) R().BusUnlisten();
    }
  }
  Driver().files[file - 1u] = FileEntry{};
  --Driver().openCount;
}

std::uint8_t BusReadByte(std::uint8_t file) {
  std::uint8_t s = 0, d = 0;
  if (BusLookup(file, s, d) == 0) return 0;
  R().BusTalk(d);
  if (GetStatus() != 0) return 0;
  R().BusTalkSecond(s);
  if (GetStatus() != 0) return 0;
  const std::uint8_t b = R().BusReceiveByte();
  R().DelayShort(100);
  const std::uint8_t kept = GetStatus();
  R().BusUntalk();
  SetStatus(kept);
  return b;
}

void BusWrite(std::uint8_t file, const std::string& bytes) {
  std::uint8_t s = 0, d = 0;
  if (BusLookup(file, s, d) == 0) return;
  R().BusListen(d);
  if (GetStatus() != 0) return;
  R().BusSecond(s);
  if (GetStatus() != 0) return;
  for (char c : bytes) {
    R().BusOut(static_cast<std::uint8_t>(c));
    if (GetStatus() != 0) break;
  }
  const std::uint8_t kept = GetStatus();
  R().BusUnlisten();  // sends the held-back last byte with EOI
  SetStatus(kept != 0 ? kept : GetStatus());
}

void BusReadStatus(std::uint8_t device, std::string& text) {
  text.clear();
  std::uint8_t secondary = 15;
  BusOpen(kStatusFile, device, secondary, "");
  if (GetStatus() != 0) return;
  R().BusTalk(device);
  if (GetStatus() == 0) R().BusTalkSecond(0x6F);
  if (GetStatus() != 0) {
    const std::uint8_t kept = GetStatus();
    BusClose(kStatusFile);
    SetStatus(kept);
    return;
  }
  // The status line is short; a talker that never ends it is cut off after a page.
  for (int n = 0; n < 256; ++n) {
    const std::uint8_t b = R().BusReceiveByte();
    if (GetStatus() != 0) break;
    if (b < 0x7A) text += static_cast<char>(b);
  }
  R().DelayShort(100);
  const std::uint8_t kept = GetStatus();
  R().BusUntalk();
  BusClose(kStatusFile);
  SetStatus(kept);
}

void BusCommand(std::uint8_t device, const std::string& command) {
  std::uint8_t secondary = 15;
  BusOpen(kStatusFile, device, secondary, command);
  if (GetStatus() != 0) return;
  // A reset command keeps the drive away for a while: wait about five seconds.
  const std::string text = Terminated(command);
  if (text.size() >= 2 && text[0] == 'U' &&
      (text[1] == 'I' || text[1] == '.' || text[1] == ':' || text[1] == 'J' || text[1] == '9')) {
    for (int i = 0; i < 118; ++i) R().DelayLong(198);
  }
  BusClose(kStatusFile);
}

std::size_t BusRead(std::uint8_t file, std::string& into, std::size_t count) {
  std::size_t n = 0;
  while (n < count) {
    const std::uint8_t b = BusReadByte(file);
    if (GetStatus() != 0 && GetStatus() != busstatus::Eoi) break;
    into += static_cast<char>(b);
    ++n;
    if (GetStatus() == busstatus::Eoi) break;
  }
  return n;
}

}  // namespace busdrv
