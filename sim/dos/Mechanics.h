// How long the drive's mechanics take: spinning the motor up, stepping the head (the DOS
// steps one track in about 30 ms and lets the head settle), and waiting for the wanted
// sector to come round (300 rpm). A 1581 reads a whole track into its cache and serves
// further sectors of that track from memory. Deterministic: computed from virtual time.
#pragma once

#include "sim/Clock.h"

namespace sim::dos {

class Mechanics {
 public:
  explicit Mechanics(bool trackCache) : trackCache_(trackCache) {}

  // Time from `now` until the block (track, sector of `sectors`) has been read or written.
  Ticks Access(int track, int sector, int sectors, Ticks now);
  // A whole-track operation (formatting a track: write and verify).
  Ticks FormatTrack(int track, Ticks now);
  void Bump() { head_ = 1; cachedTrack_ = 0; }

 private:
  Ticks SeekAndSpin(int track, Ticks now);
  bool trackCache_;
  int head_ = 18;
  int cachedTrack_ = 0;
  Ticks lastUse_ = 0;
  bool used_ = false;
};

}  // namespace sim::dos
