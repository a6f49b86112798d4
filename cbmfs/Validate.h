// Validation: rebuilds a disk's BAM from what its directory really uses, following every
// file's blocks (REL side sectors and GEOS files included, and the GEOS border block),
// correcting wrong block counts and removing unclosed files. The check form changes nothing;
// both forms report what they found. Problems come back as report lines for the caller to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Medium.h"

struct ValidationReport {
  enum class Kind : std::uint8_t {
    SharedBlock = 0,  // a block already claimed by another file (or the same one)
    BadBlock = 1,     // a block that reads with an error
    WrongCount = 2,   // the entry's block count differs (a repair corrects it)
  };
  Kind kind = Kind::SharedBlock;
  int fileNumber = 0;  // counting closed files from 1
  std::string fileName;
  int ownerNumber = 0;  // SharedBlock: the file that claimed the block first (0: the system)
  std::string ownerName;
  int blockNumber = 0;   // BadBlock: the block's number within the file
  int entryCount = 0;    // WrongCount: the count in the entry
  int countedBlocks = 0; // WrongCount: the blocks counted
};

// Returns true when the walk over the whole directory completed; the status tells why not.
bool ValidateBlocks(const MediumRef& medium, bool checkOnly,
                    std::vector<ValidationReport>& reports);

// Through the track reader (drives of the 1541 family): the same repair from the directory
// on the directory track, chains followed by their link bytes; a block claimed twice ends it
// with nothing written and no report.
bool ValidateFast(std::uint8_t drive, std::uint16_t flags);

// Validation by access method: method 1 has the drive's DOS do it ("V"); method 2 (and 3 on a
// 1581 or a 1571 in its double-sided mode) runs ValidateBlocks in repair form; method 3 on
// the 1541 family runs ValidateFast, which reports nothing.
bool ValidateDisk(std::uint8_t drive, std::uint16_t flags, std::vector<ValidationReport>& reports);
