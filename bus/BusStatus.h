// The status codes of the bus driver (the status byte of platform/Status.h).
#pragma once

#include <cstdint>

namespace busstatus {
constexpr std::uint8_t SecondaryTooHigh = 0x11;
constexpr std::uint8_t TalkerNoClock = 0x21;     // after TKSA the talker did not take CLOCK
constexpr std::uint8_t NotPresent = 0x31;        // no listener asserted DATA
constexpr std::uint8_t EoiNoRelease = 0x32;
constexpr std::uint8_t EoiNoAck = 0x33;
constexpr std::uint8_t ListenerNotReady = 0x34;
constexpr std::uint8_t ByteNotAccepted = 0x35;   // old routines: DATA asserted during bits
constexpr std::uint8_t OldNotAccepted = 0x36;
constexpr std::uint8_t Eoi = 0x40;
constexpr std::uint8_t TalkerNotReady = 0x41;    // old routines: bit not valid in time
constexpr std::uint8_t EoiSilent = 0x42;         // old routines: bit did not end in time
constexpr std::uint8_t BitNotValid = 0x43;       // old routines: talker silent after EOI
constexpr std::uint8_t BitNoEnd = 0x44;
constexpr std::uint8_t FileZero = 0x51;
constexpr std::uint8_t FileOpen = 0x52;
constexpr std::uint8_t TooManyFiles = 0x53;
constexpr std::uint8_t FileNotOpen = 0x54;
}  // namespace busstatus
