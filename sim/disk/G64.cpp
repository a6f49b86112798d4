/*
 * Reads and writes the G64 layout declared in G64.h. Entries checks the twelve-byte header and
 * that both four-byte tables fit in the file, then hands back the half-track count and the slot
 * size. ParseG64 and G64TrackSlot both start from Entries, so they refuse the same headers.
 * ParseG64 fills a local Surface and moves it into `side` only at the end, so a refused file
 * leaves `side` as it was. WriteG64 lays each non-empty half-track in a full-size slot, in
 * half-track order, straight after the tables.
 */
#include "sim/disk/G64.h"

#include <cstring>

namespace sim::disk {

namespace {

constexpr char kSignature[] = "GCR-1541";
constexpr std::size_t kHeader = 12;

// Reads `bytes` bytes at `at` as little-endian, starting from the highest: the bytes 34 12 give
// $1234. The caller must already have checked that they lie inside `f`.
std::uint32_t Le(const std::string& f, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = (v << 8) | static_cast<std::uint8_t>(f[at + static_cast<std::size_t>(i)]);
  }
  return v;
}

void PutLe(std::string& f, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool Entries(const std::string& file, std::size_t& count, std::size_t& slot, std::string& why) {
  if (file.size() < kHeader || std::memcmp(file.data(), kSignature, 8) != 0) {
    why = "not a G64 file";
    return false;
  }
  if (file[8] != 0) {
    why = "G64 version " + std::to_string(static_cast<std::uint8_t>(file[8])) + " is not known";
    return false;
  }
  count = static_cast<std::uint8_t>(file[9]);
  slot = Le(file, 10, 2);
  if (count > static_cast<std::size_t>(Surface::kHalfTracks)) {
    why = "G64 has " + std::to_string(count) + " half-tracks; at most 84 are allowed";
    return false;
  }
  if (slot > kG64MaxTrackBytes) {
    why = "G64 track size " + std::to_string(slot) + " is larger than 7928 bytes";
    return false;
  }
  // Both tables take four bytes per entry, offsets first and speeds second, so every later table
  // read stays inside the file.
  if (file.size() < kHeader + 8 * count) {
    why = "G64 file is cut short in its track tables";
    return false;
  }
  return true;
}

}  // namespace

bool ParseG64(const std::string& file, Surface& side, std::string& why) {
  std::size_t count = 0, slot = 0;
  if (!Entries(file, count, slot, why)) return false;
  Surface parsed;
  for (std::size_t h = 0; h < count; ++h) {
    const std::size_t offset = Le(file, kHeader + 4 * h, 4);
    if (offset == 0) continue;
    // Index 0 is named track 1, index 1 track 1.5, index 2 track 2.
    const std::string where = "G64 track " + std::to_string(h / 2 + 1) + (h % 2 ? ".5" : "");
    // A track may not start inside the header or tables, and its two-byte length must be readable.
    if (offset < kHeader + 8 * count || offset + 2 > file.size()) {
      why = where + " lies outside the file";
      return false;
    }
    const std::size_t length = Le(file, offset, 2);
    // The length must fit both the format's largest track and the slot size this file declares.
    if (length > kG64MaxTrackBytes || length > slot) {
      why = where + " is " + std::to_string(length) + " bytes, longer than a G64 track may be";
      return false;
    }
    if (offset + 2 + length > file.size()) {
      why = where + " is cut short";
      return false;
    }
    // A zero-length track is handled like a missing one and leaves that half-track empty.
    if (length == 0) continue;
    const std::uint32_t speed = Le(file, kHeader + 4 * count + 4 * h, 4);
    const auto zone = speed <= 3 ? static_cast<std::uint8_t>(speed)
                                 : ZoneOf(static_cast<int>(h / 2 + 1));
    parsed.HalfTrack(static_cast<int>(h)) = Track(file.substr(offset + 2, length), zone);
  }
  side = std::move(parsed);
  return true;
}

std::string WriteG64(const Surface& side) {
  constexpr std::size_t count = Surface::kHalfTracks;
  std::string file(kHeader + 8 * count, '\0');
  std::memcpy(file.data(), kSignature, 8);
  file[9] = static_cast<char>(count);
  PutLe(file, 10, kG64MaxTrackBytes, 2);
  for (std::size_t h = 0; h < count; ++h) {
    const Track& t = side.HalfTrack(static_cast<int>(h));
    if (t.Empty()) continue;
    // The offset is the file's size before this record is appended, so the first track lands at 12
    // + 8 * 84 = 684 and each later one 2 + 7928 = 7930 bytes after the one before.
    PutLe(file, kHeader + 4 * h, static_cast<std::uint32_t>(file.size()), 4);
    PutLe(file, kHeader + 4 * count + 4 * h, t.Zone(), 4);
    std::string record(2 + kG64MaxTrackBytes, '\0');
    // A track longer than the slot is cut to 7928 bytes; a shorter one is zero-padded to the full
    // slot, which keeps the fixed stride.
    const std::size_t length = std::min(t.Bytes().size(), kG64MaxTrackBytes);
    PutLe(record, 0, static_cast<std::uint32_t>(length), 2);
    std::memcpy(record.data() + 2, t.Bytes().data(), length);
    file += record;
  }
  return file;
}

// False when the header is refused, the half-track lies past the table, it has no track, or its
// whole slot would run past the end of the file; `offset` may already be set even then.
bool G64TrackSlot(const std::string& file, int halfTrack, std::size_t& offset, std::size_t& slot) {
  std::size_t count = 0;
  std::string why;
  if (!Entries(file, count, slot, why) || halfTrack < 0 ||
      static_cast<std::size_t>(halfTrack) >= count) {
    return false;
  }
  offset = Le(file, kHeader + 4 * static_cast<std::size_t>(halfTrack), 4);
  return offset != 0 && offset + 2 + slot <= file.size();
}

}  // namespace sim::disk
