#include "sim/disk/Track.h"

namespace sim::disk {

std::uint8_t Track::ByteAt(std::size_t pos) const {
  const std::size_t bits = Bits();
  pos %= bits;
  const std::size_t shift = pos % 8;
  const std::size_t i = pos / 8;
  const auto first = static_cast<std::uint8_t>(bytes_[i]);
  if (shift == 0) return first;
  const auto second = static_cast<std::uint8_t>(bytes_[(i + 1) % bytes_.size()]);
  return static_cast<std::uint8_t>((first << shift) | (second >> (8 - shift)));
}

void Track::ReadBytes(std::size_t pos, std::size_t count, std::uint8_t* out) const {
  for (std::size_t i = 0; i < count; ++i) out[i] = ByteAt(pos + 8 * i);
}

void Track::PutByte(std::size_t pos, std::uint8_t value) {
  const std::size_t bits = Bits();
  for (int b = 7; b >= 0; --b, ++pos) {
    const std::size_t p = pos % bits;
    auto& byte = reinterpret_cast<std::uint8_t&>(bytes_[p / 8]);
    const auto mask = static_cast<std::uint8_t>(0x80 >> (p % 8));
    byte = static_cast<std::uint8_t>(((value >> b) & 1) ? (byte | mask) : (byte & ~mask));
  }
  marksKnown_ = false;
}

void Track::PutBytes(std::size_t pos, const std::string& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    PutByte(pos + 8 * i, static_cast<std::uint8_t>(values[i]));
  }
}

const std::vector<Mark>& Track::Marks() const {
  if (marksKnown_) return marks_;
  marks_.clear();
  marksKnown_ = true;
  const std::size_t n = bytes_.size();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(bytes_.data());
  // Start after a byte with a zero bit, so that no run of ones is cut in two by the start;
  // the ones at the end of that byte begin the first run.
  std::size_t z = 0;
  while (z < n && bytes[z] == 0xFF) ++z;
  if (z == n) return marks_;  // all ones: one endless sync, no byte ever follows it
  std::size_t ones = 0;
  for (std::uint8_t b = bytes[z]; b & 1; b = static_cast<std::uint8_t>(b >> 1)) ++ones;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = (z + k) % n;
    const std::uint8_t byte = bytes[i];
    if (byte == 0xFF) {
      ones += 8;  // the common case inside a sync
      continue;
    }
    for (int bit = 7; bit >= 0; --bit) {
      if ((byte >> bit) & 1) {
        ++ones;
        continue;
      }
      if (ones >= 10) marks_.push_back({8 * i + static_cast<std::size_t>(7 - bit), ones});
      ones = 0;
    }
  }
  // The scan began at `start`; put the marks in rotation order from bit 0.
  std::size_t first = 1;
  while (first < marks_.size() && marks_[first].at > marks_[first - 1].at) ++first;
  if (first < marks_.size()) {
    std::vector<Mark> ordered(marks_.begin() + static_cast<std::ptrdiff_t>(first), marks_.end());
    ordered.insert(ordered.end(), marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(first));
    marks_ = std::move(ordered);
  }
  return marks_;
}

}  // namespace sim::disk
