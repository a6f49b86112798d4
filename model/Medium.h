// The media the program works on, named once: the medium kinds that number the panels and
// name source and target of every operation, and a reference to one medium (which drive,
// image, archive or folder) as operations pass it around.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The numbers are those of the command tables and the configuration (1 drive, 2 image, ...).
enum class MediumKind : std::uint8_t {
  Drive = 1,         // the Commodore drive on the bus
  Image = 2,         // a D64 disk image
  Tape = 3,          // a T64 tape archive
  PcFolder = 4,      // a PC folder of plain files
  PcContainers = 5,  // a PC folder as a copy target that receives containers (P00, CVT)
  Memory = 7,        // the files held in memory
};

// The five kinds that have a panel, in the order the panels are looked through.
inline constexpr MediumKind kPanelKinds[] = {MediumKind::Drive, MediumKind::Image,
                                             MediumKind::Tape, MediumKind::PcFolder,
                                             MediumKind::Memory};

struct MediumRef {
  MediumKind kind = MediumKind::Image;
  std::string path;         // image or archive file, or PC folder
  std::uint8_t unit = 0;    // drive unit (drives only)
  std::uint16_t flags = 0;  // drive mode word; for an image its 40-track bits

  bool IsDrive() const { return kind == MediumKind::Drive; }
};

// A D64 image file, and a drive on the bus with its mode word.
inline MediumRef ImageMedium(std::string path, std::uint16_t flags = 0) {
  return {MediumKind::Image, std::move(path), 0, flags};
}
inline MediumRef DriveMedium(std::uint8_t unit, std::uint16_t flags) {
  return {MediumKind::Drive, "", unit, flags};
}
