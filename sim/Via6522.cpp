// The 6522 VIA: registers, timers, control lines and interrupts.
#include "sim/Via6522.h"

#include <algorithm>
#include <cstdint>

namespace sim {

namespace {

// Control-line modes, the three PCR bits of CA2 (bits 1-3) or CB2 (bits 5-7).
constexpr std::uint8_t kHandshake = 4, kPulse = 5, kManualLow = 6, kManualHigh = 7;

std::uint8_t Ca2Mode(std::uint8_t pcr) {
  return (pcr >> 1) & 7;
}
std::uint8_t Cb2Mode(std::uint8_t pcr) {
  return (pcr >> 5) & 7;
}
// Input modes 001 and 011: reading or writing the port leaves the control-2 flag alone.
bool Independent(std::uint8_t mode) {
  return (mode & 5) == 1;
}

}  // namespace

void Via6522::Reset() {
  ora_ = orb_ = ddra_ = ddrb_ = 0;
  acr_ = pcr_ = ifr_ = ier_ = 0;
  sr_ = srCount_ = 0;
  t1Reload_ = t2Reload_ = t1Armed_ = t2Armed_ = false;
  pb7_ = true;
  ca2Out_ = cb2Out_ = true;
}

std::uint8_t Via6522::PortARead() const {
  const std::uint8_t pins = (acr_ & 0x01) ? paLatch_ : paIn_;
  return static_cast<std::uint8_t>((ora_ & ddra_) | (pins & ~ddra_));
}

std::uint8_t Via6522::PortBRead() const {
  const std::uint8_t pins = (acr_ & 0x02) ? pbLatch_ : pbIn_;
  auto value = static_cast<std::uint8_t>((orb_ & ddrb_) | (pins & ~ddrb_));
  if (acr_ & 0x80) value = static_cast<std::uint8_t>((value & 0x7F) | (pb7_ ? 0x80 : 0));
  return value;
}

std::uint8_t Via6522::PortBOutput() const {
  auto value = static_cast<std::uint8_t>(orb_ | ~ddrb_);
  if (acr_ & 0x80) value = static_cast<std::uint8_t>((value & 0x7F) | (pb7_ ? 0x80 : 0));
  return value;
}

bool Via6522::Ca2Output() const {
  switch (Ca2Mode(pcr_)) {
    case kManualLow:
      return false;
    case kManualHigh:
      return true;
    case kHandshake:
    case kPulse:
      return ca2Out_;
    default:
      return true;  // an input: released
  }
}

void Via6522::ClearPortFlags(std::uint8_t flag1, std::uint8_t flag2, std::uint8_t mode2) {
  ifr_ &= static_cast<std::uint8_t>(~flag1);
  if (!Independent(mode2)) ifr_ &= static_cast<std::uint8_t>(~flag2);
}

std::uint8_t Via6522::Read(std::uint8_t reg) {
  switch (reg & 0x0F) {
    case kOrb:
      ClearPortFlags(kIfrCb1, kIfrCb2, Cb2Mode(pcr_));
      return PortBRead();
    case kOra:
      ClearPortFlags(kIfrCa1, kIfrCa2, Ca2Mode(pcr_));
      if (Ca2Mode(pcr_) == kHandshake || Ca2Mode(pcr_) == kPulse) ca2Out_ = false;
      return PortARead();
    case kDdrb:
      return ddrb_;
    case kDdra:
      return ddra_;
    case kT1cl:
      ifr_ &= static_cast<std::uint8_t>(~kIfrT1);
      return static_cast<std::uint8_t>(t1Counter_);
    case kT1ch:
      return static_cast<std::uint8_t>(t1Counter_ >> 8);
    case kT1ll:
      return static_cast<std::uint8_t>(t1Latch_);
    case kT1lh:
      return static_cast<std::uint8_t>(t1Latch_ >> 8);
    case kT2cl:
      ifr_ &= static_cast<std::uint8_t>(~kIfrT2);
      return static_cast<std::uint8_t>(t2Counter_);
    case kT2ch:
      return static_cast<std::uint8_t>(t2Counter_ >> 8);
    case kSr:
      ifr_ &= static_cast<std::uint8_t>(~kIfrSr);
      srCount_ = 0;
      return sr_;
    case kAcr:
      return acr_;
    case kPcr:
      return pcr_;
    case kIfr:
      return static_cast<std::uint8_t>(ifr_ | (Irq() ? 0x80 : 0));
    case kIer:
      return static_cast<std::uint8_t>(ier_ | 0x80);
    default:
      return PortARead();  // kOraNoHandshake
  }
}

void Via6522::Write(std::uint8_t reg, std::uint8_t value) {
  switch (reg & 0x0F) {
    case kOrb:
      orb_ = value;
      ClearPortFlags(kIfrCb1, kIfrCb2, Cb2Mode(pcr_));
      if (Cb2Mode(pcr_) == kHandshake || Cb2Mode(pcr_) == kPulse) cb2Out_ = false;
      break;
    case kOra:
      ora_ = value;
      ClearPortFlags(kIfrCa1, kIfrCa2, Ca2Mode(pcr_));
      if (Ca2Mode(pcr_) == kHandshake || Ca2Mode(pcr_) == kPulse) ca2Out_ = false;
      break;
    case kDdrb:
      ddrb_ = value;
      break;
    case kDdra:
      ddra_ = value;
      break;
    case kT1cl:
    case kT1ll:
      t1Latch_ = static_cast<std::uint16_t>((t1Latch_ & 0xFF00) | value);
      break;
    case kT1ch:
      t1Latch_ = static_cast<std::uint16_t>((t1Latch_ & 0x00FF) | value << 8);
      t1Counter_ = t1Latch_;
      t1Reload_ = true;  // the load takes the next cycle
      t1Armed_ = true;
      ifr_ &= static_cast<std::uint8_t>(~kIfrT1);
      pb7_ = false;
      break;
    case kT1lh:
      t1Latch_ = static_cast<std::uint16_t>((t1Latch_ & 0x00FF) | value << 8);
      ifr_ &= static_cast<std::uint8_t>(~kIfrT1);
      break;
    case kT2cl:
      t2LatchLow_ = value;
      break;
    case kT2ch:
      t2Counter_ = static_cast<std::uint32_t>(t2LatchLow_ | value << 8);
      t2Reload_ = !(acr_ & 0x20);  // pulse counting starts counting at the next pulse
      t2Armed_ = true;
      ifr_ &= static_cast<std::uint8_t>(~kIfrT2);
      break;
    case kSr:
      sr_ = value;
      srCount_ = 0;
      ifr_ &= static_cast<std::uint8_t>(~kIfrSr);
      break;
    case kAcr:
      acr_ = value;
      break;
    case kPcr:
      pcr_ = value;
      ca2Out_ = cb2Out_ = true;
      break;
    case kIfr:
      ifr_ &= static_cast<std::uint8_t>(~value & 0x7F);
      break;
    case kIer:
      if (value & 0x80) {
        ier_ |= value & 0x7F;
      } else {
        ier_ &= static_cast<std::uint8_t>(~value);
      }
      break;
    default:
      ora_ = value;
      break;  // kOraNoHandshake
  }
}

void Via6522::Tick(std::uint32_t cycles) {
  if (cycles == 0) return;
  // A pulse-mode handshake line goes back high after one cycle.
  if (Ca2Mode(pcr_) == kPulse) ca2Out_ = true;
  if (Cb2Mode(pcr_) == kPulse) cb2Out_ = true;
  TickT1(cycles);
  if (!(acr_ & 0x20)) TickT2(cycles);
}

void Via6522::T1Underflows(std::uint32_t count) {
  if (acr_ & 0x40) {  // free-running: every underflow flags and toggles PB7
    ifr_ |= kIfrT1;
    if (count & 1) pb7_ = !pb7_;
    t1Reload_ = true;
  } else if (t1Armed_) {
    ifr_ |= kIfrT1;
    pb7_ = true;
    t1Armed_ = false;
  }
}

// The counter runs N, N-1, ... 0, $FFFF (underflow); free-running, the latch comes back on
// the following cycle. Whole periods are skipped arithmetically, so a long catch-up costs as
// much as a short one.
void Via6522::TickT1(std::uint32_t cycles) {
  while (cycles > 0) {
    if (t1Reload_) {
      t1Counter_ = t1Latch_;
      t1Reload_ = false;
      --cycles;
      continue;
    }
    if (cycles <= t1Counter_) {
      t1Counter_ -= cycles;
      return;
    }
    cycles -= t1Counter_ + 1;
    t1Counter_ = 0xFFFF;
    T1Underflows(1);
    if (t1Reload_ && cycles > 0) {
      const std::uint32_t period = t1Latch_ + 2u;
      const std::uint32_t whole = cycles / period;
      if (whole > 0) {
        T1Underflows(whole);
        cycles -= whole * period;
      }
    }
  }
}

void Via6522::TickT2(std::uint32_t cycles) {
  if (t2Reload_) {  // the cycle after the write only loads
    t2Reload_ = false;
    --cycles;
  }
  if (cycles <= t2Counter_) {
    t2Counter_ -= cycles;
    return;
  }
  cycles -= t2Counter_ + 1;
  if (t2Armed_) {
    ifr_ |= kIfrT2;
    t2Armed_ = false;
  }
  t2Counter_ = 0xFFFF - (cycles % 0x10000);
}

void Via6522::SetPortBInput(std::uint8_t levels) {
  const bool pb6Fell = (pbIn_ & 0x40) && !(levels & 0x40);
  pbIn_ = levels;
  if (pb6Fell && (acr_ & 0x20)) {
    t2Counter_ = (t2Counter_ - 1) & 0xFFFF;
    if (t2Counter_ == 0 && t2Armed_) {
      ifr_ |= kIfrT2;
      t2Armed_ = false;
    }
  }
}

void Via6522::SetCa1(bool level) {
  if (level == ca1_) return;
  ca1_ = level;
  if (level != ((pcr_ & 0x01) != 0)) return;  // not the active edge
  ifr_ |= kIfrCa1;
  paLatch_ = paIn_;
  if (Ca2Mode(pcr_) == kHandshake) ca2Out_ = true;
}

void Via6522::SetCa2(bool level) {
  if (level == ca2_) return;
  ca2_ = level;
  const std::uint8_t mode = Ca2Mode(pcr_);
  if (mode >= kHandshake) return;  // an output
  if (level == ((mode & 2) != 0)) ifr_ |= kIfrCa2;
}

void Via6522::SetCb1(bool level) {
  if (level == cb1_) return;
  cb1_ = level;
  ShiftExternal(level);
  if (level != ((pcr_ & 0x10) != 0)) return;
  ifr_ |= kIfrCb1;
  pbLatch_ = pbIn_;
  if (Cb2Mode(pcr_) == kHandshake) cb2Out_ = true;
}

void Via6522::SetCb2(bool level) {
  if (level == cb2_) return;
  cb2_ = level;
  const std::uint8_t mode = Cb2Mode(pcr_);
  if (mode >= kHandshake) return;
  if (level == ((mode & 2) != 0)) ifr_ |= kIfrCb2;
}

// Shift register modes 3 (in) and 7 (out) under the external CB1 clock: data moves on the
// rising edge, eight edges make a byte and raise the SR flag.
void Via6522::ShiftExternal(bool cb1Level) {
  const std::uint8_t mode = (acr_ >> 2) & 7;
  if ((mode != 3 && mode != 7) || !cb1Level || srCount_ >= 8) return;
  if (mode == 3) {
    sr_ = static_cast<std::uint8_t>(sr_ << 1 | (cb2_ ? 1 : 0));
  } else {
    cb2Out_ = (sr_ & 0x80) != 0;
    sr_ = static_cast<std::uint8_t>(sr_ << 1 | (sr_ >> 7));
  }
  if (++srCount_ == 8) ifr_ |= kIfrSr;
}

}  // namespace sim
