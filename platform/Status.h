// The status byte: the one cell through which every layer reports why an operation failed.
// 0 is success, 64 is end of data; the codes are named below. Operations return a plain
// failure result and leave the reason here; whoever started the work reads it, shows it and
// clears it.
#pragma once

#include <cstdint>

std::uint8_t GetStatus();
void SetStatus(std::uint8_t code);

namespace status {
constexpr std::uint8_t Ok = 0;
constexpr std::uint8_t EndOfData = 64;
constexpr std::uint8_t T64Position = 19;
constexpr std::uint8_t NoDrive = 97;
constexpr std::uint8_t NoFastTransfer = 99;
constexpr std::uint8_t WriteProtected = 100;
constexpr std::uint8_t T64ReadOnly = 101;
constexpr std::uint8_t WriteError = 102;
constexpr std::uint8_t DosDirectoryError = 103;
constexpr std::uint8_t FileExists = 104;
constexpr std::uint8_t CannotOpen = 105;
constexpr std::uint8_t Aborted = 106;
constexpr std::uint8_t BadBlock = 107;
constexpr std::uint8_t CannotOpenMedium = 108;
constexpr std::uint8_t NoText = 109;
constexpr std::uint8_t CatalogueMemory = 110;
constexpr std::uint8_t DeleteDenied = 111;
constexpr std::uint8_t DeleteFailed = 112;
constexpr std::uint8_t DeleteParent = 113;
constexpr std::uint8_t FormatFailed = 114;  // a track did not read back after formatting
}  // namespace status

// Sets `code` only when no earlier failure is recorded, so the more precise first reason
// survives a chain of steps.
inline void SetStatusIfClear(std::uint8_t code) {
  if (GetStatus() == status::Ok) SetStatus(code);
}
