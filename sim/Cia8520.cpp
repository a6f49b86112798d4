// The 8520 CIA: registers, timers, event counter, shift register and interrupt control.
#include "sim/Cia8520.h"

#include <algorithm>
#include <cstdint>

namespace sim {

namespace {

enum : std::uint8_t {
  kPra,
  kPrb,
  kDdra,
  kDdrb,
  kTaLo,
  kTaHi,
  kTbLo,
  kTbHi,
  kTod0,
  kTod1,
  kTod2,
  kUnused,
  kSdr,
  kIcr,
  kCra,
  kCrb
};

constexpr std::uint8_t kStart = 0x01, kForceLoad = 0x10, kSerialOut = 0x40;

}  // namespace

void Cia8520::Reset() {
  pra_ = prb_ = ddra_ = ddrb_ = 0;
  icr_ = mask_ = 0;
  a_ = Timer{};
  b_ = Timer{};
  tod_ = alarm_ = todLatch_ = 0;
  todLatched_ = todStopped_ = false;
  sdr_ = shift_ = bitsLeft_ = shiftedIn_ = bitsIn_ = 0;
  sdrPending_ = false;
  spOut_ = cntOut_ = true;
}

std::uint32_t Cia8520::CyclesToTimerEvent() const {
  std::uint32_t best = UINT32_MAX;
  if (a_.Running() && (a_.control & 0x20) == 0) best = a_.CyclesToUnderflow();
  // Timer B counting A's underflows comes no sooner than A does.
  if (b_.Running() && (b_.control & 0x60) == 0) best = std::min(best, b_.CyclesToUnderflow());
  return best;
}

void Cia8520::Timer::WriteControl(std::uint8_t value) {
  const bool starting = (value & kStart) && !Running();
  if (value & kForceLoad) counter = latch;
  if (starting || (value & kForceLoad)) skip = true;
  control = static_cast<std::uint8_t>(value & ~kForceLoad);  // the strobe is not stored
}

void Cia8520::Timer::WriteHigh(std::uint8_t value) {
  latch = static_cast<std::uint16_t>((latch & 0x00FF) | value << 8);
  // A stopped timer takes the latch at once; in one-shot mode the write also starts it.
  if (!Running() || OneShot()) {
    if (!Running()) skip = true;
    counter = latch;
  }
  if (OneShot() && !Running()) control |= kStart;
}

std::uint32_t Cia8520::Timer::Count(std::uint32_t events, bool cycles) {
  std::uint32_t underflows = 0;
  if (!cycles) skip = false;  // the load and start pipeline is clocked by phi2, not by events
  while (events > 0 && Running()) {
    if (skip) {
      skip = false;
      --events;
      continue;
    }
    const std::uint32_t toZero = counter ? counter : 1;
    if (events < toZero) {
      counter -= events;
      break;
    }
    events -= toZero;
    ++underflows;
    counter = latch;
    skip = cycles;
    if (OneShot()) {
      control &= static_cast<std::uint8_t>(~kStart);
      break;
    }
    // Whole periods (a reload cycle, then the count to zero) are skipped arithmetically.
    const std::uint32_t period = (cycles ? 1u : 0u) + (latch ? latch : 1u);
    const std::uint32_t whole = events / period;
    underflows += whole;
    events -= whole * period;
  }
  return underflows;
}

void Cia8520::Tick(std::uint32_t cycles) {
  const std::uint32_t aUnder = (a_.control & 0x20) ? 0 : a_.Count(cycles, true);
  if (aUnder) TimerAUnderflows(aUnder);
  std::uint32_t bUnder = 0;
  switch ((b_.control >> 5) & 3) {
    case 0:
      bUnder = b_.Count(cycles, true);
      break;
    case 2:
      bUnder = b_.Count(aUnder, false);
      break;
    case 3:
      bUnder = cntIn_ ? b_.Count(aUnder, false) : 0;
      break;
    default:
      break;  // CNT edges: not modelled
  }
  if (bUnder) icr_ |= kIcrTb;
}

// Timer A also clocks the serial port in output mode: CNT toggles on every underflow and a
// bit goes out on each full CNT period.
void Cia8520::TimerAUnderflows(std::uint32_t count) {
  icr_ |= kIcrTa;
  if (!(a_.control & kSerialOut)) return;
  for (std::uint32_t i = 0; i < count && bitsLeft_ > 0; ++i) {
    cntOut_ = !cntOut_;
    if (!cntOut_) {  // falling edge: present the next bit
      spOut_ = (shift_ & 0x80) != 0;
      shift_ = static_cast<std::uint8_t>(shift_ << 1);
    } else if (--bitsLeft_ == 0) {  // rising edge of the eighth bit: byte done
      icr_ |= kIcrSp;
      if (sdrPending_) {
        sdrPending_ = false;
        shift_ = sdr_;
        bitsLeft_ = 8;
      }
    }
  }
}

void Cia8520::SetCnt(bool level) {
  const bool rising = level && !cntIn_;
  cntIn_ = level;
  if (!rising || (a_.control & kSerialOut)) return;
  shiftedIn_ = static_cast<std::uint8_t>(shiftedIn_ << 1 | (spIn_ ? 1 : 0));
  if (++bitsIn_ == 8) {
    sdr_ = shiftedIn_;
    bitsIn_ = 0;
    icr_ |= kIcrSp;
  }
}

void Cia8520::SetFlag(bool level) {
  if (flag_ && !level) icr_ |= kIcrFlag;
  flag_ = level;
}

void Cia8520::PulseTod() {
  if (todStopped_) return;
  tod_ = (tod_ + 1) & 0xFFFFFF;
  CheckAlarm();
}

void Cia8520::CheckAlarm() {
  if (tod_ == alarm_) icr_ |= kIcrAlarm;
}

std::uint8_t Cia8520::Read(std::uint8_t reg) {
  switch (reg & 0x0F) {
    case kPra:
      return static_cast<std::uint8_t>((pra_ & ddra_) | (paIn_ & ~ddra_));
    case kPrb:
      return static_cast<std::uint8_t>((prb_ & ddrb_) | (pbIn_ & ~ddrb_));
    case kDdra:
      return ddra_;
    case kDdrb:
      return ddrb_;
    case kTaLo:
      return static_cast<std::uint8_t>(a_.counter);
    case kTaHi:
      return static_cast<std::uint8_t>(a_.counter >> 8);
    case kTbLo:
      return static_cast<std::uint8_t>(b_.counter);
    case kTbHi:
      return static_cast<std::uint8_t>(b_.counter >> 8);
    // Reading the high byte freezes a copy until the low byte is read, so the three bytes
    // of one count can be read without a carry slipping in between.
    case kTod2:
      if (!todLatched_) todLatch_ = tod_;
      todLatched_ = true;
      return static_cast<std::uint8_t>(todLatch_ >> 16);
    case kTod1:
      return static_cast<std::uint8_t>((todLatched_ ? todLatch_ : tod_) >> 8);
    case kTod0: {
      const std::uint32_t value = todLatched_ ? todLatch_ : tod_;
      todLatched_ = false;
      return static_cast<std::uint8_t>(value);
    }
    case kSdr:
      return sdr_;
    case kIcr: {
      const auto value = static_cast<std::uint8_t>(icr_ | (Irq() ? 0x80 : 0));
      icr_ = 0;
      return value;
    }
    case kCra:
      return a_.control;
    case kCrb:
      return b_.control;
    default:
      return 0xFF;
  }
}

void Cia8520::Write(std::uint8_t reg, std::uint8_t value) {
  auto setTodByte = [this, value](int shift) {
    std::uint32_t& target = (b_.control & 0x80) ? alarm_ : tod_;
    target = (target & ~(0xFFu << shift)) | static_cast<std::uint32_t>(value) << shift;
  };
  switch (reg & 0x0F) {
    case kPra:
      pra_ = value;
      break;
    case kPrb:
      prb_ = value;
      break;
    case kDdra:
      ddra_ = value;
      break;
    case kDdrb:
      ddrb_ = value;
      break;
    case kTaLo:
      a_.latch = static_cast<std::uint16_t>((a_.latch & 0xFF00) | value);
      break;
    case kTaHi:
      a_.WriteHigh(value);
      break;
    case kTbLo:
      b_.latch = static_cast<std::uint16_t>((b_.latch & 0xFF00) | value);
      break;
    case kTbHi:
      b_.WriteHigh(value);
      break;
    // Writing the high byte of the count stops it until the low byte is written.
    case kTod2:
      setTodByte(16);
      if (!(b_.control & 0x80)) todStopped_ = true;
      break;
    case kTod1:
      setTodByte(8);
      break;
    case kTod0:
      setTodByte(0);
      if (!(b_.control & 0x80)) todStopped_ = false;
      CheckAlarm();
      break;
    case kSdr:
      sdr_ = value;
      if (a_.control & kSerialOut) {
        if (bitsLeft_ == 0) {
          shift_ = value;
          bitsLeft_ = 8;
        } else {
          sdrPending_ = true;
        }
      }
      break;
    case kIcr:
      if (value & 0x80) {
        mask_ |= value & 0x1F;
      } else {
        mask_ &= static_cast<std::uint8_t>(~value);
      }
      break;
    case kCra: {
      const bool direction = (value ^ a_.control) & kSerialOut;
      a_.WriteControl(value);
      if (direction) bitsLeft_ = bitsIn_ = 0;  // turning the port around abandons a byte in flight
      break;
    }
    case kCrb:
      b_.WriteControl(value);
      break;
    default:
      break;
  }
}

}  // namespace sim
