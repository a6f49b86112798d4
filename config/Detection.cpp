#include "config/Detection.h"

#include <cstdio>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "bus/DetectDrive.h"
#include "platform/Machine.h"

namespace {

constexpr std::uint16_t kFixedBase[7] = {0, 0, 0, 0, 0x3BC, 0x378, 0x278};
constexpr std::uint8_t kCables[2] = {cable::X1541, cable::Orvelix};

bool NoDriveHere(std::uint8_t code) { return NoDriveAtUnit(code); }

std::string PortLabel(int index) {
  if (index <= 3) return std::to_string(index) + ": ";
  static const char* kNames[] = {"$3BC: ", "$378: ", "$278: "};
  return kNames[index - 4];
}

// Both searches: ports in order, X1541 then Orvelix, the units of `units`.
template <typename Attempt>
std::uint16_t SearchLoops(std::uint8_t& port, std::uint8_t& cableCode, std::uint8_t& device,
                          const PortFlags& usable, Attempt attempt) {
  for (int i = 1; i <= 6; ++i) {
    if (!usable[static_cast<std::size_t>(i)] || PrinterOnPort(i) != 0) continue;
    for (std::uint8_t c : kCables) {
      SetStatus(0);
      std::uint8_t found = 0;
      const std::uint16_t type = attempt(i, c, found);
      if (type != 0) {
        port = static_cast<std::uint8_t>(i);
        cableCode = c;
        device = found;
        return type;
      }
      if (!NoDriveHere(GetStatus())) break;
    }
  }
  port = 1;
  cableCode = cable::Orvelix;
  return 0;
}

}  // namespace

std::uint16_t PortBaseAddress(int index) {
  if (index >= 1 && index <= 3) return platform::CurrentMachine().LptBase(index);
  if (index >= 4 && index <= 6) return kFixedBase[index];
  return 0;
}

std::uint16_t BusPortArgument(int index) {
  return index <= 3 ? static_cast<std::uint16_t>(index) : kFixedBase[index];
}

bool PortEchoes(std::uint16_t base) {
  platform::Machine& m = platform::CurrentMachine();
  const std::uint16_t control = static_cast<std::uint16_t>(base + 2);
  m.outb(control, static_cast<std::uint8_t>(m.inb(control) & ~0x20));
  const std::uint8_t before = m.inb(base);
  m.outb(base, static_cast<std::uint8_t>(~before));
  const std::uint8_t after = m.inb(base);
  m.outb(base, before);
  return after != before;
}

bool AtnLineAnswers() {
  std::uint8_t atn = 0, clock = 0, data = 0;
  std::uint16_t controlPort = 0;
  BusRoutines().GetPortInfo(atn, clock, data, controlPort);
  platform::Machine& machine = platform::CurrentMachine();
  const std::uint8_t found = machine.inb(controlPort);
  machine.outb(controlPort, static_cast<std::uint8_t>(found | atn));
  const std::uint8_t withAtn = machine.inb(controlPort);
  machine.outb(controlPort, static_cast<std::uint8_t>(found & ~atn));
  const std::uint8_t withoutAtn = machine.inb(controlPort);
  machine.outb(controlPort, found);
  return withAtn != withoutAtn;
}

std::uint16_t PrinterOnPort(int index) {
  const std::uint16_t base = PortBaseAddress(index);
  if (base == 0) return 0;
  platform::Machine& m = platform::CurrentMachine();
  const std::uint8_t before = m.inb(base);
  m.outb(base, static_cast<std::uint8_t>(~before));
  const std::uint8_t after = m.inb(base);
  m.outb(base, before);
  if (after == before) return 0;
  const auto statusPort = static_cast<std::uint16_t>(base + 1);
  std::uint8_t st = m.inb(statusPort);
  if (st & 0x10) {
    if (st & 0x80) return base;
    BusRoutines().DelayLong(5);
    st = m.inb(statusPort);
    return (st & 0x80) ? static_cast<std::uint16_t>(base + 2) : 0;
  }
  return (st & 0x80) ? 0 : static_cast<std::uint16_t>(base + 1);
}

std::uint16_t SearchDrive(std::uint8_t& port, std::uint8_t& cableCode, std::uint8_t& device,
                          const PortFlags& usable, std::string& out) {
  device = 8;
  return SearchLoops(port, cableCode, device, usable, [&](int i, std::uint8_t c, std::uint8_t& found) {
    out += "LPT " + PortLabel(i) + (c == cable::X1541 ? "X1541 " : "Orvelix ");
    std::uint16_t type = 0;
    if (BusInit(BusPortArgument(i), c) != 0) {
      for (std::uint8_t unit = 8; unit <= 11; ++unit) {
        out += std::to_string(unit) + ' ';
        type = DetectDrive(unit);
        if (type != 0) {
          found = unit;
          break;
        }
        if (!NoDriveHere(GetStatus())) break;
      }
    }
    out += '\n';
    return type;
  });
}

