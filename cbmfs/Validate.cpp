/*
 * Rebuilds the BAM from what the directory uses. The directory start and the GEOS border block are
 * read from the BAM, InitBAM is called on it, and then the directory chain is walked block by
 * block. Each closed file's blocks are handed to WalkFileBlocks, whose callbacks here count them
 * and claim them in the BAM. owners_ records the file number that claimed each block, so a second
 * claim can name the first owner, and names_ gives the names for the reports. The repair form
 * writes corrected directory blocks and the BAM; the check form writes nothing.
 */
#include "cbmfs/Validate.h"

#include <cstring>
#include <set>

#include "platform/Status.h"
#include "cbmfs/DiskHeader.h"
#include "cbmfs/EntryKinds.h"
#include "cbmfs/Session.h"
#include "media/OperationUI.h"

namespace {

constexpr int kTitleBlocks = 1129;
constexpr int kLineValidating = 1211;
constexpr char kGeosSignature[] = "GEOS format V1.0";

class Validator {
 public:
  // owners_ holds one int for every track/sector pair of up to 81 tracks of 41 sectors, indexed as
  // track * 41 + sector (OwnerIndex); 0 means no file has claimed the block.
  Validator(TFloppy1541& device, bool checkOnly, std::vector<ValidationReport>& reports)
      : device_(device), checkOnly_(checkOnly), reports_(reports), owners_(81 * 41, 0) {}

  bool Run();

 private:
  // Marks the chain from (t, s) as used by the current file; false when a block cannot be
  // read, which ends the whole validation.
  bool MarkChain(int track, int sector, ProgressScope& progress);
  // Claims one block for the current file; false (with a report) when it was claimed before.
  bool Claim(int track, int sector);
  bool HandleFile(std::uint8_t* slot, bool& changed);
  // Stamps the report with the file being handled. names_.back() must exist, so Report may only be
  // called after HandleFile has pushed the current name.
  void Report(ValidationReport r) {
    r.fileNumber = fileIndex_;
    r.fileName = names_.back();
    reports_.push_back(std::move(r));
  }
  std::size_t OwnerIndex(int t, int s) const { return static_cast<std::size_t>(t * 41 + s); }

  TFloppy1541& device_;
  bool checkOnly_;
  std::vector<ValidationReport>& reports_;
  std::vector<int> owners_;         // file number that claimed each block
  std::vector<std::string> names_;  // by file number - 1
  int fileIndex_ = 0;
  int counted_ = 0;
};

// AllocBlock succeeds only for a block still free in the rebuilt BAM; the current file number is
// then recorded as its owner.
bool Validator::Claim(int track, int sector) {
  if (device_.AllocBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector))) {
    owners_[OwnerIndex(track, sector)] = fileIndex_;
    return true;
  }
  ValidationReport r;
  r.kind = ValidationReport::Kind::SharedBlock;
  // An address off the disk (a corrupt GEOS info block link) has no owner to name.
  const auto t = static_cast<std::int16_t>(track);
  if (device_.CheckBlock(t, static_cast<std::int16_t>(sector)) == 0) {
    r.ownerNumber = owners_[OwnerIndex(track, sector)];
  }
  // File numbers start at 1, so owner n is names_[n - 1]; an owner of 0 leaves the name empty.
  if (r.ownerNumber > 0) r.ownerName = names_[static_cast<std::size_t>(r.ownerNumber - 1)];
  Report(std::move(r));
  return false;
}

bool Validator::MarkChain(int track, int sector, ProgressScope& progress) {
  // The walk ends at link track 0 (the last block), at a track above MaxTrack, or at a sector past
  // the track's count; such a link ends the chain without a report.
  while (track >= 1 && track <= device_.MaxTrack &&
         sector < device_.SectorsPerTrack(static_cast<std::int16_t>(track))) {
    progress.Step();
    if (!Claim(track, sector)) return true;  // the walk goes on with the next file
    TBlockBuf block;
    if (!device_.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                          block)) {
      SetStatusIfClear(status::BadBlock);
      return false;
    }
    ++counted_;
    // Any block status other than 1 is reported with the block's 1-based position in the file, and
    // its link is still followed.
    if (block.Status != 1) {
      ValidationReport r;
      r.kind = ValidationReport::Kind::BadBlock;
      r.blockNumber = counted_;
      Report(std::move(r));
    }
    track = block.Data[0];
    sector = block.Data[1];
  }
  return true;
}

