// Building D64 images in memory for tests: an empty formatted disk as bytes, access to one
// block of it, and writing it to a file.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "cbmfs/DiskHeader.h"
#include "media/Geometry.h"

inline std::string EmptyImageBytes(std::uint16_t flags = 0, const std::string& name = "TEST",
                                   const std::string& id = "ID") {
  std::string bytes;
  TBlockList blocks = BuildEmptyImage(name, id, flags);
  for (const TBlockBuf* b = blocks.get(); b != nullptr; b = b->Next.get()) {
    bytes.append(reinterpret_cast<const char*>(b->Data.data()), b->Data.size());
  }
  return bytes;
}

// The 256 bytes of block (track, sector) inside image bytes.
inline std::uint8_t* BlockAt(std::string& image, int track, int sector) {
  return reinterpret_cast<std::uint8_t*>(image.data()) +
         geometry::BlockIndex1541(track, sector) * 256;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
