#include "sim/DriveTiming.h"

#include <random>

namespace sim::timing {

DrawnDrive DrawDrive(std::uint32_t seed) {
  std::mt19937 rng(seed);
  const auto in = [&](std::uint64_t lowUs, std::uint64_t highUs) {
    return Micros(std::uniform_int_distribution<std::uint64_t>(lowUs, highUs)(rng));
  };
  DrawnDrive d;
  BusTiming& t = d.timing;
  t.atnService = in(10, 200);       // well inside Tat (1000)
  t.listenerReady = in(10, 100);    // Th
  t.eoiTimeout = in(230, 280);      // between Tne (200) and the empty-stream limit (512)
  t.eoiAckHold = in(60, 100);       // Tei
  t.frameAck = in(10, 100);         // Tf
  t.turnaround = in(0, 50);         // Tdc
  t.talkAckHold = in(80, 150);      // Tda
  t.nonEoiResponse = in(20, 150);   // Tne, short of 200
  t.eoiResponse = in(10, 60);       // Try
  t.bitSetup = in(40, 100);         // Ts
  t.bitValid = in(60, 100);         // Tv, as a device talks
  t.betweenBytes = in(100, 200);    // Tbb
  t.eoiRelease = in(60, 100);       // Tfr
  d.milliRpm = std::uniform_int_distribution<std::uint32_t>(295500, 304500)(rng);
  return d;
}

}  // namespace sim::timing
