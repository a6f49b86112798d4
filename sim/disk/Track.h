// One track of a 1541/1571 disk: a ring of recorded bits, read as it turns under the head.
// Byte n holds bits 8n..8n+7, most significant first; reading past the end goes on at bit 0.
// Knows where its sync marks are (ten or more one bits), and keeps that index until the
// ring is written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim::disk {

// Where a sync mark ends: the first bit after its ones, where the byte it introduces starts.
struct Mark {
  std::size_t at;
  std::size_t syncBits;  // how many one bits the mark has
};

class Track {
 public:
  Track() = default;
  Track(std::string bytes, std::uint8_t zone) : bytes_(std::move(bytes)), zone_(zone) {}

  const std::string& Bytes() const { return bytes_; }
  std::size_t Bits() const { return bytes_.size() * 8; }
  // The bit-rate zone the track was recorded at (0..3, as in $1C00 bits 5-6).
  std::uint8_t Zone() const { return zone_; }
  bool Empty() const { return bytes_.empty(); }

  bool Bit(std::size_t pos) const { return BitAt(pos % Bits()); }
  // The same for a position already inside the track (the drive's head, bit by bit).
  bool BitAt(std::size_t pos) const {
    return (static_cast<std::uint8_t>(bytes_[pos / 8]) >> (7 - pos % 8)) & 1;
  }
  // The eight bits from `pos` on, as a byte.
  std::uint8_t ByteAt(std::size_t pos) const;
  void ReadBytes(std::size_t pos, std::size_t count, std::uint8_t* out) const;
  void PutBit(std::size_t pos, bool one) { PutBitAt(pos % Bits(), one); }
  void PutBitAt(std::size_t pos, bool one) {
    auto& byte = reinterpret_cast<std::uint8_t&>(bytes_[pos / 8]);
    const auto mask = static_cast<std::uint8_t>(0x80 >> (pos % 8));
    byte = static_cast<std::uint8_t>(one ? (byte | mask) : (byte & ~mask));
    marksKnown_ = false;
  }
  // Records `value` over the eight bits from `pos` on.
  void PutByte(std::size_t pos, std::uint8_t value);
  void PutBytes(std::size_t pos, const std::string& values);

  // The sync marks in the order they pass the head from bit 0 on.
  const std::vector<Mark>& Marks() const;

 private:
  std::string bytes_;
  std::uint8_t zone_ = 3;
  mutable std::vector<Mark> marks_;
  mutable bool marksKnown_ = false;
};

}  // namespace sim::disk