std::uint16_t SearchUnit(std::uint8_t& port, std::uint8_t& cableCode, std::uint8_t unit,
                         const PortFlags& usable, const std::function<void(int, int)>& onAttempt) {
  std::uint8_t device = unit;
  return SearchLoops(port, cableCode, device, usable, [&](int i, std::uint8_t c, std::uint8_t& found) {
    if (onAttempt) onAttempt(i, c);
    found = unit;
    return BusInit(BusPortArgument(i), c) != 0 ? DetectDrive(unit) : std::uint16_t{0};
  });
}

std::vector<InfoLine> HardwareInfoLines(const PortFlags& usableIn, const HardwareSettings& settings,
                                        const std::function<void(int)>& onProbe) {
  std::vector<InfoLine> lines;
  PortFlags usable = usableIn;
  std::array<bool, 7> done{};
  bool anyUsable = false;
  for (int i = 1; i <= 6; ++i) {
    if (done[static_cast<std::size_t>(i)]) continue;
    const std::uint16_t base = PortBaseAddress(i);
    bool line = false;
    if (usable[static_cast<std::size_t>(i)]) {
      anyUsable = true;
      if (i <= 3) {
        lines.push_back({1166, {i, base}, {}});
        for (int f = 4; f <= 6; ++f) {
          if (kFixedBase[f] == base) {
            usable[static_cast<std::size_t>(f)] = 0;
            done[static_cast<std::size_t>(f)] = true;
          }
        }
      } else {
        lines.push_back({1167, {base}, {}});
      }
      line = true;
    } else if (const std::uint16_t printer = PrinterOnPort(i); printer != 0) {
      lines.push_back({1168, {i, printer}, {}});
      line = true;
      if (i <= 3) {
        for (int f = 4; f <= 6; ++f) {
          if (kFixedBase[f] == printer) done[static_cast<std::size_t>(f)] = true;
        }
      }
    }
    if (line) lines.push_back({});
  }
  bool found = false;
  if (anyUsable) {
    for (int unit = 8; unit <= 11; ++unit) {
      if (onProbe) onProbe(unit);
      const std::uint16_t type = DetectDrive(static_cast<std::uint8_t>(unit));
      if (type == 0) {
        if (!NoDriveHere(GetStatus())) break;
        continue;
      }
      if (!found) {
        found = true;
        const int p = settings.port;
        if (p <= 3) {
          lines.push_back({1169, {p}, "LPT " + std::to_string(p)});
        } else {
          char address[8];
          std::snprintf(address, sizeof address, "$%x", kFixedBase[p >= 4 && p <= 6 ? p : 5]);
          lines.push_back({1169, {p}, address});
        }
        lines.push_back({1170, {}, settings.cable == cable::X1541 ? "X1541" : "Orvelix"});
        if (settings.oldRoutines) {
          lines.push_back({1190, {settings.delay}, {}});
          lines.push_back({1191, {settings.vlbDelay}, {}});
        } else {
          lines.push_back({1173, {static_cast<std::int64_t>(BusRoutines().GetTimeout())}, {}});
          lines.push_back({});
        }
      }
      lines.push_back({1100, {unit, type}, {}});
    }
  }
  if (!found) lines.push_back({1101, {}, {}});
  lines.push_back({});
  lines.push_back({1102, {settings.freeHeap}, {}});
  SetStatus(0);
  return lines;
}

std::string HardwareInfoText(const std::vector<InfoLine>& lines) {
  std::string out;
  char buffer[128];
  for (const InfoLine& l : lines) {
    auto n = [&](std::size_t i) { return i < l.numbers.size() ? static_cast<long long>(l.numbers[i]) : 0LL; };
    switch (l.key) {
      case 0: std::snprintf(buffer, sizeof buffer, "%s", l.text.c_str()); break;
      case 1166: std::snprintf(buffer, sizeof buffer, "LPT%lld at $%llx", n(0), n(1)); break;
      case 1167: std::snprintf(buffer, sizeof buffer, "port at $%llx", n(0)); break;
      case 1168: std::snprintf(buffer, sizeof buffer, "printer on LPT%lld ($%llx)", n(0), n(1)); break;
      case 1169: std::snprintf(buffer, sizeof buffer, "port: %s", l.text.c_str()); break;
      case 1170: std::snprintf(buffer, sizeof buffer, "cable: %s", l.text.c_str()); break;
      case 1173: std::snprintf(buffer, sizeof buffer, "timer calibration: %lld", n(0)); break;
      case 1190: std::snprintf(buffer, sizeof buffer, "delay: %lld", n(0)); break;
      case 1191: std::snprintf(buffer, sizeof buffer, "VLB delay: %lld", n(0)); break;
      case 1100: std::snprintf(buffer, sizeof buffer, "drive %lld: %lld", n(0), n(1)); break;
      case 1101: std::snprintf(buffer, sizeof buffer, "no drive found"); break;
      case 1102: std::snprintf(buffer, sizeof buffer, "free memory: %lld bytes", n(0)); break;
      default: std::snprintf(buffer, sizeof buffer, "[%d]", l.key); break;
    }
    out += buffer;
    out += '\n';
  }
  return out;
}
