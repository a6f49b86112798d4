// kelptool commands that talk to a drive on the serial bus: read its error channel, send it
// a DOS command. Every bus command takes the same options for the port, the cable and the
// routine set, and --timing.
#include <cstdio>
#include <string>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "kelptool/DriveSession.h"
#include "kelptool/Tool.h"
#include "media/DosCommand.h"

namespace {

int CmdStatus(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 1) return UsageError("status takes one unit");
  std::uint8_t unit = 0;
  if (int code = ParseUnit(p.plain[0], unit); code >= 0) return code;
  DriveSession session;
  if (int code = session.Start(p); code >= 0) return code;
  std::string text;
  BusReadStatus(unit, text);
  const std::uint8_t code = GetStatus();
  int result = 0;
  if (code == 0 || code == busstatus::Eoi) {
    SetStatus(0);
    std::printf("%s\n", text.c_str());
  } else {
    result = StatusError();
  }
  session.Finish();
  return result;
}

int CmdCommand(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("command takes a unit and the command text");
  std::uint8_t unit = 0;
  if (int code = ParseUnit(p.plain[0], unit); code >= 0) return code;
  DriveSession session;
  if (int code = session.Start(p); code >= 0) return code;
  // The text with its zero byte, as the drive command dialog sends it; then the drive's
  // reply, once it takes commands again.
  if (!session.WaitReady(unit)) return StatusError();
  SendDosCommand(unit, p.plain[1]);
  if (GetStatus() != 0) return StatusError();
  std::string reply;
  BusReadStatus(unit, reply);
  if (GetStatus() != 0 && GetStatus() != busstatus::Eoi) return StatusError();
  SetStatus(0);
  std::printf("%s\n", reply.c_str());
  session.Finish();
  return 0;
}

}  // namespace

std::vector<ToolCommand> BusCommands() {
  return {
      {"status", "status UNIT [BUS OPTIONS]\n"
                 "    Read the drive's error channel and print the line.", CmdStatus},
      {"command", "command UNIT \"TEXT\" [BUS OPTIONS]\n"
                  "    Send a DOS command (\"I\", \"S:NAME\", \"UI\", ...) and print the drive's reply.\n"
                  "    Bus options: --port N (1-4 or an address), --cable x1541|orvelix,\n"
                  "    --old-routines [--delay D] [--vlb-delay V], --timing (print the virtual and\n"
                  "    host seconds spent). Without --port and --cable, the drive is where the\n"
                  "    program folder's kelpton.cfg says, or where the start-up's search finds it;\n"
                  "    with one of them, the other is port 1 or the X1541 cable.", CmdCommand},
  };
}
