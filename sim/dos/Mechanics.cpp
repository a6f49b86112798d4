#include "sim/dos/Mechanics.h"

#include <cstdlib>

namespace sim::dos {

namespace {
constexpr Ticks kRevolution = Millis(200);
constexpr Ticks kSpinUp = Millis(900);
constexpr Ticks kMotorOffAfter = Millis(3800);
constexpr Ticks kStep1541 = Millis(30);
constexpr Ticks kStep1581 = Millis(6);
constexpr Ticks kSettle = Millis(75);
constexpr Ticks kCacheHit = Millis(1);
}  // namespace

Ticks Mechanics::SeekAndSpin(int track, Ticks now) {
  Ticks t = 0;
  if (!used_ || now - lastUse_ > kMotorOffAfter) {
    t += kSpinUp;
    cachedTrack_ = 0;
  }
  used_ = true;
  if (track != head_) {
    t += static_cast<Ticks>(std::abs(track - head_)) * (trackCache_ ? kStep1581 : kStep1541) + kSettle;
    head_ = track;
  }
  return t;
}

Ticks Mechanics::Access(int track, int sector, int sectors, Ticks now) {
  Ticks t = SeekAndSpin(track, now);
  if (trackCache_) {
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
