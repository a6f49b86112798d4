// Bringing scratched files back: listing the directory slots a scratch left behind (type byte
// 0, name still there) and restoring the chosen ones. A restore claims every block of the
// file in the BAM (data chain, REL side sectors, GEOS info, index and record blocks) and is
// refused when one of them belongs to another file by now; the entry then gets a closed
// type byte and the block count found. A refused or declined entry leaves the BAM as it was.
//
// What a scratch loses cannot come back: the type is guessed from what the slot still holds
// (DEL for a separator, REL or GEOS when the side-sector or info link is set, else PRG).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/Floppy1541.h"
#include "model/DirEntry.h"
#include "model/Medium.h"

// The scratched entries of the device's directory in directory order, each with a guessed
// type; the device's BAM is loaded. Empty with the status set when the BAM cannot be read.
std::unique_ptr<TDirectory> ReadScratchedEntries(TFloppy1541& device);
// The same for a drive or an image; nullptr when it cannot be opened.
std::unique_ptr<TDirectory> ReadScratched(const MediumRef& medium);

struct UndeleteQuestions {
  // The chain holds `counted` blocks where the entry says `entry.Blocks`: true restores it
  // with the blocks counted. Unset: restore.
  std::function<bool(const TDirEntry& entry, int counted)> acceptCount;
  // The entry stays scratched for `reason` (102 a block in use or a broken chain, 107 a
  // block that cannot be read); not called when the size question was declined.
  std::function<void(const TDirEntry& entry, std::uint8_t reason)> refused;
};

// Restores one scratched entry on a device whose BAM is loaded; writes its directory block
// but not the BAM. Returns 0, 105 when the size question was declined, or the reason it was
// refused.
std::uint8_t UndeleteEntry(TFloppy1541& device, const TDirEntry& entry,
                           const UndeleteQuestions& questions);

// Opens the medium, restores `entries` in order and writes the BAM back. Returns how many
// came back; the status holds a failure of the medium itself.
int UndeleteFiles(const MediumRef& medium, const std::vector<const TDirEntry*>& entries,
                  const UndeleteQuestions& questions);
