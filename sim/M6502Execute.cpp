// The opcode dispatch of the NMOS 6502: one case per opcode, built from the addressing
// helpers in M6502.h, so each case reads like its line in an opcode table.
#include "sim/M6502.h"

namespace sim {

void M6502::Execute(std::uint8_t opcode) {
  switch (opcode) {
    case 0x00:  // BRK
      Interrupt(0xFFFE, true);
      break;
    case 0x01:  // ORA izx
      a |= Read(AddrIndirectX());
      SetNZ(a);
      break;
    case 0x02:  // jam
      Jam();
      break;
    case 0x03:  // slo izx
    {
      const std::uint8_t v = Modify(AddrIndirectX(), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x04:  // nop zp
      Read(AddrZp());
      break;
    case 0x05:  // ORA zp
      a |= Read(AddrZp());
      SetNZ(a);
      break;
    case 0x06:  // ASL zp
      Modify(AddrZp(), [this](std::uint8_t v) { return Asl(v); });
      break;
    case 0x07:  // slo zp
    {
      const std::uint8_t v = Modify(AddrZp(), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x08:  // PHP
      Idle();
      Push(static_cast<std::uint8_t>(p | kB | kU));
      break;
    case 0x09:  // ORA imm
      a |= Fetch();
      SetNZ(a);
      break;
    case 0x0A:  // ASL A
      Idle();
      a = Asl(a);
      break;
    case 0x0B:  // anc imm
      a &= Fetch();
      SetNZ(a);
      SetFlag(kC, a & 0x80);
      break;
    case 0x0C:  // nop abs
      Read(AddrAbs());
      break;
    case 0x0D:  // ORA abs
      a |= Read(AddrAbs());
      SetNZ(a);
      break;
    case 0x0E:  // ASL abs
      Modify(AddrAbs(), [this](std::uint8_t v) { return Asl(v); });
      break;
    case 0x0F:  // slo abs
    {
      const std::uint8_t v = Modify(AddrAbs(), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x10:  // BPL
      Branch(!(p & kN));
      break;
    case 0x11:  // ORA izy
      a |= Read(AddrIndirectY(false));
      SetNZ(a);
      break;
    case 0x12:  // jam
      Jam();
      break;
    case 0x13:  // slo izy
    {
      const std::uint8_t v = Modify(AddrIndirectY(true), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x14:  // nop zpx
      Read(AddrZpIndexed(x));
      break;
    case 0x15:  // ORA zpx
      a |= Read(AddrZpIndexed(x));
      SetNZ(a);
      break;
    case 0x16:  // ASL zpx
      Modify(AddrZpIndexed(x), [this](std::uint8_t v) { return Asl(v); });
      break;
    case 0x17:  // slo zpx
    {
      const std::uint8_t v = Modify(AddrZpIndexed(x), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x18:  // CLC
      Idle();
      p &= static_cast<std::uint8_t>(~kC);
      break;
    case 0x19:  // ORA aby
      a |= Read(AddrAbsIndexed(y, false));
      SetNZ(a);
      break;
    case 0x1A:  // nop
      Idle();
      break;
    case 0x1B:  // slo aby
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(y, true), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x1C:  // nop abx
      Read(AddrAbsIndexed(x, false));
      break;
    case 0x1D:  // ORA abx
      a |= Read(AddrAbsIndexed(x, false));
      SetNZ(a);
      break;
    case 0x1E:  // ASL abx
      Modify(AddrAbsIndexed(x, true), [this](std::uint8_t v) { return Asl(v); });
      break;
    case 0x1F:  // slo abx
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(x, true), [this](std::uint8_t m) { return Asl(m); });
      a |= v;
      SetNZ(a);
    } break;
    case 0x20:  // JSR
    {
      std::uint8_t lo = Fetch();
      Read(static_cast<std::uint16_t>(0x100 | s));
      Push(static_cast<std::uint8_t>(pc >> 8));
      Push(static_cast<std::uint8_t>(pc));
      pc = static_cast<std::uint16_t>(lo | Read(pc) << 8);
    } break;
    case 0x21:  // AND izx
      a &= Read(AddrIndirectX());
      SetNZ(a);
      break;
    case 0x22:  // jam
      Jam();
      break;
    case 0x23:  // rla izx
    {
      const std::uint8_t v = Modify(AddrIndirectX(), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x24:  // BIT zp
      Bit(Read(AddrZp()));
      break;
    case 0x25:  // AND zp
      a &= Read(AddrZp());
      SetNZ(a);
      break;
    case 0x26:  // ROL zp
      Modify(AddrZp(), [this](std::uint8_t v) { return Rol(v); });
      break;
    case 0x27:  // rla zp
    {
      const std::uint8_t v = Modify(AddrZp(), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x28:  // PLP
      Idle();
      Read(static_cast<std::uint16_t>(0x100 | s));
      p = static_cast<std::uint8_t>((Pull() & ~kB) | kU);
      break;
    case 0x29:  // AND imm
      a &= Fetch();
      SetNZ(a);
      break;
    case 0x2A:  // ROL A
      Idle();
      a = Rol(a);
      break;
    case 0x2B:  // anc imm
      a &= Fetch();
      SetNZ(a);
      SetFlag(kC, a & 0x80);
      break;
    case 0x2C:  // BIT abs
      Bit(Read(AddrAbs()));
      break;
    case 0x2D:  // AND abs
      a &= Read(AddrAbs());
      SetNZ(a);
      break;
    case 0x2E:  // ROL abs
      Modify(AddrAbs(), [this](std::uint8_t v) { return Rol(v); });
      break;
    case 0x2F:  // rla abs
    {
      const std::uint8_t v = Modify(AddrAbs(), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x30:  // BMI
      Branch(p & kN);
      break;
    case 0x31:  // AND izy
      a &= Read(AddrIndirectY(false));
      SetNZ(a);
      break;
    case 0x32:  // jam
      Jam();
      break;
    case 0x33:  // rla izy
    {
      const std::uint8_t v = Modify(AddrIndirectY(true), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x34:  // nop zpx
      Read(AddrZpIndexed(x));
      break;
    case 0x35:  // AND zpx
      a &= Read(AddrZpIndexed(x));
      SetNZ(a);
      break;
    case 0x36:  // ROL zpx
      Modify(AddrZpIndexed(x), [this](std::uint8_t v) { return Rol(v); });
      break;
    case 0x37:  // rla zpx
    {
      const std::uint8_t v = Modify(AddrZpIndexed(x), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x38:  // SEC
      Idle();
      p |= kC;
      break;
    case 0x39:  // AND aby
      a &= Read(AddrAbsIndexed(y, false));
      SetNZ(a);
      break;
    case 0x3A:  // nop
      Idle();
      break;
    case 0x3B:  // rla aby
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(y, true), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x3C:  // nop abx
      Read(AddrAbsIndexed(x, false));
      break;
    case 0x3D:  // AND abx
      a &= Read(AddrAbsIndexed(x, false));
      SetNZ(a);
      break;
    case 0x3E:  // ROL abx
      Modify(AddrAbsIndexed(x, true), [this](std::uint8_t v) { return Rol(v); });
      break;
    case 0x3F:  // rla abx
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(x, true), [this](std::uint8_t m) { return Rol(m); });
      a &= v;
      SetNZ(a);
    } break;
    case 0x40:  // RTI
      Idle();
      Read(static_cast<std::uint16_t>(0x100 | s));
      p = static_cast<std::uint8_t>((Pull() & ~kB) | kU);
      {
        std::uint8_t lo = Pull();
        pc = static_cast<std::uint16_t>(lo | Pull() << 8);
      }
      break;
    case 0x41:  // EOR izx
      a ^= Read(AddrIndirectX());
      SetNZ(a);
      break;
    case 0x42:  // jam
      Jam();
      break;
    case 0x43:  // sre izx
    {
      const std::uint8_t v = Modify(AddrIndirectX(), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x44:  // nop zp
      Read(AddrZp());
      break;
    case 0x45:  // EOR zp
      a ^= Read(AddrZp());
      SetNZ(a);
      break;
    case 0x46:  // LSR zp
      Modify(AddrZp(), [this](std::uint8_t v) { return Lsr(v); });
      break;
    case 0x47:  // sre zp
    {
      const std::uint8_t v = Modify(AddrZp(), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x48:  // PHA
      Idle();
      Push(a);
      break;
    case 0x49:  // EOR imm
      a ^= Fetch();
      SetNZ(a);
      break;
    case 0x4A:  // LSR A
      Idle();
      a = Lsr(a);
      break;
    case 0x4B:  // alr imm
      a &= Fetch();
      a = Lsr(a);
      break;
    case 0x4C:  // JMP abs
      pc = Fetch16();
      break;
    case 0x4D:  // EOR abs
      a ^= Read(AddrAbs());
      SetNZ(a);
      break;
    case 0x4E:  // LSR abs
      Modify(AddrAbs(), [this](std::uint8_t v) { return Lsr(v); });
      break;
    case 0x4F:  // sre abs
    {
      const std::uint8_t v = Modify(AddrAbs(), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x50:  // BVC
      Branch(!(p & kV));
      break;
    case 0x51:  // EOR izy
      a ^= Read(AddrIndirectY(false));
      SetNZ(a);
      break;
    case 0x52:  // jam
      Jam();
      break;
    case 0x53:  // sre izy
    {
      const std::uint8_t v = Modify(AddrIndirectY(true), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x54:  // nop zpx
      Read(AddrZpIndexed(x));
      break;
    case 0x55:  // EOR zpx
      a ^= Read(AddrZpIndexed(x));
      SetNZ(a);
      break;
    case 0x56:  // LSR zpx
      Modify(AddrZpIndexed(x), [this](std::uint8_t v) { return Lsr(v); });
      break;
    case 0x57:  // sre zpx
    {
      const std::uint8_t v = Modify(AddrZpIndexed(x), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x58:  // CLI
      Idle();
      p &= static_cast<std::uint8_t>(~kI);
      break;
    case 0x59:  // EOR aby
      a ^= Read(AddrAbsIndexed(y, false));
      SetNZ(a);
      break;
    case 0x5A:  // nop
      Idle();
      break;
    case 0x5B:  // sre aby
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(y, true), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x5C:  // nop abx
      Read(AddrAbsIndexed(x, false));
      break;
    case 0x5D:  // EOR abx
      a ^= Read(AddrAbsIndexed(x, false));
      SetNZ(a);
      break;
    case 0x5E:  // LSR abx
      Modify(AddrAbsIndexed(x, true), [this](std::uint8_t v) { return Lsr(v); });
      break;
    case 0x5F:  // sre abx
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(x, true), [this](std::uint8_t m) { return Lsr(m); });
      a ^= v;
      SetNZ(a);
    } break;
    case 0x60:  // RTS
      Idle();
      Read(static_cast<std::uint16_t>(0x100 | s));
      {
        std::uint8_t lo = Pull();
        pc = static_cast<std::uint16_t>(lo | Pull() << 8);
      }
      Fetch();
      break;
    case 0x61:  // ADC izx
      Adc(Read(AddrIndirectX()));
      break;
    case 0x62:  // jam
      Jam();
      break;
    case 0x63:  // rra izx
    {
      const std::uint8_t v = Modify(AddrIndirectX(), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x64:  // nop zp
      Read(AddrZp());
      break;
    case 0x65:  // ADC zp
      Adc(Read(AddrZp()));
      break;
    case 0x66:  // ROR zp
      Modify(AddrZp(), [this](std::uint8_t v) { return Ror(v); });
      break;
    case 0x67:  // rra zp
    {
      const std::uint8_t v = Modify(AddrZp(), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x68:  // PLA
      Idle();
      Read(static_cast<std::uint16_t>(0x100 | s));
      a = Pull();
      SetNZ(a);
      break;
    case 0x69:  // ADC imm
      Adc(Fetch());
      break;
    case 0x6A:  // ROR A
      Idle();
      a = Ror(a);
      break;
    case 0x6B:  // arr imm
      a &= Fetch();
      a = static_cast<std::uint8_t>(a >> 1 | (p & kC) << 7);
      SetNZ(a);
      SetFlag(kC, a & 0x40);
      SetFlag(kV, ((a >> 6) ^ (a >> 5)) & 1);
      break;
    case 0x6C:  // JMP ind
    {
      const std::uint16_t ptr = Fetch16();
      std::uint8_t lo = Read(ptr);
      pc = static_cast<std::uint16_t>(
          lo | Read(static_cast<std::uint16_t>((ptr & 0xFF00) | ((ptr + 1) & 0xFF))) << 8);
    } break;
    case 0x6D:  // ADC abs
      Adc(Read(AddrAbs()));
      break;
    case 0x6E:  // ROR abs
      Modify(AddrAbs(), [this](std::uint8_t v) { return Ror(v); });
      break;
    case 0x6F:  // rra abs
    {
      const std::uint8_t v = Modify(AddrAbs(), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x70:  // BVS
      Branch(p & kV);
      break;
    case 0x71:  // ADC izy
      Adc(Read(AddrIndirectY(false)));
      break;
    case 0x72:  // jam
      Jam();
      break;
    case 0x73:  // rra izy
    {
      const std::uint8_t v = Modify(AddrIndirectY(true), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x74:  // nop zpx
      Read(AddrZpIndexed(x));
      break;
    case 0x75:  // ADC zpx
      Adc(Read(AddrZpIndexed(x)));
      break;
    case 0x76:  // ROR zpx
      Modify(AddrZpIndexed(x), [this](std::uint8_t v) { return Ror(v); });
      break;
    case 0x77:  // rra zpx
    {
      const std::uint8_t v = Modify(AddrZpIndexed(x), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x78:  // SEI
      Idle();
      p |= kI;
      break;
    case 0x79:  // ADC aby
      Adc(Read(AddrAbsIndexed(y, false)));
      break;
    case 0x7A:  // nop
      Idle();
      break;
    case 0x7B:  // rra aby
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(y, true), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x7C:  // nop abx
      Read(AddrAbsIndexed(x, false));
      break;
    case 0x7D:  // ADC abx
      Adc(Read(AddrAbsIndexed(x, false)));
      break;
    case 0x7E:  // ROR abx
      Modify(AddrAbsIndexed(x, true), [this](std::uint8_t v) { return Ror(v); });
      break;
    case 0x7F:  // rra abx
    {
      const std::uint8_t v =
          Modify(AddrAbsIndexed(x, true), [this](std::uint8_t m) { return Ror(m); });
      Adc(v);
    } break;
    case 0x80:  // nop imm
      Fetch();
      break;
    case 0x81:  // STA izx
      Write(AddrIndirectX(), a);
      break;
    case 0x82:  // nop imm
      Fetch();
      break;
    case 0x83:  // sax izx
      Write(AddrIndirectX(), static_cast<std::uint8_t>(a & x));
      break;
    case 0x84:  // STY zp
      Write(AddrZp(), y);
      break;
    case 0x85:  // STA zp
      Write(AddrZp(), a);
      break;
    case 0x86:  // STX zp
      Write(AddrZp(), x);
      break;
    case 0x87:  // sax zp
      Write(AddrZp(), static_cast<std::uint8_t>(a & x));
      break;
    case 0x88:  // DEY
      Idle();
      --y;
      SetNZ(y);
      break;
    case 0x89:  // nop imm
      Fetch();
      break;
    case 0x8A:  // TXA
      Idle();
      a = x;
      SetNZ(a);
      break;
    case 0x8B:  // ane imm
      a = static_cast<std::uint8_t>((a | 0xEE) & x & Fetch());
      SetNZ(a);
      break;
    case 0x8C:  // STY abs
      Write(AddrAbs(), y);
      break;
    case 0x8D:  // STA abs
      Write(AddrAbs(), a);
      break;
    case 0x8E:  // STX abs
      Write(AddrAbs(), x);
      break;
    case 0x8F:  // sax abs
      Write(AddrAbs(), static_cast<std::uint8_t>(a & x));
      break;
    case 0x90:  // BCC
      Branch(!(p & kC));
      break;
    case 0x91:  // STA izy
      Write(AddrIndirectY(true), a);
      break;
    case 0x92:  // jam
      Jam();
      break;
    case 0x93:  // sha izy
      StoreHigh(AddrIndirectY(true), y, static_cast<std::uint8_t>(a & x));
      break;
    case 0x94:  // STY zpx
      Write(AddrZpIndexed(x), y);
      break;
    case 0x95:  // STA zpx
      Write(AddrZpIndexed(x), a);
      break;
    case 0x96:  // STX zpy
      Write(AddrZpIndexed(y), x);
      break;
    case 0x97:  // sax zpy
      Write(AddrZpIndexed(y), static_cast<std::uint8_t>(a & x));
      break;
    case 0x98:  // TYA
      Idle();
      a = y;
      SetNZ(a);
      break;
    case 0x99:  // STA aby
      Write(AddrAbsIndexed(y, true), a);
      break;
    case 0x9A:  // TXS
      Idle();
      s = x;
      break;
    case 0x9B:  // tas aby
      s = static_cast<std::uint8_t>(a & x);
      StoreHigh(AddrAbsIndexed(y, true), y, s);
      break;
    case 0x9C:  // shy abx
      StoreHigh(AddrAbsIndexed(x, true), x, y);
      break;
    case 0x9D:  // STA abx
      Write(AddrAbsIndexed(x, true), a);
      break;
    case 0x9E:  // shx aby
      StoreHigh(AddrAbsIndexed(y, true), y, x);
      break;
    case 0x9F:  // sha aby
      StoreHigh(AddrAbsIndexed(y, true), y, static_cast<std::uint8_t>(a & x));
      break;
    case 0xA0:  // LDY imm
      y = Fetch();
      SetNZ(y);
      break;
    case 0xA1:  // LDA izx
      a = Read(AddrIndirectX());
      SetNZ(a);
      break;
    case 0xA2:  // LDX imm
      x = Fetch();
      SetNZ(x);
      break;
    case 0xA3:  // lax izx
      a = x = Read(AddrIndirectX());
      SetNZ(a);
      break;
    case 0xA4:  // LDY zp
      y = Read(AddrZp());
      SetNZ(y);
      break;
    case 0xA5:  // LDA zp
      a = Read(AddrZp());
      SetNZ(a);
      break;
    case 0xA6:  // LDX zp
      x = Read(AddrZp());
      SetNZ(x);
      break;
    case 0xA7:  // lax zp
      a = x = Read(AddrZp());
      SetNZ(a);
      break;
    case 0xA8:  // TAY
      Idle();
      y = a;
      SetNZ(y);
      break;
    case 0xA9:  // LDA imm
      a = Fetch();
      SetNZ(a);
      break;
    case 0xAA:  // TAX
      Idle();
      x = a;
      SetNZ(x);
      break;
    case 0xAB:  // lxa imm
      a = x = static_cast<std::uint8_t>((a | 0xEE) & Fetch());
      SetNZ(a);
      break;
    case 0xAC:  // LDY abs
      y = Read(AddrAbs());
      SetNZ(y);
      break;
    case 0xAD:  // LDA abs
      a = Read(AddrAbs());
      SetNZ(a);
      break;
    case 0xAE:  // LDX abs
      x = Read(AddrAbs());
      SetNZ(x);
      break;
    case 0xAF:  // lax abs
      a = x = Read(AddrAbs());
      SetNZ(a);
      break;
    case 0xB0:  // BCS
      Branch(p & kC);
      break;
    case 0xB1:  // LDA izy
      a = Read(AddrIndirectY(false));
      SetNZ(a);
      break;
    case 0xB2:  // jam
      Jam();
      break;
    case 0xB3:  // lax izy
      a = x = Read(AddrIndirectY(false));
      SetNZ(a);
      break;
    case 0xB4:  // LDY zpx
      y = Read(AddrZpIndexed(x));
      SetNZ(y);
      break;
    case 0xB5:  // LDA zpx
      a = Read(AddrZpIndexed(x));
      SetNZ(a);
      break;
    case 0xB6:  // LDX zpy
      x = Read(AddrZpIndexed(y));
      SetNZ(x);
      break;
    case 0xB7:  // lax zpy
      a = x = Read(AddrZpIndexed(y));
      SetNZ(a);
      break;
    case 0xB8:  // CLV
      Idle();
      p &= static_cast<std::uint8_t>(~kV);
      break;
    case 0xB9:  // LDA aby
      a = Read(AddrAbsIndexed(y, false));
      SetNZ(a);
      break;
    case 0xBA:  // TSX
      Idle();
      x = s;
      SetNZ(x);
      break;
    case 0xBB:  // las aby
      a = x = s = static_cast<std::uint8_t>(Read(AddrAbsIndexed(y, false)) & s);
      SetNZ(a);
      break;
    case 0xBC:  // LDY abx
      y = Read(AddrAbsIndexed(x, false));
      SetNZ(y);
      break;
    case 0xBD:  // LDA abx
      a = Read(AddrAbsIndexed(x, false));
      SetNZ(a);
      break;
    case 0xBE:  // LDX aby
      x = Read(AddrAbsIndexed(y, false));
      SetNZ(x);
      break;
    case 0xBF:  // lax aby
      a = x = Read(AddrAbsIndexed(y, false));
      SetNZ(a);
      break;
    case 0xC0:  // CPY imm
      Compare(y, Fetch());
      break;
    case 0xC1:  // CMP izx
      Compare(a, Read(AddrIndirectX()));
      break;
    case 0xC2:  // nop imm
      Fetch();
      break;
    case 0xC3:  // dcp izx
    {
      const std::uint8_t v = Modify(
          AddrIndirectX(), [](std::uint8_t m) { return static_cast<std::uint8_t>(m - 1); });
      Compare(a, v);
    } break;
    case 0xC4:  // CPY zp
      Compare(y, Read(AddrZp()));
      break;
    case 0xC5:  // CMP zp
      Compare(a, Read(AddrZp()));
      break;
    case 0xC6:  // DEC zp
      Modify(AddrZp(), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v - 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xC7:  // dcp zp
    {
      const std::uint8_t v =
          Modify(AddrZp(), [](std::uint8_t m) { return static_cast<std::uint8_t>(m - 1); });
      Compare(a, v);
    } break;
    case 0xC8:  // INY
      Idle();
      ++y;
      SetNZ(y);
      break;
    case 0xC9:  // CMP imm
      Compare(a, Fetch());
      break;
    case 0xCA:  // DEX
      Idle();
      --x;
      SetNZ(x);
      break;
    case 0xCB:  // sbx imm
    {
      const unsigned d = (a & x) - static_cast<unsigned>(Fetch());
      SetFlag(kC, d < 0x100);
      x = static_cast<std::uint8_t>(d);
      SetNZ(x);
    } break;
    case 0xCC:  // CPY abs
      Compare(y, Read(AddrAbs()));
      break;
    case 0xCD:  // CMP abs
      Compare(a, Read(AddrAbs()));
      break;
    case 0xCE:  // DEC abs
      Modify(AddrAbs(), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v - 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xCF:  // dcp abs
    {
      const std::uint8_t v =
          Modify(AddrAbs(), [](std::uint8_t m) { return static_cast<std::uint8_t>(m - 1); });
      Compare(a, v);
    } break;
    case 0xD0:  // BNE
      Branch(!(p & kZ));
      break;
    case 0xD1:  // CMP izy
      Compare(a, Read(AddrIndirectY(false)));
      break;
    case 0xD2:  // jam
      Jam();
      break;
    case 0xD3:  // dcp izy
    {
      const std::uint8_t v = Modify(
          AddrIndirectY(true), [](std::uint8_t m) { return static_cast<std::uint8_t>(m - 1); });
      Compare(a, v);
    } break;
    case 0xD4:  // nop zpx
      Read(AddrZpIndexed(x));
      break;
    case 0xD5:  // CMP zpx
      Compare(a, Read(AddrZpIndexed(x)));
      break;
    case 0xD6:  // DEC zpx
      Modify(AddrZpIndexed(x), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v - 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xD7:  // dcp zpx
    {
      const std::uint8_t v = Modify(
          AddrZpIndexed(x), [](std::uint8_t m) { return static_cast<std::uint8_t>(m - 1); });
      Compare(a, v);
    } break;
    case 0xD8:  // CLD
      Idle();
      p &= static_cast<std::uint8_t>(~kD);
      break;
    case 0xD9:  // CMP aby
      Compare(a, Read(AddrAbsIndexed(y, false)));
      break;
    case 0xDA:  // nop
      Idle();
      break;
    case 0xDB:  // dcp aby
    {
      const std::uint8_t v = Modify(AddrAbsIndexed(y, true), [](std::uint8_t m) {
        return static_cast<std::uint8_t>(m - 1);
      });
      Compare(a, v);
    } break;
    case 0xDC:  // nop abx
      Read(AddrAbsIndexed(x, false));
      break;
    case 0xDD:  // CMP abx
      Compare(a, Read(AddrAbsIndexed(x, false)));
      break;
    case 0xDE:  // DEC abx
      Modify(AddrAbsIndexed(x, true), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v - 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xDF:  // dcp abx
    {
      const std::uint8_t v = Modify(AddrAbsIndexed(x, true), [](std::uint8_t m) {
        return static_cast<std::uint8_t>(m - 1);
      });
      Compare(a, v);
    } break;
    case 0xE0:  // CPX imm
      Compare(x, Fetch());
      break;
    case 0xE1:  // SBC izx
      Sbc(Read(AddrIndirectX()));
      break;
    case 0xE2:  // nop imm
      Fetch();
      break;
    case 0xE3:  // isc izx
    {
      const std::uint8_t v = Modify(
          AddrIndirectX(), [](std::uint8_t m) { return static_cast<std::uint8_t>(m + 1); });
      Sbc(v);
    } break;
    case 0xE4:  // CPX zp
      Compare(x, Read(AddrZp()));
      break;
    case 0xE5:  // SBC zp
      Sbc(Read(AddrZp()));
      break;
    case 0xE6:  // INC zp
      Modify(AddrZp(), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v + 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xE7:  // isc zp
    {
      const std::uint8_t v =
          Modify(AddrZp(), [](std::uint8_t m) { return static_cast<std::uint8_t>(m + 1); });
      Sbc(v);
    } break;
    case 0xE8:  // INX
      Idle();
      ++x;
      SetNZ(x);
      break;
    case 0xE9:  // SBC imm
      Sbc(Fetch());
      break;
    case 0xEA:  // NOP
      Idle();
      break;
    case 0xEB:  // sbc imm
      Sbc(Fetch());
      break;
    case 0xEC:  // CPX abs
      Compare(x, Read(AddrAbs()));
      break;
    case 0xED:  // SBC abs
      Sbc(Read(AddrAbs()));
      break;
    case 0xEE:  // INC abs
      Modify(AddrAbs(), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v + 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xEF:  // isc abs
    {
      const std::uint8_t v =
          Modify(AddrAbs(), [](std::uint8_t m) { return static_cast<std::uint8_t>(m + 1); });
      Sbc(v);
    } break;
    case 0xF0:  // BEQ
      Branch(p & kZ);
      break;
    case 0xF1:  // SBC izy
      Sbc(Read(AddrIndirectY(false)));
      break;
    case 0xF2:  // jam
      Jam();
      break;
    case 0xF3:  // isc izy
    {
      const std::uint8_t v = Modify(
          AddrIndirectY(true), [](std::uint8_t m) { return static_cast<std::uint8_t>(m + 1); });
      Sbc(v);
    } break;
    case 0xF4:  // nop zpx
      Read(AddrZpIndexed(x));
      break;
    case 0xF5:  // SBC zpx
      Sbc(Read(AddrZpIndexed(x)));
      break;
    case 0xF6:  // INC zpx
      Modify(AddrZpIndexed(x), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v + 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xF7:  // isc zpx
    {
      const std::uint8_t v = Modify(
          AddrZpIndexed(x), [](std::uint8_t m) { return static_cast<std::uint8_t>(m + 1); });
      Sbc(v);
    } break;
    case 0xF8:  // SED
      Idle();
      p |= kD;
      break;
    case 0xF9:  // SBC aby
      Sbc(Read(AddrAbsIndexed(y, false)));
      break;
    case 0xFA:  // nop
      Idle();
      break;
    case 0xFB:  // isc aby
    {
      const std::uint8_t v = Modify(AddrAbsIndexed(y, true), [](std::uint8_t m) {
        return static_cast<std::uint8_t>(m + 1);
      });
      Sbc(v);
    } break;
    case 0xFC:  // nop abx
      Read(AddrAbsIndexed(x, false));
      break;
    case 0xFD:  // SBC abx
      Sbc(Read(AddrAbsIndexed(x, false)));
      break;
    case 0xFE:  // INC abx
      Modify(AddrAbsIndexed(x, true), [this](std::uint8_t v) {
        v = static_cast<std::uint8_t>(v + 1);
        SetNZ(v);
        return v;
      });
      break;
    case 0xFF:  // isc abx
    {
      const std::uint8_t v = Modify(AddrAbsIndexed(x, true), [](std::uint8_t m) {
        return static_cast<std::uint8_t>(m + 1);
      });
      Sbc(v);
    } break;
  }
}

}  // namespace sim
