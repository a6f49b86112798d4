#include "sim/dos/Mechanics.h"

#include <array>
#include <cstdlib>

#include "sim/disk/Sectors.h"
#include "sim/dos/DiskImage.h"

namespace sim::dos {

namespace {
constexpr Ticks kRevolution = Millis(200);
constexpr Ticks kSpinUp = Millis(900);
constexpr Ticks kStep1541 = Millis(30);
constexpr Ticks kStep1581 = Millis(6);
constexpr Ticks kSettle = Millis(75);
constexpr Ticks kCacheHit = Millis(1);
}  // namespace

int Mechanics::Cylinder(int track) const {
  const bool twoSides = disk_ && disk_->ImageLayout() == Layout::D71;
  return twoSides && track > kSideTracks ? track - kSideTracks : track;
}

Ticks Mechanics::SeekAndSpin(int track, Ticks now) {
  Ticks t = 0;
  if (!MotorOn(now)) {
    t += kSpinUp;
    cachedTrack_ = 0;
  }
  used_ = true;
  side_ = Cylinder(track) != track ? 1 : 0;
  const int from = Cylinder(head_), to = Cylinder(track);
  if (to != from || halfStep_ != 0) {
    t += static_cast<Ticks>(std::abs(to - from) + halfStep_) * (trackCache_ ? kStep1581 : kStep1541) + kSettle;
    halfStep_ = 0;
  }
  head_ = track;
  return t;
}

Ticks Mechanics::Access(int track, int sector, int sectors, Ticks now) {
  Ticks t = SeekAndSpin(track, now);
  const disk::Track* recorded = disk_ ? disk_->TrackOf(track) : nullptr;
  if (recorded && !recorded->Empty()) {
    // Wait for the block where it really lies on the track.
    const std::uint64_t passed = disk::BitsPassed(now + t, recorded->Bits(), milliRpm_);
    std::array<std::uint8_t, 256> scratch{};
    const disk::Access a = disk::ReadSector(*recorded, track, sector, disk_->Id(),
                                            passed % recorded->Bits(), scratch.data());
    t = disk::TickOfBit(passed + a.bitsUsed, recorded->Bits(), milliRpm_) - now;
  } else if (trackCache_) {
    if (cachedTrack_ != track) t += kRevolution;  // read the whole track into the cache
    cachedTrack_ = track;
    t += kCacheHit;
  } else if (sectors > 0) {
    const Ticks slice = kRevolution / static_cast<Ticks>(sectors);
    const Ticks at = (now + t) % kRevolution;
    const Ticks start = static_cast<Ticks>(sector) * slice;
    t += (start + kRevolution - at) % kRevolution + slice;
  }
  lastUse_ = now + t;
  return t;
}

Ticks Mechanics::FormatTrack(int track, Ticks now) {
  const Ticks t = SeekAndSpin(track, now) + 2 * kRevolution;
  cachedTrack_ = 0;
  lastUse_ = now + t;
  return t;
}

}  // namespace sim::dos
