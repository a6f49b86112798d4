#include "viewers/Opcodes.h"

namespace view {

namespace {
using namespace amode;
constexpr std::uint8_t I = Implied, Z = ZeroPage, A = Absolute, IX = IndirectX,
                       IY = IndirectY, ZX = ZeroPageX, AX = AbsoluteX, ZY = ZeroPageY,
                       AY = AbsoluteY, M = Immediate, R = Relative;
}  // namespace

// clang-format off
const std::array<std::uint8_t, 256> kAddressingModes = {
//  x0 x1  x2 x3 x4  x5  x6  x7 x8 x9  xA xB xC  xD  xE  xF
    I, IX, I, I, I,  Z,  Z,  I, I, M,  I, I, I,  A,  A,  I,   // 0x
    R, IY, I, I, I,  ZX, ZX, I, I, AY, I, I, I,  AX, AX, I,   // 1x
    A, IX, I, I, Z,  Z,  Z,  I, I, M,  I, I, A,  A,  A,  I,   // 2x
    R, IY, I, I, I,  ZX, ZX, I, I, AY, I, I, I,  AX, AX, I,   // 3x
    I, IX, I, I, I,  Z,  Z,  I, I, M,  I, I, A,  A,  A,  I,   // 4x
    R, IY, I, I, I,  ZX, ZX, I, I, AY, I, I, I,  AX, AX, I,   // 5x
    I, IX, I, I, I,  Z,  Z,  I, I, M,  I, I, A,  A,  A,  I,   // 6x
    R, IY, I, I, I,  ZX, ZX, I, I, AY, I, I, I,  AX, AX, I,   // 7x
    I, IX, I, I, Z,  Z,  Z,  I, I, I,  I, I, A,  A,  A,  I,   // 8x
    R, IY, I, I, ZX, ZX, ZY, I, I, AY, I, I, I,  AX, I,  I,   // 9x
    M, IX, M, I, Z,  Z,  Z,  I, I, M,  I, I, A,  A,  A,  I,   // Ax
    R, IY, I, I, ZX, ZX, ZY, I, I, AY, I, I, AX, AX, AY, I,   // Bx
    M, IX, I, I, Z,  Z,  Z,  I, I, M,  I, I, A,  A,  A,  I,   // Cx
    R, IY, I, I, I,  ZX, ZX, I, I, AY, I, I, I,  AX, AX, I,   // Dx
    M, IX, I, I, Z,  Z,  Z,  I, I, M,  I, I, A,  A,  A,  I,   // Ex
    R, IY, I, I, I,  ZX, ZX, I, I, AY, I, I, I,  AX, AX, I,   // Fx
};
// clang-format on

}  // namespace view