bool Validator::HandleFile(std::uint8_t* e, bool& changed) {
  ++fileIndex_;
  std::string name;
  // The name ends at the first 0xA0 padding byte or after 16 bytes.
  for (int i = 0; i < 16 && e[5 + i] != 0xA0; ++i) name += static_cast<char>(e[5 + i]);
  names_.push_back(name);
  // The count is stored low byte first: 0x2C, 0x01 gives 300.
  const int entryCount = e[0x1E] | (e[0x1F] << 8);
  ProgressScope progress(true, ProgressKind::FileBlocks, device_.MaxTrack,
                         ProgressText{name, kTitleBlocks, entryCount}, kLineValidating);
  // counted_ starts again for each file; every callback below adds to it.
  counted_ = 0;
  const FileBlockSteps steps{
      .chain = [&](int t, int s) { return MarkChain(t, s, progress); },
      .infoBlock =
          [&](int t, int s) {
            // An info block counts only when it could be claimed; a shared one is reported and the
            // walk goes on.
            if (Claim(t, s)) ++counted_;
            return true;
          },
      .indexBlock =
          [&](int t, int s, TBlockBuf& index) {
            if (!device_.GetBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s),
                                  index)) {
              SetStatusIfClear(status::BadBlock);
              return false;
            }
            // The index block is counted before it is claimed, so a shared one is still counted
            // even though it ends the run.
            ++counted_;
            if (index.Status != 1) {
              ValidationReport r;
              r.kind = ValidationReport::Kind::BadBlock;
              r.blockNumber = counted_;
              Report(std::move(r));
            }
            return Claim(t, s);  // a cross-linked index block ends the run
          },
  };
  // False means a block could not be read or an index block was cross-linked; Run then stops at
  // once.
  if (!WalkFileBlocks(device_, e, steps)) return false;
  // For example, an entry of 300 with 298 blocks counted is reported, and the repair form stores
  // 298 as 0x2A, 0x01.
  if (counted_ != entryCount) {
    // Reported in both forms: a repair tells what it corrected.
    ValidationReport r;
    r.kind = ValidationReport::Kind::WrongCount;
    r.entryCount = entryCount;
    r.countedBlocks = counted_;
    Report(std::move(r));
    if (!checkOnly_) {
      e[0x1E] = static_cast<std::uint8_t>(counted_ & 0xFF);
      e[0x1F] = static_cast<std::uint8_t>((counted_ >> 8) & 0xFF);
      changed = true;
    }
  }
  return true;
}

bool Validator::Run() {
  const auto& bam = device_.BAM->Data;
  int borderTrack = 0, borderSector = 0;
  // A GEOS disk carries its signature at 0xAD and the border block's address at 0xAB/0xAC.
  if (std::memcmp(&bam[0xAD], kGeosSignature, 16) == 0) {
    borderTrack = bam[0xAB];
    borderSector = bam[0xAC];
  }
  int t = bam[0];
  int s = bam[1];
  InitBAM(device_);
  std::set<std::pair<int, int>> seen;
  while (true) {
    // When the chain ends (link track 0) or comes back to a visited block, the walk turns once to
    // the border block. The set keeps it from being visited twice, so the same test ends the walk
    // after it.
    if (t == 0 || !seen.insert({t, s}).second) {
      if (borderTrack != 0 && seen.insert({borderTrack, borderSector}).second) {
        t = borderTrack;
        s = borderSector;
      } else {
        break;
      }
    }
    if (device_.CheckBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s)) != 0) {
      break;  // a link off the disk ends the directory
    }
    TBlockBuf block;
    if (!device_.GetBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s), block)) {
      SetStatusIfClear(status::BadBlock);
      return false;
    }
    // Each directory block is claimed; one already in use is accepted only on the directory track.
    if (!device_.AllocBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s)) &&
        t != device_.DirTrack) {
      return false;
    }
    bool changed = false;
    for (int slot = 0; slot < 8; ++slot) {
      std::uint8_t* e = &block.Data[static_cast<std::size_t>(slot * 32)];
      // Bit 7 of the type byte marks a closed file.
      if (e[2] & 0x80) {
        if (!HandleFile(e, changed)) return false;
      } else if (e[2] != 0) {
        e[2] = 0;  // an unclosed file: its blocks become free
        changed = true;
      }
    }
    // A changed directory block is written only in the repair form; in the check form the edits
    // stay in memory.
    if (changed && !checkOnly_) {
      block.Count = 256;
      if (!device_.PutBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s), block)) {
        SetStatusIfClear(status::WriteError);
        return false;
      }
    }
    t = block.Data[0];
    s = block.Data[1];
  }
  if (!checkOnly_ && !device_.WriteBAM()) {
    SetStatusIfClear(status::WriteError);
    return false;
  }
  return true;
}

}  // namespace

bool ValidateBlocks(const MediumRef& medium, bool checkOnly,
                    std::vector<ValidationReport>& reports) {
  // Cleared first, so the caller sees only this run's findings.
  reports.clear();
  MediumSession session(medium, checkOnly, status::CannotOpenMedium);
  if (!session.Ok()) return false;
  if (!session->ReadBAM()) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  Validator validator(session.Device(), checkOnly, reports);
  return validator.Run();
}
