// Inside the bus driver: the routines of both sets and the parts they share, before they
// are put into the routine table (RoutineTable.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace busdrv {

// Shared by both sets.
void SendPendingWithEoi();
void SetKeyboard(std::uint8_t on);
void SetDataLine(std::uint8_t release);
void SetClockLine(std::uint8_t release);
void SetAtnLine(std::uint8_t release);
void BusOut(std::uint8_t byte);
void BusAbort();
void GetPortInfo(std::uint8_t& atn, std::uint8_t& clock, std::uint8_t& data, std::uint16_t& port);

// Logical files (LogicalFiles.cpp), on top of whichever set is installed.
void BusSendOpen(std::uint8_t device, std::uint8_t& secondary, const std::string& name);
void BusOpen(std::uint8_t file, std::uint8_t device, std::uint8_t& secondary, const std::string& name);
void BusClose(std::uint8_t file);
std::uint8_t BusLookup(std::uint8_t file, std::uint8_t& secondary, std::uint8_t& device);
std::uint8_t BusReadByte(std::uint8_t file);
void BusWrite(std::uint8_t file, const std::string& bytes);
void BusReadStatus(std::uint8_t device, std::string& text);
void BusCommand(std::uint8_t device, const std::string& command);
std::size_t BusRead(std::uint8_t file, std::string& into, std::size_t count);

namespace timer {
void DelayShort(std::uint8_t n);
void DelayLong(std::uint8_t n);
void BusSendByte(std::uint8_t b);
std::uint8_t BusReceiveByte();
void BusListen(std::uint8_t device);
void BusTalk(std::uint8_t device);
void BusSecond(std::uint8_t secondary);
void BusTalkSecond(std::uint8_t secondary);
void BusUnlisten();
void BusUntalk();
std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable);
}  // namespace timer

namespace old {
void DelayShort(std::uint8_t n);
void DelayLong(std::uint8_t n);
void BusSendByte(std::uint8_t b);
std::uint8_t BusReceiveByte();
void BusListen(std::uint8_t device);
void BusTalk(std::uint8_t device);
void BusSecond(std::uint8_t secondary);
void BusTalkSecond(std::uint8_t secondary);
void BusUnlisten();
void BusUntalk();
std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable);
void SetDelay(std::uint16_t delay);
void SetVlbDelay(std::uint16_t vlbDelay);
}  // namespace old

}  // namespace busdrv
