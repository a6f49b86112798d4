// The serial-bus driver as the rest of the program reaches it: one routine table filled with
// either routine set (the timer routines, installed at start, or the old delay-loop
// routines), and the logical files on top. Everything outside bus/ calls through
// BusRoutines() or the forwarding functions below, never a set directly.
//
// Results follow the program's contract: a value, and the reason for a failure in the
// status byte (platform/Status.h; the bus codes are listed in bus/BusStatus.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Status.h"

struct TBusRoutines {
  void (*DelayLong)(std::uint8_t n);
  void (*DelayShort)(std::uint8_t n);
  void (*SetKeyboard)(std::uint8_t on);
  void (*BusSendOpen)(std::uint8_t device, std::uint8_t& secondary, const std::string& name);
  void (*BusAbort)();
  void (*BusTalk)(std::uint8_t device);
  void (*BusListen)(std::uint8_t device);
  void (*BusTalkSecond)(std::uint8_t secondary);
  void (*BusSecond)(std::uint8_t secondary);
  void (*BusUnlisten)();
  void (*BusUntalk)();
  void (*SetDataLine)(std::uint8_t release);
  void (*SetClockLine)(std::uint8_t release);
  void (*SetAtnLine)(std::uint8_t release);
  void (*BusOut)(std::uint8_t byte);
  void (*BusSendByte)(std::uint8_t byte);
  std::uint8_t (*BusReceiveByte)();
  void (*BusOpen)(std::uint8_t file, std::uint8_t device, std::uint8_t& secondary,
                  const std::string& name);
  void (*BusClose)(std::uint8_t file);
  std::uint8_t (*BusLookup)(std::uint8_t file, std::uint8_t& secondary, std::uint8_t& device);
  std::uint8_t (*BusReadByte)(std::uint8_t file);
  void (*BusWrite)(std::uint8_t file, const std::string& bytes);
  void (*BusReadStatus)(std::uint8_t device, std::string& text);
  void (*BusCommand)(std::uint8_t device, const std::string& command);
  std::uint8_t (*GetStatus)();
  void (*SetStatus)(std::uint8_t code);
  std::size_t (*BusRead)(std::uint8_t file, std::string& into, std::size_t count);
  std::uint32_t (*GetTimeout)();
  void (*GetPortInfo)(std::uint8_t& atn, std::uint8_t& clock, std::uint8_t& data,
                      std::uint16_t& controlPort);
  std::uint16_t (*BusInit)(std::uint16_t port, std::uint8_t cable);
  void (*SetDelay)(std::uint16_t delay);
  void (*SetVlbDelay)(std::uint16_t vlbDelay);
};

const TBusRoutines& BusRoutines();
void InstallTimerRoutines();  // the default
void InstallOldRoutines();
bool OldRoutinesInstalled();

// For tests and fuzzing: a bus without a wire or its timing. Every byte the PC sends goes to
// `heard` (commands and secondary addresses under ATN), every byte it receives comes from
// `reply`, which sets the status a talker on the wire would cause (busstatus::Eoi with the
// last byte, a time-out code for silence). InstallTimerRoutines puts the wire back.
struct TBusScript {
  std::function<void(std::uint8_t byte, bool underAtn)> heard;
  std::function<std::uint8_t()> reply;
};
void InstallScriptedRoutines(TBusScript script);

// Cable codes of BusInit.
namespace cable {
constexpr std::uint8_t Orvelix = 0;
constexpr std::uint8_t X1541 = 1;
}  // namespace cable

// Names of a name: a name given as text ends at its first zero byte, as the drive sees it.
inline std::uint16_t BusInit(std::uint16_t port, std::uint8_t cableCode) {
  return BusRoutines().BusInit(port, cableCode);
}
inline void BusOpen(std::uint8_t f, std::uint8_t d, std::uint8_t& s, const std::string& name) {
  BusRoutines().BusOpen(f, d, s, name);
}
inline void BusClose(std::uint8_t f) { BusRoutines().BusClose(f); }
inline std::uint8_t BusReadByte(std::uint8_t f) { return BusRoutines().BusReadByte(f); }
inline void BusWrite(std::uint8_t f, const std::string& bytes) { BusRoutines().BusWrite(f, bytes); }
inline void BusReadStatus(std::uint8_t d, std::string& text) { BusRoutines().BusReadStatus(d, text); }
inline void BusCommand(std::uint8_t d, const std::string& command) {
  BusRoutines().BusCommand(d, command);
}
