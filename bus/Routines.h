// Inside the bus driver: the routines of the two wire sets, of the scripted set (tests), and
// the parts they share, before they are put into the routine table (RoutineTable.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "bus/Bus.h"
#include "bus/Driver.h"
#include "platform/Status.h"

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

// The four ATN commands (LISTEN, TALK, UNLISTEN, UNTALK) go alike in both sets, over each
// set's own AtnCommand (one command byte under ATN) and ReleaseBus.
template <void (*AtnCommand)(std::uint8_t), void (*ReleaseBus)()>
struct AtnCommands {
  static void Listen(std::uint8_t device) {
    if (Begin()) AtnCommand(static_cast<std::uint8_t>(device | 0x20));
  }
  static void Talk(std::uint8_t device) {
    if (Begin()) AtnCommand(static_cast<std::uint8_t>(device | 0x40));
  }
  static void Unlisten() {
    if (Begin()) AtnCommand(0x3F);
    ReleaseBus();
  }
  static void Untalk() {
    SetStatus(0);
    Assert(Driver().clk);
    Assert(Driver().atn);
    if (SendPending()) AtnCommand(0x5F);
    ReleaseBus();
  }

 private:
  static bool Begin() {
    SetStatus(0);
    return SendPending();
  }
  // A byte still waiting goes out first, with EOI, as the last of its transfer.
  static bool SendPending() {
    SendPendingWithEoi();
    return GetStatus() == 0;
  }
};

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
void AtnCommand(std::uint8_t command);  // the pending byte has gone out before
void ReleaseBus();
void DelayLong(std::uint8_t n);
void BusSendByte(std::uint8_t b);
std::uint8_t BusReceiveByte();
void BusSecond(std::uint8_t secondary);
void BusTalkSecond(std::uint8_t secondary);
std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable);
}  // namespace timer

namespace old {
void DelayShort(std::uint8_t n);
void AtnCommand(std::uint8_t command);  // the pending byte has gone out before
void ReleaseBus();
void DelayLong(std::uint8_t n);
void BusSendByte(std::uint8_t b);
std::uint8_t BusReceiveByte();
void BusSecond(std::uint8_t secondary);
void BusTalkSecond(std::uint8_t secondary);
std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable);
void SetDelay(std::uint16_t delay);
void SetVlbDelay(std::uint16_t vlbDelay);
}  // namespace old

namespace scripted {
void Install(TBusScript script);
void Delay(std::uint8_t n);
void AtnCommand(std::uint8_t command);
void ReleaseBus();
void BusSendByte(std::uint8_t b);
std::uint8_t BusReceiveByte();
void BusSecond(std::uint8_t secondary);
void BusTalkSecond(std::uint8_t secondary);
std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable);
}  // namespace scripted

}  // namespace busdrv
