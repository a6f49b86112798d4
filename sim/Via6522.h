// The 6522 Versatile Interface Adapter, as the drives use it: two 8-bit ports with data
// direction registers, timer 1 (one-shot or free-running, optionally driving PB7), timer 2
// (one-shot or counting PB6 pulses), the control lines CA1/CA2/CB1/CB2 under the peripheral
// control register, PA/PB input latching, and the interrupt flag and enable registers driving
// the IRQ output.
//
// The chip only sees its pins and its sixteen registers; the board decodes addresses, feeds
// input levels in and reads the outputs back. Time advances by Tick(n), which takes any
// number of cycles at once. A register access happens "between" cycles: the board ticks the
// chip up to the cycle of the access first.
//
// Timer timing follows the datasheet: writing the T1 or T2 high byte loads the counter, which
// shows N on the next cycle, counts down to 0 and past it to $FFFF, where the flag rises
// (N+1.5 cycles after the write; seen as N+2 whole cycles here); in free-running mode the
// latch is reloaded one cycle later, giving a period of N+2 cycles. In one-shot mode the
// counter keeps counting down after the flag.
//
// Not modelled: the shift register's timer-2 and phi2 clocked modes (no drive uses them; the
// register is readable and writable, and the CB1-clocked modes shift), and the difference
// between a port A pin's level and its output register when an output is overloaded.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sim {

class Via6522 {
 public:
  // Interrupt flag bits.
  static constexpr std::uint8_t kIfrCa2 = 0x01, kIfrCa1 = 0x02, kIfrSr = 0x04, kIfrCb2 = 0x08,
                                kIfrCb1 = 0x10, kIfrT2 = 0x20, kIfrT1 = 0x40;

  Via6522() { Reset(); }
  void Reset();

  std::uint8_t Read(std::uint8_t reg);  // reg is taken modulo 16
  void Write(std::uint8_t reg, std::uint8_t value);
  void Tick(std::uint32_t cycles);
  // Cycles until the next tick on which a running timer sets its interrupt flag, or
  // UINT32_MAX when no timer will; a board may run the processor that far in one go.
  std::uint32_t CyclesToTimerFlag() const {
    std::uint32_t best = UINT32_MAX;
    const bool t1Runs = (acr_ & 0x40) || t1Armed_;
    if (t1Runs) best = (t1Reload_ ? t1Latch_ + 1u : t1Counter_) + 1;
    if (t2Armed_ && !(acr_ & 0x20)) best = std::min(best, t2Counter_ + 1 + (t2Reload_ ? 1u : 0u));
    return best;
  }

  // Input pins (levels driven from outside; true/1 = high).
  void SetPortAInput(std::uint8_t levels) { paIn_ = levels; }
  void SetPortBInput(std::uint8_t levels);  // a falling PB6 counts for timer 2 pulse counting
  void SetCa1(bool level);
  void SetCa2(bool level);  // only seen while CA2 is an input
  void SetCb1(bool level);
  void SetCb2(bool level);  // only seen while CB2 is an input

  // Output pins. Bits set up as inputs read as high (released).
  std::uint8_t PortAOutput() const { return static_cast<std::uint8_t>(ora_ | ~ddra_); }
  std::uint8_t PortBOutput() const;
  std::uint8_t DdrA() const { return ddra_; }
  std::uint8_t DdrB() const { return ddrb_; }
  bool Ca2Output() const;
  // Inline: the disk asks at every bit cell whether the head writes.
  bool Cb2Output() const {
    if (acr_ & 0x10) return cb2Out_;  // shift register modes 4-7 put the data on CB2
    switch ((pcr_ >> 5) & 7) {
      case 6:  // manual low
        return false;
      case 4:  // handshake
      case 5:  // pulse
        return cb2Out_;
      default:  // manual high, or an input: released
        return true;
    }
  }
  bool Irq() const { return (ifr_ & ier_ & 0x7F) != 0; }
  // The interrupt enable register's sources (bit 1: CA1).
  std::uint8_t InterruptsEnabled() const { return static_cast<std::uint8_t>(ier_ & 0x7F); }

 private:
  enum : std::uint8_t {
    kOrb,
    kOra,
    kDdrb,
    kDdra,
    kT1cl,
    kT1ch,
    kT1ll,
    kT1lh,
    kT2cl,
    kT2ch,
    kSr,
    kAcr,
    kPcr,
    kIfr,
    kIer,
    kOraNoHandshake
  };

  std::uint8_t PortARead() const;
  std::uint8_t PortBRead() const;
  void TickT1(std::uint32_t cycles);
  void TickT2(std::uint32_t cycles);
  void T1Underflows(std::uint32_t count);
  void ClearPortFlags(std::uint8_t flag1, std::uint8_t flag2, std::uint8_t control2Mode);
  void ShiftExternal(bool cb1Level);

  std::uint8_t ora_ = 0, orb_ = 0, ddra_ = 0, ddrb_ = 0;
  std::uint8_t paIn_ = 0xFF, pbIn_ = 0xFF, paLatch_ = 0xFF, pbLatch_ = 0xFF;
  std::uint8_t acr_ = 0, pcr_ = 0, ifr_ = 0, ier_ = 0;
  std::uint8_t sr_ = 0, srCount_ = 0;

  // Timer counters hold 16-bit values in 32 bits so catch-up arithmetic cannot wrap.
  std::uint32_t t1Counter_ = 0xFFFF, t2Counter_ = 0xFFFF;
  std::uint16_t t1Latch_ = 0xFFFF;
  std::uint8_t t2LatchLow_ = 0xFF;
  bool t1Reload_ = false;  // the next cycle loads the latch instead of counting
  bool t2Reload_ = false;
  bool t1Armed_ = false;  // one-shot: the flag rises once per write of the high byte
  bool t2Armed_ = false;
  bool pb7_ = true;  // timer 1's PB7 output

  bool ca1_ = true, ca2_ = true, cb1_ = true, cb2_ = true;  // input levels
  bool ca2Out_ = true, cb2Out_ = true;                      // handshake and pulse output levels
};

}  // namespace sim
