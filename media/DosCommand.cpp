#include "media/DosCommand.h"

#include <cctype>

#include "bus/Bus.h"

namespace {

constexpr std::uint8_t kPollFile = 15;
constexpr std::uint8_t kPollPause = 255;  // DelayLong units of 256 timer ticks

}  // namespace

bool WaitForDrive(std::uint8_t device, int maxPolls) {
  for (int poll = 0; poll < maxPolls; ++poll) {
    std::uint8_t secondary = 15;
    BusOpen(kPollFile, device, secondary, "");
    BusClose(kPollFile);
    if (GetStatus() == 0 || GetStatus() == status::EndOfData) {
      SetStatus(0);
      return true;
    }
    BusRoutines().DelayLong(kPollPause);
  }
  return false;
}

void SendDosCommand(std::uint8_t device, const std::string& command) {
  std::uint8_t secondary = 15;
  BusOpen(kPollFile, device, secondary, command + '\0');
  if (GetStatus() != 0) return;  // the command did not reach the drive
  const std::string text = command.substr(0, command.find('\0'));
  if (text.size() >= 2 && text[0] == 'U' &&
      (text[1] == 'I' || text[1] == '.' || text[1] == ':' || text[1] == 'J' || text[1] == '9')) {
    for (int i = 0; i < 118; ++i) BusRoutines().DelayLong(198);  // a reset keeps the drive away
  }
  // The drive runs the command once the name has arrived; one busy with a long command (a
  // full format) does not take the close, so its failure says nothing: wait instead.
  BusClose(kPollFile);
  SetStatus(0);
  WaitForDrive(device);
}

bool ReadErrorChannel(std::uint8_t file, std::string& text) {
  text.clear();
  std::uint8_t secondary = 0, device = 0;
  if (BusRoutines().BusLookup(file, secondary, device) == 0) return false;
  const TBusRoutines& r = BusRoutines();
  SetStatus(0);
  r.BusTalk(device);
  if (GetStatus() == 0) r.BusTalkSecond(secondary);
  if (GetStatus() != 0) return false;
  // An error line is short; a talker that never ends it is cut off after a page.
  for (int n = 0; n < 256; ++n) {
    const std::uint8_t b = r.BusReceiveByte();
    if (GetStatus() != 0 && GetStatus() != status::EndOfData) break;
    if (b != '\r') text += static_cast<char>(b);
    if (GetStatus() == status::EndOfData) break;
  }
  r.DelayShort(100);
  const std::uint8_t kept = GetStatus();
  r.BusUntalk();
  SetStatus(kept == status::EndOfData ? 0 : kept);
  return GetStatus() == 0;
}

int DosErrorNumber(const std::string& line) {
  if (line.size() < 2 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
      !std::isdigit(static_cast<unsigned char>(line[1]))) {
    return -1;
  }
  return (line[0] - '0') * 10 + (line[1] - '0');
}
