// The numbers the viewer shares with its callers and its menu: character mappings, view kinds,
// detected file types, and the record the type detection fills in.
#pragma once

#include <cstdint>
#include <string>

namespace view {

// Character mappings (`CharMode`). The first five are chosen by the user; 4, 5, 8 and 9 are
// the PC-character forms of 2, 3, 6 and 7 used when a view is written as text.
namespace cmode {
constexpr int Ibm = 1;
constexpr int Cbm1 = 2;
constexpr int Cbm2 = 3;
constexpr int Cbm1Text = 4;
constexpr int Cbm2Text = 5;
constexpr int Scr1 = 6;
constexpr int Scr2 = 7;
constexpr int Scr1Text = 8;
constexpr int Scr2Text = 9;
}  // namespace cmode

// View kinds.
namespace vkind {
constexpr int Hex = 10;
constexpr int Basic = 11;
constexpr int Text = 12;
constexpr int Asm = 13;
constexpr int Picture = 14;  // export only
constexpr int Geos = 15;
}  // namespace vkind

// Detected file types.
namespace dtype {
constexpr std::uint16_t Unknown = 0;
constexpr std::uint16_t Autostart = 8;
constexpr std::uint16_t BasicV2 = 16;
constexpr std::uint16_t SimonsBasic = 17;
constexpr std::uint16_t Picture = 32;
constexpr std::uint16_t Text = 64;
constexpr std::uint16_t GeosFlag = 128;  // 129 to 137: GEOS files
}  // namespace dtype

struct TFileTypeInfo {
  std::string Name;  // empty for unknown files: the caller names them
  std::uint16_t Code = dtype::Unknown;
  int Mapping = cmode::Cbm1;  // the proposed mapping
};

}  // namespace view
