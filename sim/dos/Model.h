// The drive models the simulation offers and what tells them apart to the DOS: memory
// sizes and buffers, the ROM text that names the DOS version, and which disks they take.
#pragma once

#include <cstdint>
#include <string>

namespace sim::dos {

enum class Model { D1541, D1570, D1571, D1581 };

struct ModelInfo {
  Model model;
  int number;                 // 1541, 1570, ...
  const char* version;        // the text of status 73
  std::uint16_t ramSize;      // RAM at 0x0000
  int buffers;                // data buffers from 0x0300, one page each
  int channelBuffers;         // of those, the ones files and "#" may take
  std::uint16_t romBase;      // ROM from here to 0xFFFF
  std::uint16_t versionAt;    // where the version text starts in ROM
};

const ModelInfo& InfoOf(Model model);

// "1541", "1570", "1571", "1581".
bool ParseModel(const std::string& text, Model& model);

}  // namespace sim::dos
