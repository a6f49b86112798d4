// The settings of the program ("kelpton.cfg") and the start-up state that goes with them.
// The file is read once at start-up and written back, complete, when the program ends; the
// rest of the program reads the fields directly and changes them through the setters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/Medium.h"

struct TKeyBinding {
  std::uint16_t Command = 0;
  std::uint16_t KeyCode = 0;
  std::string Description;
  std::unique_ptr<TKeyBinding> Next;
  ~TKeyBinding();
};

// Start-up flag bits.
namespace startflag {
constexpr std::uint8_t LanguageMask = 0x03;  // 0 unsettled, 1 one file, 2 ask, 3 configured
constexpr std::uint8_t Windows = 0x04;
}  // namespace startflag

class TConfig {
 public:
  TConfig();  // the defaults, with the program directory of this process

  // Settings written to the file.
  std::uint8_t Port = 1;
  std::uint8_t Cable = 0;
  std::uint8_t Device = 8;
  // Bit 0x100: every row of the terminal (the terminal as it is when the program starts).
  std::uint16_t ScreenMode = 0x100;
  std::string PathVirt, PathTape, PathDos;
  std::int16_t DiskMode = 0;
  std::uint8_t Speed = 1;
  std::uint8_t SortList = 1;
  std::string HelpFile, ResFile, ListName;
  std::int16_t Mode1571 = 0;
  std::uint8_t ShowDialog = 1;
  std::uint8_t IncludeError = 0;
  std::uint16_t Track40Mode = 0;
  std::uint8_t OldRoutines = 0;
  std::uint16_t Delay = 120;
  std::uint16_t VLBDelay = 1;
  std::uint8_t KeyOff = 1;
  std::uint8_t AutoTest = 0;
  // On a screen wider than 80 columns the panels take the whole width (a key of our own:
  // a settings file without it, or a program that does not know it, keeps 80 columns).
  std::uint8_t FullWidth = 0;

  // Start-up state, not written.
  std::string ProgramDir;
  std::string StartDir;
  std::array<std::uint8_t, 7> PortUsable{0, 1, 1, 1, 1, 1, 1};  // index 1..6
  std::uint8_t StartFlags = 0;
  std::uint16_t DriveType = 0;
  std::unique_ptr<TKeyBinding> KeyBindings;
  std::array<std::uint16_t, 4> GroupKeys{0x5300, 0x3D00, 0x1F00, 0x1600};
  bool DelayFromCommandLine = false;     // a D option set Delay
  bool VLBDelayFromCommandLine = false;  // a V option set VLBDelay

  // The flags every drive operation gets: Speed or Track40Mode.
  std::uint16_t DriveModeWord() const {
    return static_cast<std::uint16_t>(Speed | Track40Mode);
  }
  std::uint8_t LanguageState() const { return StartFlags & startflag::LanguageMask; }
  void SetLanguageState(std::uint8_t state) {
    StartFlags = static_cast<std::uint8_t>((StartFlags & ~startflag::LanguageMask) | state);
  }

  // Reads the settings file's text; unknown keys and malformed lines are skipped.
  void ReadSettings(const std::string& text);
  // The 24 lines of the settings file.
  std::string WriteSettings() const;
  // Reads "kelpton.cfg" from the program directory; false when there is none.
  bool Load();
  // Writes "kelpton.cfg" into the program directory; a failure loses the settings silently.
  void Save() const;

  // The image, tape and PC folder (other kinds do nothing). Trims the text and gives it a
  // trailing '/', then tells the panels through the path hook.
  void SetPath(MediumKind kind, const std::string& text);
  void SetPort(int port);
  void SetCable(int cable);
  void SetDevice(int unit);
  void SetDelays(int delay, int vlbDelay);

  // What the setters tell the rest of the program: the broadcast for a new path, the bus for
  // a new port or cable, the delay-loop timing.
  std::function<void(MediumKind kind)> OnPathChanged;
  std::function<void(int port, int cable)> OnPortSelected;
  std::function<void(int delay, int vlbDelay)> OnDelaysChanged;
};

// The one configuration object of the program.
TConfig& Config();

// Trims blanks (and tabs) at both ends.
std::string TrimBlanks(const std::string& text);
