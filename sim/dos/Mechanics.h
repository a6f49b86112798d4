// How long the drive's mechanics take: spinning the motor up, stepping the head (the DOS
// steps one track in about 30 ms and lets the head settle), and waiting for the wanted
// block to come round. On a 1541/1571 disk the wait ends when the block's header, found on
// the recorded track at the angle the disk has turned to by then, and its data block have
// passed the head. A 1581 reads a whole track into its cache and serves further sectors of
// that track from memory. Deterministic: computed from virtual time.
//
// The head and the motor are shared with the drive's processor board, which moves and
// switches them through its disk controller chip while uploaded code runs.
#pragma once

#include <cstdint>

#include "sim/Clock.h"
#include "sim/disk/Rotation.h"

namespace sim::dos {

class DiskImage;

class Mechanics {
 public:
  explicit Mechanics(bool trackCache, DiskImage* disk = nullptr)
      : trackCache_(trackCache), disk_(disk) {}

  // Time from `now` until the block (track, sector of `sectors`) has been read or written.
  Ticks Access(int track, int sector, int sectors, Ticks now);
  // A whole-track operation (formatting a track: write and verify).
  Ticks FormatTrack(int track, Ticks now);
  void Bump() { head_ = 1; halfStep_ = 0; cachedTrack_ = 0; }

  // For the processor board: the head by half-tracks (0 = track 1) on its side (a 1571's
  // tracks 36..70 are the second side's 1..35), the motor, the speed.
  int HalfTrack() const { return 2 * (Cylinder(head_) - 1) + halfStep_; }
  int Side() const { return side_; }
  void SetHalfTrack(int halfTrack) {
    head_ = halfTrack / 2 + 1 + (side_ != 0 ? kSideTracks : 0);
    halfStep_ = halfTrack % 2;
    cachedTrack_ = 0;
  }
  void SetSide(int side) {
    const int cylinder = Cylinder(head_);
    side_ = side;
    head_ = cylinder + (side_ != 0 ? kSideTracks : 0);
  }
  bool MotorOn(Ticks now) const { return used_ && now - lastUse_ <= kMotorOffAfter; }
  void SetMotor(bool on, Ticks now) {
    used_ = on;
    lastUse_ = now;
  }
  std::uint32_t MilliRpm() const { return milliRpm_; }
  void SetMilliRpm(std::uint32_t milliRpm) { milliRpm_ = milliRpm; }

  static constexpr Ticks kMotorOffAfter = Millis(3800);

 private:
  static constexpr int kSideTracks = 35;
  Ticks SeekAndSpin(int track, Ticks now);
  // The head's position of logical track `track`: tracks past 35 of a double-sided disk lie
  // on the second side over tracks 1..35.
  int Cylinder(int track) const;
  bool trackCache_;
  DiskImage* disk_;
  int head_ = 18;
  int halfStep_ = 0;
  int side_ = 0;
  int cachedTrack_ = 0;
  Ticks lastUse_ = 0;
  bool used_ = false;
  std::uint32_t milliRpm_ = disk::kNominalMilliRpm;
};

}  // namespace sim::dos
