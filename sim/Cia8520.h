// The 8520 Complex Interface Adapter as the 1581 uses it: two 8-bit ports with data
// direction registers, timers A and B (continuous or one-shot, B optionally counting A's
// underflows), the interrupt control register (reading clears it; writes set or clear mask
// bits), the 24-bit event counter that replaces the 6526's time-of-day clock, and the serial
// shift register clocked by CNT (in) or by timer A (out).
//
// Like the VIA it only sees its pins and sixteen registers; the board feeds input levels in,
// reads the outputs and ticks it with Tick(n), n cycles at a time.
//
// Timer timing: setting START makes the counter count from the second following cycle; the
// counter runs N, N-1 ... 1 and reloads the latch on the cycle it reaches zero (zero is never
// read back), so a continuous timer underflows every N+1 cycles. The interrupt flag and the
// IRQ output change on the underflow cycle itself; the real chip's one-cycle interrupt delay
// is not modelled, nor are the PB6/PB7 timer outputs or CNT-clocked timer counting. Timer B
// counting timer A's underflows flags on the Nth of them (the chip's two-cycle reload delay
// in that mode is not modelled either).
#pragma once

#include <cstdint>

namespace sim {

class Cia8520 {
 public:
  // Interrupt control bits.
  static constexpr std::uint8_t kIcrTa = 0x01, kIcrTb = 0x02, kIcrAlarm = 0x04, kIcrSp = 0x08,
                                kIcrFlag = 0x10;

  Cia8520() { Reset(); }
  void Reset();

  std::uint8_t Read(std::uint8_t reg);  // reg is taken modulo 16
  void Write(std::uint8_t reg, std::uint8_t value);
  void Tick(std::uint32_t cycles);
  // No timer underflows within fewer cycles than this (UINT32_MAX: none runs), so a board
  // may tick the chip in one step up to then.
  std::uint32_t CyclesToTimerEvent() const;

  // Input pins (levels driven from outside).
  void SetPortAInput(std::uint8_t levels) { paIn_ = levels; }
  void SetPortBInput(std::uint8_t levels) { pbIn_ = levels; }
  void PulseTod();           // one pulse on the TOD pin advances the event counter
  void SetFlag(bool level);  // a falling edge sets the FLAG interrupt bit
  void SetCnt(bool level);   // serial clock in; a rising edge shifts SP in (input mode)
  void SetSp(bool level) { spIn_ = level; }

  // Output pins. Bits set up as inputs read as high (released).
  std::uint8_t PortAOutput() const { return static_cast<std::uint8_t>(pra_ | ~ddra_); }
  std::uint8_t PortBOutput() const { return static_cast<std::uint8_t>(prb_ | ~ddrb_); }
  std::uint8_t DdrA() const { return ddra_; }
  std::uint8_t DdrB() const { return ddrb_; }
  bool SpOutput() const { return spOut_; }
  bool CntOutput() const { return cntOut_; }
  bool Irq() const { return (icr_ & mask_) != 0; }

 private:
  struct Timer {
    std::uint32_t counter = 0xFFFF;  // 16-bit value kept in 32 bits for catch-up arithmetic
    std::uint16_t latch = 0xFFFF;
    std::uint8_t control = 0;
    bool skip = false;  // the next count only loads or starts: the chip's pipeline delay
    bool Running() const { return control & 0x01; }
    bool OneShot() const { return control & 0x08; }
    std::uint32_t CyclesToUnderflow() const { return (skip ? 1u : 0u) + (counter ? counter : 1u); }
    // Counts `events` clocks (phi2 cycles when `cycles`, else timer A underflows); returns
    // how many underflows happened.
    std::uint32_t Count(std::uint32_t events, bool cycles);
    void WriteControl(std::uint8_t value);
    void WriteHigh(std::uint8_t value);
  };

  void TimerAUnderflows(std::uint32_t count);
  void CheckAlarm();

  std::uint8_t pra_ = 0, prb_ = 0, ddra_ = 0, ddrb_ = 0;
  std::uint8_t paIn_ = 0xFF, pbIn_ = 0xFF;
  std::uint8_t icr_ = 0, mask_ = 0;
  Timer a_, b_;

  std::uint32_t tod_ = 0, alarm_ = 0, todLatch_ = 0;
  bool todLatched_ = false, todStopped_ = false;

  std::uint8_t sdr_ = 0, shift_ = 0, bitsLeft_ = 0;  // output: byte going out, bits to go
  std::uint8_t shiftedIn_ = 0, bitsIn_ = 0;          // input: bits gathered so far
  bool sdrPending_ = false;  // a byte written while another is still going out
  bool spIn_ = true, spOut_ = true, cntIn_ = true, cntOut_ = true, flag_ = true;
};

}  // namespace sim
