// Turns a fuzzer input into a whole disk image, so that short inputs already reach what
// matters: the first byte picks the variant (35 or 40 tracks, with or without error bytes)
// and device flags, the error bytes (for variants that have them) come next, then the
// blocks in the order a 1541 fills a disk: the directory track first, then the tracks
// nearest to it, outwards. Whatever the input does not cover stays zero.
//
// tools/fuzz/run_fuzzers.py writes real images in this order for the seed corpus, and turns
// a finding back into a plain image for tests/data/damaged/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct DiskInput {
  std::string image;         // the image file's bytes
  std::uint16_t flags = 0;   // device flags the image is opened with
};

inline int SectorsOf(int track) {
  return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

// Tracks in the order their blocks are taken from the input.
inline std::vector<int> TrackOrder(int tracks) {
  std::vector<int> order{18};
  for (int d = 1; d < tracks; ++d) {
    if (18 - d >= 1) order.push_back(18 - d);
    if (18 + d <= tracks) order.push_back(18 + d);
  }
  return order;
}

inline std::size_t TrackOffset(int track) {
  std::size_t blocks = 0;
  for (int t = 1; t < track; ++t) blocks += static_cast<std::size_t>(SectorsOf(t));
  return blocks * 256;
}

// Fills `out`, reusing its buffer: a fresh 170 KB allocation for every run would cost more
// than the run.
inline void DiskFromInput(const std::uint8_t* data, std::size_t size, DiskInput& out) {
  const std::uint8_t head = size > 0 ? data[0] : 0;
  const int tracks = (head & 1) ? 40 : 35;
  const bool errorBytes = (head & 2) != 0;
  // Bits 2 and 3: how tracks 36-40 are recorded in the BAM (none, SpeedDOS, Dolphin DOS).
  static constexpr std::uint16_t kTrackFlags[4] = {0, 0x40, 0x40 | 0x10, 0x40 | 0x20};
  out.flags = static_cast<std::uint16_t>(0x02 | kTrackFlags[(head >> 2) & 3]);
  const std::size_t blockBytes = TrackOffset(tracks + 1);
  const std::size_t errorCount = blockBytes / 256;
  out.image.assign(blockBytes + (errorBytes ? errorCount : 0), '\0');  // keeps the capacity
  std::size_t pos = 1;
  auto take = [&](char* into, std::size_t n) {
    const std::size_t got = pos < size ? std::min(n, size - pos) : 0;
    if (got > 0) std::copy(data + pos, data + pos + got, into);
    pos += n;
  };
  if (errorBytes) take(out.image.data() + blockBytes, errorCount);
  for (int track : TrackOrder(tracks)) {
    take(out.image.data() + TrackOffset(track), static_cast<std::size_t>(SectorsOf(track)) * 256);
  }
}

}  // namespace fuzz
