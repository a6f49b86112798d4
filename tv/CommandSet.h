// A set of command numbers. The program-wide set of enabled commands is one of these;
// disabling a command greys its menu items and buttons.
#pragma once

#include <bitset>
#include <cstdint>

namespace tv {

class TCommandSet {
 public:
  TCommandSet() = default;
  bool Has(std::uint16_t cmd) const { return bits_.test(cmd); }
  void EnableCmd(std::uint16_t cmd) { bits_.set(cmd); }
  void DisableCmd(std::uint16_t cmd) { bits_.reset(cmd); }
  // Both ends included.
  void EnableRange(std::uint16_t from, std::uint16_t to) {
    for (unsigned c = from; c <= to; ++c) bits_.set(c);
  }
  void DisableRange(std::uint16_t from, std::uint16_t to) {
    for (unsigned c = from; c <= to; ++c) bits_.reset(c);
  }
  void EnableAll() { bits_.set(); }
  void EnableCmds(const TCommandSet& s) { bits_ |= s.bits_; }
  void DisableCmds(const TCommandSet& s) { bits_ &= ~s.bits_; }
  bool Empty() const { return bits_.none(); }
  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

 private:
  std::bitset<65536> bits_;
};

}  // namespace tv
