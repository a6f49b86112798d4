// An NMOS 6502 processor core for the simulated drives.
//
// The core performs exactly the bus accesses of the real chip, one per cycle, including the
// dummy reads of indexed addressing and the double write of read-modify-write instructions,
// so the cycle count of every instruction follows from its accesses and a VIA register with
// read side effects sees what it would see on hardware. Decimal mode gives the NMOS results
// (flags included). IRQ is a level, NMI an edge, SO a falling edge that sets V; the twelve
// JAM opcodes halt the core until the next reset.
//
// Memory is reached through a page table: each of the 256 pages may point at host memory for
// reading and, separately, for writing; any access to a page without a pointer goes to the
// M6502Bus the board implements (I/O chips, unmapped space, writes to ROM). During a bus
// callback, Cycles() is the number of cycles completed before that access.
//
// The core knows nothing of the chips or the drive around it. The stable undocumented opcodes
// (LAX, SAX, DCP, ISC, SLO, RLA, SRE, RRA, ANC, ALR, SBX, the NOPs) run with their usual
// published behaviour, since fast loaders sometimes use them; ARR ignores decimal mode, and
// the unstable ones (ANE, LXA, SHA, SHX, SHY, TAS, LAS) follow one common approximation.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>

namespace sim {

class M6502Bus {
 public:
  virtual ~M6502Bus() = default;
  virtual std::uint8_t Read(std::uint16_t address) = 0;
  virtual void Write(std::uint16_t address, std::uint8_t value) = 0;
};

class M6502 {
 public:
  // Status register bits.
  static constexpr std::uint8_t kC = 0x01, kZ = 0x02, kI = 0x04, kD = 0x08, kB = 0x10, kU = 0x20,
                                kV = 0x40, kN = 0x80;

  explicit M6502(M6502Bus& bus);

  // Page `page` ($pp00-$ppFF) reads from / writes to `memory[0..255]`; nullptr sends the
  // accesses of that page to the bus. The memory must outlive the mapping.
  void MapRead(std::uint8_t page, const std::uint8_t* memory) { readPages_[page] = memory; }
  void MapWrite(std::uint8_t page, std::uint8_t* memory) { writePages_[page] = memory; }
  // Maps `pages` consecutive pages from `first` to `memory` for reading and writing.
  void MapRam(std::uint8_t first, int pages, std::uint8_t* memory);

  // The RESET sequence: seven cycles, three of them dummy stack reads, then PC from $FFFC.
  // Clears a JAM; I is set, the other flags keep their values.
  void Reset();

  // Executes one instruction (or takes one pending interrupt); returns its cycles.
  // A jammed core consumes one cycle and stays where it is.
  std::uint32_t Step();
  // Executes instructions until at least `cycles` more cycles have passed; returns how many
  // did pass. An instruction is never split, so the result can exceed the budget by up to
  // seven cycles; callers that keep a running target (Cycles() < target) stay exact over time.
  std::uint64_t Run(std::uint64_t cycles);
  // Runs until Cycles() reaches `target` (same rules as Run).
  void RunUntil(std::uint64_t target);

  // Pins; `true` means asserted (the line pulled low). IRQ is a level, masked by I. NMI is
  // taken once per assertion, before the next instruction. SO: becoming asserted sets V.
  void SetIrq(bool asserted) { irq_ = asserted; }
  void SetNmi(bool asserted);
  void SetSo(bool asserted);

  std::uint64_t Cycles() const { return cycles_; }
  // Whether an IRQ asserted now would wait at least until the next instruction has run.
  bool IrqMasked() const { return pollI_; }
  // Whether the next Step takes an interrupt instead of an instruction.
  bool InterruptNext() const { return nmiPending_ || (irq_ && !pollI_); }
  // The byte at `address` when its page is mapped for reading (no bus access); false else.
  bool Peek(std::uint16_t address, std::uint8_t& value) const {
    const std::uint8_t* page = readPages_[address >> 8];
    if (page == nullptr) return false;
    value = page[address & 0xFF];
    return true;
  }

  // The whole processor state outside memory: a board that runs ahead of the PC takes an
  // instruction back with it when that instruction may not happen yet (its bus accesses up
  // to then were reads without side effects).
  using Snapshot = std::tuple<std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                              std::uint8_t, std::uint64_t, bool, bool, bool, bool, bool, bool>;
  Snapshot Save();
  void Restore(const Snapshot& k);
  // RDY held low by the board: cycles pass with the processor doing nothing.
  void Stall(std::uint64_t cycles) { cycles_ += cycles; }
  bool Jammed() const { return jammed_; }

