#include "media/DriveUpload.h"

#include <algorithm>

#include "bus/Bus.h"

namespace {
constexpr std::size_t kPieceBytes = 32;

std::string Address(std::uint16_t a) {
  return {static_cast<char>(a & 0xFF), static_cast<char>(a >> 8)};
}
}  // namespace

bool UploadToDrive(std::uint8_t file, std::uint16_t address, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes) {
    const std::size_t n = std::min(kPieceBytes, bytes.size() - at);
    BusWrite(file, "M-W" + Address(static_cast<std::uint16_t>(address + at)) +
                       static_cast<char>(n) + bytes.substr(at, n));
    if (GetStatus() != 0) return false;
  }
  return true;
}

std::string ExecuteCommand(std::uint16_t address) { return "M-E" + Address(address); }
