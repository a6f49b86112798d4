#include "config/Config.h"

#include <cstdlib>
#include <sstream>

#include "platform/DosError.h"
#include "platform/HostFile.h"
#include "platform/ProgramDir.h"

namespace {

constexpr char kFileName[] = "kelpton.cfg";

// A decimal number as the file holds it; anything that is not a number reads as 0.
long NumberOf(const std::string& value) {
  if (value.empty()) return 0;
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  return (end != nullptr && *end == '\0') ? n : 0;
}

std::uint8_t Switch(long n) { return n != 0 ? 1 : 0; }
std::uint8_t Byte(long n) { return static_cast<std::uint8_t>(n & 0xFF); }
std::uint16_t Word(long n) { return static_cast<std::uint16_t>(n & 0xFFFF); }

}  // namespace

TKeyBinding::~TKeyBinding() {
  std::unique_ptr<TKeyBinding> rest = std::move(Next);
  while (rest) rest = std::move(rest->Next);
}

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

TConfig::TConfig() : ProgramDir(platform::ProgramDirectory()) {
  PathVirt = PathTape = PathDos = ProgramDir;
  HelpFile = ProgramDir + "kelpton.hlp";
  ResFile = ProgramDir + "kelpton.xxx";
  ListName = ProgramDir + "files.lst";
}

TConfig& Config() {
  static TConfig config;
  return config;
}

void TConfig::ReadSettings(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // No value ends in a carriage return: all of them, and the blanks between them, belong
    // to the line end, or the value would lose one each time the file is saved and read again.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = TrimBlanks(line.substr(eq + 1));
    const long n = NumberOf(value);
    if (key == "Device") Device = Byte(n);
    else if (key == "Port") Port = Byte(n);
    else if (key == "Cable") Cable = Byte(n);
    else if (key == "PathVirt")
      SetPath(MediumKind::Image, value);
    else if (key == "PathTape")
      SetPath(MediumKind::Tape, value);
    else if (key == "PathDos")
      SetPath(MediumKind::PcFolder, value);
    else if (key == "DiskMode" || key == "FullDisk") DiskMode = static_cast<std::int16_t>(Word(n));
    else if (key == "Speed") Speed = Byte(n);
    else if (key == "ScreenMode") ScreenMode = Word(n);
    else if (key == "HelpFile") HelpFile = value;
    else if (key == "ResFile") {
      ResFile = value;
      SetLanguageState(3);
    } else if (key == "ListName") ListName = value;
    else if (key == "SortList") SortList = Byte(n);
    else if (key == "Mode1571") Mode1571 = n != 0 ? 256 : 0;
    else if (key == "ShowDialog") ShowDialog = Switch(n);
    else if (key == "IncludeError") IncludeError = Switch(n);
    else if (key == "Track40Mode") Track40Mode = Word(n);
    else if (key == "OldRoutines") OldRoutines = Switch(n);
    else if (key == "Delay") {
      if (!DelayFromCommandLine) Delay = Word(n);
    } else if (key == "VLBDelay") {
      if (!VLBDelayFromCommandLine) VLBDelay = Word(n);
    } else if (key == "KeyOff") KeyOff = Switch(n);
    else if (key == "AutoTest") AutoTest = Switch(n);
    else if (key == "FullWidth") FullWidth = Switch(n);
  }
  if (Delay == 0) Delay = 120;
  if (VLBDelay == 0) VLBDelay = 1;
}

std::string TConfig::WriteSettings() const {
  std::ostringstream out;
  out << "Version=1.25\n"
      << "Device=" << unsigned{Device} << "\n"
      << "Port=" << unsigned{Port} << "\n"
      << "Cable=" << unsigned{Cable} << "\n"
      << "PathVirt=" << PathVirt << "\n"
      << "PathTape=" << PathTape << "\n"
      << "PathDos=" << PathDos << "\n"
      << "DiskMode=" << DiskMode << "\n"
      << "Speed=" << unsigned{Speed} << "\n"
      << "ScreenMode=" << ScreenMode << "\n"
      << "HelpFile=" << HelpFile << "\n"
      << "ResFile=" << ResFile << "\n"
      << "ListName=" << ListName << "\n"
      << "SortList=" << unsigned{SortList} << "\n"
      << "Mode1571=" << Mode1571 << "\n"
      << "ShowDialog=" << unsigned{ShowDialog} << "\n"
      << "IncludeError=" << unsigned{IncludeError} << "\n"
      << "Track40Mode=" << Track40Mode << "\n"
      << "OldRoutines=" << unsigned{OldRoutines} << "\n"
      << "Delay=" << Delay << "\n"
      << "VLBDelay=" << VLBDelay << "\n"
      << "KeyOff=" << unsigned{KeyOff} << "\n"
      << "AutoTest=" << unsigned{AutoTest} << "\n"
      << "FullWidth=" << unsigned{FullWidth} << "\n";
  return out.str();
}

bool TConfig::Load() {
  std::string text;
  if (platform::ReadWholeFile(platform::JoinPath(ProgramDir, kFileName), text) !=
      platform::dos::Ok) {
    return false;
  }
  ReadSettings(text);
  return true;
}

void TConfig::Save() const {
  platform::WriteWholeFile(platform::JoinPath(ProgramDir, kFileName), WriteSettings());
}

void TConfig::SetPath(MediumKind kind, const std::string& text) {
  std::string path = TrimBlanks(text);
  if (!path.empty() && path.back() != '/') path += '/';
  switch (kind) {
    case MediumKind::Image:
      PathVirt = path;
      break;
    case MediumKind::Tape:
      PathTape = path;
      break;
    case MediumKind::PcFolder:
      PathDos = path;
      break;
    default: return;
  }
  if (OnPathChanged) OnPathChanged(kind);
}

void TConfig::SetPort(int port) {
  Port = static_cast<std::uint8_t>(port >= 1 && port <= 6 ? port : 1);
  if (PortUsable[Port] && OnPortSelected) OnPortSelected(Port, Cable);
}

void TConfig::SetCable(int cable) {
  Cable = static_cast<std::uint8_t>(cable == 1 ? 1 : 0);
  if (Port >= 1 && Port <= 6 && PortUsable[Port] && OnPortSelected) OnPortSelected(Port, Cable);
}

void TConfig::SetDevice(int unit) {
  Device = static_cast<std::uint8_t>(unit >= 8 && unit <= 11 ? unit : 8);
}

void TConfig::SetDelays(int delay, int vlbDelay) {
  Delay = static_cast<std::uint16_t>(delay < 2 ? 2 : delay > 0x3FFF ? 0x3FFF : delay);
  VLBDelay = static_cast<std::uint16_t>(vlbDelay < 1 ? 1 : vlbDelay > 255 ? 255 : vlbDelay);
  if (OnDelaysChanged) OnDelaysChanged(Delay, VLBDelay);
}