  // Registers, for the board, the tests and a debugger.
  std::uint16_t pc = 0;
  std::uint8_t a = 0, x = 0, y = 0, s = 0, p = kU | kI;  // Reset() leaves S at $FD

 private:
  std::uint8_t Read(std::uint16_t address) {
    ++cycles_;
    const std::uint8_t* page = readPages_[address >> 8];
    if (page) return page[address & 0xFF];
    --cycles_;  // the callback sees the cycles completed before its access
    std::uint8_t value = bus_.Read(address);
    ++cycles_;
    return value;
  }
  void Write(std::uint16_t address, std::uint8_t value) {
    std::uint8_t* page = writePages_[address >> 8];
    if (page) {
      page[address & 0xFF] = value;
    } else {
      bus_.Write(address, value);
    }
    ++cycles_;
  }
  std::uint8_t Fetch() { return Read(pc++); }
  std::uint16_t Fetch16() {
    std::uint8_t lo = Fetch();
    return static_cast<std::uint16_t>(lo | Fetch() << 8);
  }
  void Push(std::uint8_t value) { Write(static_cast<std::uint16_t>(0x100 | s--), value); }
  std::uint8_t Pull() { return Read(static_cast<std::uint16_t>(0x100 | ++s)); }

  // Effective addresses. "Read" forms add the page-crossing cycle only when the carry
  // happens; "Always" forms (stores and read-modify-write) always pay the dummy read.
  std::uint16_t AddrZp() { return Fetch(); }
  std::uint16_t AddrZpIndexed(std::uint8_t index);
  std::uint16_t AddrAbs() { return Fetch16(); }
  std::uint16_t AddrAbsIndexed(std::uint8_t index, bool always);
  std::uint16_t AddrIndirectX();
  std::uint16_t AddrIndirectY(bool always);

  void SetNZ(std::uint8_t value) {
    p = static_cast<std::uint8_t>((p & ~(kN | kZ)) | (value & kN) | (value ? 0 : kZ));
  }
  void SetFlag(std::uint8_t flag, bool on) {
    p = static_cast<std::uint8_t>(on ? (p | flag) : (p & ~flag));
  }
  void Adc(std::uint8_t value);
  void Sbc(std::uint8_t value);
  void Compare(std::uint8_t reg, std::uint8_t value);
  void Bit(std::uint8_t value);
  std::uint8_t Asl(std::uint8_t value);
  std::uint8_t Lsr(std::uint8_t value);
  std::uint8_t Rol(std::uint8_t value);
  std::uint8_t Ror(std::uint8_t value);
  // Read-modify-write: the chip writes the unmodified value back before the result.
  template <typename Op>
  std::uint8_t Modify(std::uint16_t address, Op op) {
    std::uint8_t value = Read(address);
    Write(address, value);
    value = op(value);
    Write(address, value);
    return value;
  }
  void Idle() { Read(pc); }
  // SHA, SHX, SHY, TAS: the stored value is ANDed with the base high byte plus one, and a
  // page crossing puts that value on the high address lines.
  void StoreHigh(std::uint16_t address, std::uint8_t index, std::uint8_t value) {
    const auto base = static_cast<std::uint16_t>(address - index);
    value = static_cast<std::uint8_t>(value & ((base >> 8) + 1));
    if ((base ^ address) & 0xFF00)
      address = static_cast<std::uint16_t>(value << 8 | (address & 0xFF));
    Write(address, value);
  }  // the second cycle of one-byte instructions re-reads PC
  auto State() {
    return std::tie(pc, a, x, y, s, p, cycles_, irq_, nmiLine_, nmiPending_, so_, jammed_, pollI_);
  }
  void Branch(bool taken);
  void Interrupt(std::uint16_t vector, bool software);
  void Execute(std::uint8_t opcode);
  void Jam();

  M6502Bus& bus_;
  std::array<const std::uint8_t*, 256> readPages_{};
  std::array<std::uint8_t*, 256> writePages_{};
  std::uint64_t cycles_ = 0;
  bool irq_ = false;
  bool nmiLine_ = false;
  bool nmiPending_ = false;
  bool so_ = false;
  bool jammed_ = false;
  // I as the interrupt poll sees it: CLI, SEI and PLP change I after the poll of their own
  // last cycle, so an IRQ is recognised (or blocked) one instruction late.
  bool pollI_ = true;
};

inline M6502::Snapshot M6502::Save() { return State(); }
inline void M6502::Restore(const Snapshot& k) { State() = k; }

}  // namespace sim
