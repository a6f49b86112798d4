#include "media/TrackReader.h"

#include <string>

#include "media/DriveRoutines.h"
#include "media/Geometry.h"

namespace {

constexpr std::uint8_t kLinkRequest = 0xF0;

std::string Address(std::uint16_t a) {
  return {static_cast<char>(a & 0xFF), static_cast<char>(a >> 8)};
}

}  // namespace

int TrackReaderSession::SectorsOn(int track) {
  if (track > geometry::kMaxTrack1541 && track <= 42) return 17;
  return geometry::Sectors1541(track);
}

bool TrackReaderSession::Open(std::uint8_t device) {
  Close();
  if (DetectDriveAlone(device) == 0) return false;
  const DriveRoutine& r = RoutineTrackReader();
  const std::string bytes(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
  if (!fast_.Open(device, bytes, r.load, "M-E" + Address(r.entry))) return false;
  fast_.DosMemoryUsed();
  running_ = true;
  return true;
}

bool TrackReaderSession::Fail() {
  running_ = false;
  fast_.LinkLost();
  return false;
}

bool TrackReaderSession::Send(std::uint8_t byte) {
  return running_ && (fast_.Link().Send(byte) || Fail());
}

bool TrackReaderSession::RequestBlocks(int track, const std::vector<std::uint8_t>& skipped) {
  const int wanted = SectorsOn(track) - static_cast<int>(skipped.size());
  if (wanted <= 0) return running_;
  if (!Send(static_cast<std::uint8_t>(track)) || !Send(static_cast<std::uint8_t>(wanted)) ||
      !Send(static_cast<std::uint8_t>(skipped.size()))) {
    return false;
  }
  for (std::uint8_t s : skipped) {
    if (!Send(s)) return false;
  }
  return true;
}

bool TrackReaderSession::ReceiveRecord(RawSector& record) {
  if (!running_) return false;
  for (std::uint8_t& b : record) {
    if (!fast_.Link().ReceivePairs(b)) return Fail();
  }
  return true;
}

bool TrackReaderSession::ReadLinks(int track, std::vector<Link>& links) {
  const int n = SectorsOn(track);
  links.assign(static_cast<std::size_t>(n), Link{0xFF, 0xFF});
  if (n == 0) return running_;
  if (!Send(static_cast<std::uint8_t>(track)) || !Send(static_cast<std::uint8_t>(n)) ||
      !Send(kLinkRequest)) {
    return false;
  }
  for (int s = n - 1; s >= 0; --s) {
    Link& l = links[static_cast<std::size_t>(s)];
    if (!fast_.Link().ReceivePairs(l[0]) || !fast_.Link().ReceivePairs(l[1])) return Fail();
  }
  return true;
}

void TrackReaderSession::Close() {
  running_ = false;
  fast_.Close();
}
