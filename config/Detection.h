// Finding the Commodore drive: the six port entries, the printer test that keeps the
// program away from a port with a printer, the console search of start-up, the one-unit
// search of the configuration dialog, and the hardware information (command 2500) built as
// lines of data for the user interface to show. Drive identification itself is DetectDrive
// (bus/DetectDrive.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using PortFlags = std::array<std::uint8_t, 7>;  // index 1..6: 1 = the port may be used

// Base address of port index 1..6: LPT1..3 from the machine's BIOS table, then 0x3BC,
// 0x378, 0x278; 0 when absent or out of range.
std::uint16_t PortBaseAddress(int index);
// What BusInit is given for the port: the index for LPT1..3, the address for the others.
std::uint16_t BusPortArgument(int index);
// The echo test: the data register keeps what is written to it.
bool PortEchoes(std::uint16_t base);
// The ATN test of the selected port: its control register keeps the ATN bit as written (a
// port with nothing behind it reads back the same whatever is written). The register is left
// as it was found.
bool AtnLineAnswers();
// 0 when no printer is seen on port `index`, else a non-zero address (base, base+1, base+2).
std::uint16_t PrinterOnPort(int index);

// The console search over every usable port, both cables (X1541 first) and units 8..11,
// writing the search lines to `out`. Sets port, cable and device and returns the drive type;
// nothing found gives port 1, cable 0, unit 8 and 0.
std::uint16_t SearchDrive(std::uint8_t& port, std::uint8_t& cableCode, std::uint8_t& device,
                          const PortFlags& usable, std::string& out);

// The same loops for one unit; `onAttempt` is told each port and cable before it is tried
// (the status line shows them).
std::uint16_t SearchUnit(std::uint8_t& port, std::uint8_t& cableCode, std::uint8_t unit,
                         const PortFlags& usable,
                         const std::function<void(int port, int cable)>& onAttempt = {});

// One line of the hardware information: a resource string (key) formatted with numbers and
// texts, or a literal text when key is 0. An empty line is key 0 with no text.
struct InfoLine {
  int key = 0;
  std::vector<std::int64_t> numbers;
  std::string text;
  bool operator==(const InfoLine&) const = default;
};

// What the information box needs besides the ports and drives.
struct HardwareSettings {
  std::uint8_t port = 1;
  std::uint8_t cable = 0;
  bool oldRoutines = false;
  std::uint16_t delay = 120;
  std::uint16_t vlbDelay = 1;
  std::int64_t freeHeap = 0;
};

// The information box's text as lines (keys 1100, 1101, 1102, 1166-1170, 1173, 1190, 1191),
// probing units 8..11 with DetectDrive; `onProbe` is told each unit before it is probed.
std::vector<InfoLine> HardwareInfoLines(const PortFlags& usable, const HardwareSettings& settings,
                                        const std::function<void(int unit)>& onProbe = {});

// The lines in English, for the command-line tool and logs.
std::string HardwareInfoText(const std::vector<InfoLine>& lines);
