// The NMOS 6502: interrupts, stepping, addressing modes and arithmetic. The opcode dispatch
// lives in M6502Execute.cpp.
#include "sim/M6502.h"

namespace sim {

M6502::M6502(M6502Bus& bus) : bus_(bus) {}

void M6502::MapRam(std::uint8_t first, int pages, std::uint8_t* memory) {
  for (int i = 0; i < pages && first + i < 256; ++i) {
    auto page = static_cast<std::uint8_t>(first + i);
    readPages_[page] = memory + i * 256;
    writePages_[page] = memory + i * 256;
  }
}

void M6502::Reset() {
  jammed_ = false;
  nmiPending_ = false;
  Read(pc);
  Read(pc);
  // The reset sequence is an interrupt whose pushes are turned into reads.
  for (int i = 0; i < 3; ++i) Read(static_cast<std::uint16_t>(0x100 | s--));
  p |= kI | kU;
  pollI_ = true;
  std::uint8_t lo = Read(0xFFFC);
  pc = static_cast<std::uint16_t>(lo | Read(0xFFFD) << 8);
}

void M6502::SetNmi(bool asserted) {
  if (asserted && !nmiLine_) nmiPending_ = true;
  nmiLine_ = asserted;
}

void M6502::SetSo(bool asserted) {
  if (asserted && !so_) p |= kV;
  so_ = asserted;
}

std::uint32_t M6502::Step() {
  const std::uint64_t start = cycles_;
  if (jammed_) {
    ++cycles_;
  } else if (nmiPending_) {
    nmiPending_ = false;
    Interrupt(0xFFFA, false);
  } else if (irq_ && !pollI_) {
    Interrupt(0xFFFE, false);
  } else {
    const bool oldI = (p & kI) != 0;
    const std::uint8_t opcode = Fetch();
    Execute(opcode);
    // CLI, SEI and PLP: the poll in their last cycle still saw the old I.
    pollI_ = (opcode == 0x58 || opcode == 0x78 || opcode == 0x28) ? oldI : (p & kI) != 0;
  }
  return static_cast<std::uint32_t>(cycles_ - start);
}

void M6502::RunUntil(std::uint64_t target) {
  while (cycles_ < target) {
    if (jammed_) {
      cycles_ = target;  // a jammed chip still lets the clock run
      break;
    }
    Step();
  }
}

std::uint64_t M6502::Run(std::uint64_t cycles) {
  const std::uint64_t start = cycles_;
  RunUntil(start + cycles);
  return cycles_ - start;
}

void M6502::Interrupt(std::uint16_t vector, bool software) {
  if (software) {
    Fetch();  // BRK skips the byte after it
  } else {
    Read(pc);  // the opcode fetch, discarded
    Read(pc);
  }
  Push(static_cast<std::uint8_t>(pc >> 8));
  Push(static_cast<std::uint8_t>(pc));
  Push(static_cast<std::uint8_t>(p | kU | (software ? kB : 0)));
  p |= kI;  // NMOS leaves D alone
  pollI_ = true;
  std::uint8_t lo = Read(vector);
  pc = static_cast<std::uint16_t>(lo | Read(static_cast<std::uint16_t>(vector + 1)) << 8);
}

void M6502::Jam() {
  jammed_ = true;
  pc = static_cast<std::uint16_t>(pc - 1);  // stays on the JAM opcode, as a debugger shows it
}

std::uint16_t M6502::AddrZpIndexed(std::uint8_t index) {
  std::uint8_t base = Fetch();
  Read(base);  // the unindexed address is read while the index is added
  return static_cast<std::uint8_t>(base + index);
}

std::uint16_t M6502::AddrAbsIndexed(std::uint8_t index, bool always) {
  const std::uint16_t base = Fetch16();
  const auto address = static_cast<std::uint16_t>(base + index);
  // Before the carry reaches the high byte, the chip reads the address without it.
  if (always || ((base ^ address) & 0xFF00))
    Read(static_cast<std::uint16_t>((base & 0xFF00) | (address & 0x00FF)));
  return address;
}

std::uint16_t M6502::AddrIndirectX() {
  std::uint8_t pointer = Fetch();
  Read(pointer);
  pointer = static_cast<std::uint8_t>(pointer + x);
  std::uint8_t lo = Read(pointer);
  std::uint8_t hi = Read(static_cast<std::uint8_t>(pointer + 1));
  return static_cast<std::uint16_t>(lo | hi << 8);
}

std::uint16_t M6502::AddrIndirectY(bool always) {
  std::uint8_t pointer = Fetch();
  std::uint8_t lo = Read(pointer);
  std::uint8_t hi = Read(static_cast<std::uint8_t>(pointer + 1));
  const auto base = static_cast<std::uint16_t>(lo | hi << 8);
  const auto address = static_cast<std::uint16_t>(base + y);
  if (always || ((base ^ address) & 0xFF00))
    Read(static_cast<std::uint16_t>((base & 0xFF00) | (address & 0x00FF)));
  return address;
}

void M6502::Branch(bool taken) {
  const auto offset = static_cast<std::int8_t>(Fetch());
  if (!taken) return;
  Read(pc);
  const auto target = static_cast<std::uint16_t>(pc + offset);
  if ((target ^ pc) & 0xFF00) Read(static_cast<std::uint16_t>((pc & 0xFF00) | (target & 0xFF)));
  pc = target;
}

// Decimal mode follows the NMOS adder: the low digit is adjusted first, N and V are taken
// from the sum before the high digit is adjusted, Z always comes from the binary sum.
void M6502::Adc(std::uint8_t value) {
  const unsigned carry = p & kC;
  const unsigned binary = a + value + carry;
  if (!(p & kD)) {
    SetFlag(kV, ~(a ^ value) & (a ^ binary) & 0x80);
    SetFlag(kC, binary > 0xFF);
    a = static_cast<std::uint8_t>(binary);
    SetNZ(a);
    return;
  }
  unsigned lo = (a & 0x0Fu) + (value & 0x0Fu) + carry;
  if (lo > 9) lo += 6;
  unsigned hi = (a >> 4u) + (value >> 4u) + (lo > 0x0F ? 1u : 0u);
  SetFlag(kZ, (binary & 0xFF) == 0);
  SetFlag(kN, hi & 0x08);
  SetFlag(kV, ~(a ^ value) & (a ^ (hi << 4)) & 0x80);
  if (hi > 9) hi += 6;
  SetFlag(kC, hi > 0x0F);
  a = static_cast<std::uint8_t>(hi << 4 | (lo & 0x0F));
}

// Decimal SBC only adjusts the accumulator; every flag is the binary one.
void M6502::Sbc(std::uint8_t value) {
  const unsigned borrow = (p & kC) ? 0 : 1;
  const unsigned binary = a - value - borrow;
  SetFlag(kV, (a ^ value) & (a ^ binary) & 0x80);
  SetFlag(kC, binary < 0x100);
  const auto result = static_cast<std::uint8_t>(binary);
  SetNZ(result);
  if (!(p & kD)) {
    a = result;
    return;
  }
  unsigned lo = (a & 0x0Fu) - (value & 0x0Fu) - borrow;
  unsigned full;
  if (lo & 0x10) {
    full = ((lo - 6) & 0x0F) | ((a & 0xF0u) - (value & 0xF0u) - 0x10);
  } else {
    full = (lo & 0x0F) | ((a & 0xF0u) - (value & 0xF0u));
  }
  if (full & 0x100) full -= 0x60;
  a = static_cast<std::uint8_t>(full);
}

void M6502::Compare(std::uint8_t reg, std::uint8_t value) {
  SetFlag(kC, reg >= value);
  SetNZ(static_cast<std::uint8_t>(reg - value));
}

void M6502::Bit(std::uint8_t value) {
  p = static_cast<std::uint8_t>((p & ~(kN | kV | kZ)) | (value & (kN | kV)) |
                                ((a & value) ? 0 : kZ));
}

std::uint8_t M6502::Asl(std::uint8_t value) {
  SetFlag(kC, value & 0x80);
  value = static_cast<std::uint8_t>(value << 1);
  SetNZ(value);
  return value;
}

std::uint8_t M6502::Lsr(std::uint8_t value) {
  SetFlag(kC, value & 0x01);
  value = static_cast<std::uint8_t>(value >> 1);
  SetNZ(value);
  return value;
}

std::uint8_t M6502::Rol(std::uint8_t value) {
  const auto in = static_cast<unsigned>(p & kC);
  SetFlag(kC, value & 0x80);
  value = static_cast<std::uint8_t>(static_cast<unsigned>(value << 1) | in);
  SetNZ(value);
  return value;
}

std::uint8_t M6502::Ror(std::uint8_t value) {
  const auto in = static_cast<unsigned>((p & kC) << 7);
  SetFlag(kC, value & 0x01);
  value = static_cast<std::uint8_t>(value >> 1 | in);
  SetNZ(value);
  return value;
}

}  // namespace sim
