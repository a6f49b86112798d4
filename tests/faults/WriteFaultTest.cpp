// Every writer of the program against a disk that fails: each writer runs once to count its
// write steps (platform/WriteFaults.h), then again for every step failing with ENOSPC, EIO
// and EROFS in turn, each time on a fresh copy of the same folder.
//
// A file rewritten whole must come out byte for byte as it was, with no temporary file left
// beside it. A change made in place (blocks of an image, a slot of a tape archive, the name
// field of a container) must leave every byte the change does not touch as it was. Either
// way the failure is reported.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include "transfer/EntryData.h"
#include "platform/Status.h"
#include "cbmfs/DiskHeader.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "cbmfs/WholeImage.h"
#include "config/Config.h"
#include "formats/PcFiles.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/HostFile.h"
#include "platform/WriteFaults.h"
#include "sim/dos/Dos.h"
#include "support/CvtFiles.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

using Folder = std::map<std::string, std::string>;  // file name -> bytes

// Reads each item that ListDirectory gives for the folder's root into the map, keyed by name, so a
// temporary file left behind shows up as an extra key.
Folder Snapshot(const TempDir& dir) {
  Folder files;
  std::vector<platform::DirItem> items;
  platform::ListDirectory(dir.Root(), items);
  for (const auto& item : items) files[item.Name] = ReadBytes(dir.Path(item.Name));
  return files;
}

// How two snapshots differ, in a line; empty when they do not.
std::string Difference(const Folder& was, const Folder& is) {
  // Only the first difference is reported, checked per file in this order: the file is missing,
  // its size differs, a byte differs. Files that exist only in `is` are checked after every old
  // file has matched.
  for (const auto& [name, bytes] : was) {
    const auto it = is.find(name);
    if (it == is.end()) return name + " is gone";
    if (it->second.size() != bytes.size()) {
      return name + " has " + std::to_string(it->second.size()) + " bytes, not " +
             std::to_string(bytes.size());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (it->second[i] != bytes[i]) return name + " differs at byte " + std::to_string(i);
    }
  }
  for (const auto& [name, bytes] : is) {
    if (was.count(name) == 0) return name + " is left behind";
  }
  // An empty result is the "no difference" value the test compares against with EXPECT_EQ.
  return "";
}

// Whole makes the faulted folder match the old snapshot exactly. InPlace only pins the bytes that
// the fault-free run left unchanged.
enum class Change { Whole, InPlace };

// One case of the parameterised test. Its setUp builds the starting folder, and its run is called
// once without a fault and then once per step and errno.
struct Writer {
  const char* name;
  Change change;
  std::function<void(const TempDir&)> setUp;  // the files as they were before
  // Runs the writer; true when it reports success. Writers that cannot report (the
  // settings are saved on the way out, a failure loses them silently) give nullopt.
  std::function<std::optional<bool>(const TempDir&)> run;
};

// Gives a fixed pattern of seed plus seven times the index, wrapped to a char. For example, seed
// 'a' gives 'a', 'h', 'o', …, so files made with different seeds differ.
std::string Bytes(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i * 7));
  return s;
}

// Only the name and type are set; every other field keeps its default.
TDirEntry Entry(const std::string& name, std::uint16_t type = ftype::Prg) {
  return TDirEntry{.Name = name, .FileType = type};
}

// The listing entry named `name` of a medium.
TDirEntry Listed(const MediumRef& medium, const std::string& name) {
  // Returns a copy of the first listed entry with that name. When none matches, it records a test
  // failure but still returns an empty entry, so the caller's writer runs on and reports its own
  // result.
  auto dir = ReadMediumDirectory(medium);
  if (dir) {
    for (auto& e : dir->Entries) {
      if (e->Name == name) return *e->Copy();
    }
  }
  ADD_FAILURE() << "no " << name << " in " << medium.path;
  return TDirEntry();
}

// An image with two files, and a tape archive with two files.
void DiskWithFiles(const TempDir& dir) {
  // The image starts empty, then gets a 600-byte PRG and a 300-byte SEQ.
  WriteBytes(dir.Path("disk.d64"), EmptyImageBytes());
  const MediumRef disk{MediumKind::Image, dir.Path("disk.d64"), 0, 0};
  WriteEntryData(disk, Entry("FIRST"), DataListFromBytes(Bytes(600, 'a')), 0);
  WriteEntryData(disk, Entry("SECOND", ftype::Seq), DataListFromBytes(Bytes(300, 'b')), 0);
  // Clears whatever status the set-up writes left behind, so it cannot be mistaken for the
  // writer's result.
  SetStatus(status::Ok);
}

void TapeWithFiles(const TempDir& dir) {
  const std::string path = dir.Path("tape.t64");
  CreateT64(path);
  const MediumRef tape{MediumKind::Tape, path, 0, 0};
  WriteEntryData(tape, Entry("ONE"), DataListFromBytes("\x01\x08" + Bytes(500, 'c')), 0);
  WriteEntryData(tape, Entry("TWO"), DataListFromBytes("\x01\x08" + Bytes(90, 'd')), 0);
  SetStatus(status::Ok);
}

bool StatusOk() { return GetStatus() == status::Ok; }

// Each entry becomes one test instance, named by WriterName. The entries are independent of one
// another.
const Writer kWriters[] = {
    {"settings", Change::Whole,
     [](const TempDir& dir) { WriteBytes(dir.Path("kelpton.cfg"), "Device=9\nSpeed=2\n"); },
     [](const TempDir& dir) -> std::optional<bool> {
       // The settings go to the temp folder, and Device is changed from the 9 written by setUp, so
       // the fault-free run does change the file.
       TConfig config;
       config.ProgramDir = dir.Root() + "/";
       config.Device = 10;
       config.Save();
       // Save reports nothing, so only the folder comparison judges this writer.
       return std::nullopt;
     }},
    {"catalogue", Change::Whole,
     [](const TempDir& dir) {
       WriteBytes(dir.Path("files.lst"), "OLD               PRG     3  A.D64\r\n");
     },
     [](const TempDir& dir) -> std::optional<bool> {
       // An existing catalogue is reopened and an entry is added, and Done decides the reported
       // result.
       auto list = TFileList::Init(dir.Path("files.lst"), 1);
       list->AddEntry(Entry("NEW"), "B.D64");
       return list->Done();
     }},
    {"new image over an old one", Change::Whole,
     [](const TempDir& dir) { WriteBytes(dir.Path("disk.d64"), EmptyImageBytes(0, "OLD")); },
     [](const TempDir& dir) -> std::optional<bool> {
       // A fresh image replaces the "OLD" one written by setUp. A faulted run must leave the old
       // bytes whole.
       TBlockList blocks = BuildEmptyImage("NEW", "NW", 0);
       return WriteImage(dir.Path("disk.d64"), blocks.get(), true);
     }},
    {"drive image made on first start", Change::Whole, [](const TempDir&) {},
     [](const TempDir& dir) -> std::optional<bool> {
       return sim::dos::CreateFormattedImage(dir.Path("drive8.d64"), sim::dos::Layout::D64,
                                             "DRIVE", "08");
     }},
    {"block written by a simulated drive", Change::InPlace, DiskWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       sim::dos::DiskImage disk;
       if (!disk.Open(dir.Path("disk.d64"))) return false;
       // A block of 0x5A bytes goes to track 1, sector 0.
       sim::dos::Block block{};
       block.fill(0x5A);
       // The write result is taken before Close, so Close always runs. Both must succeed for the
       // writer to report success.
       const bool written = disk.Write(1, 0, block) == sim::dos::job::Ok;
       return disk.Close() && written;
     }},
    {"tape archive made over an old one", Change::Whole, TapeWithFiles,
     [](const TempDir& dir) -> std::optional<bool> { return CreateT64(dir.Path("tape.t64")); }},
    {"file added to a tape archive", Change::Whole, TapeWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const TBlockList data = DataListFromBytes("\x01\x08" + Bytes(700, 'e'));
       return AddToT64(8, data.get(), Entry("THREE"), dir.Path("tape.t64"));
     }},
    {"file deleted from a tape archive", Change::Whole, TapeWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       return DeleteFromT64(Entry("ONE"), dir.Path("tape.t64"));
     }},
    {"tape archive repaired", Change::Whole,
     [](const TempDir& dir) {
       TapeWithFiles(dir);
       std::string bytes = ReadBytes(dir.Path("tape.t64"));
       bytes[64 + 4] = 0x10;  // a wrong end address
       WriteBytes(dir.Path("tape.t64"), bytes);
     },
     [](const TempDir& dir) -> std::optional<bool> { return CheckT64(dir.Path("tape.t64")); }},
    {"tape file renamed", Change::InPlace, TapeWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef tape{MediumKind::Tape, dir.Path("tape.t64"), 0, 0};
       // The entry is taken from the listing rather than built, so it carries whatever fields the
       // archive stores for it.
       return RenameInT64(Listed(tape, "TWO"), "ZWEI", dir.Path("tape.t64"));
     }},
    {"tape file retyped", Change::InPlace, TapeWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef tape{MediumKind::Tape, dir.Path("tape.t64"), 0, 0};
       return SetT64FileType(Listed(tape, "ONE"), dir.Path("tape.t64"), ftype::Seq);
     }},
    {"tape renamed", Change::InPlace, TapeWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       return RenameTape(dir.Path("tape.t64"), "NEW NAME");
     }},
    {"container written to a PC folder", Change::Whole,
     [](const TempDir& dir) { WriteBytes(dir.Path("OTHER.P00"), "C64File\0OTHER\0\0\0\0\0\0\0\0\0\0\0\0xyz"); },
     [](const TempDir& dir) -> std::optional<bool> {
       const TBlockList data = DataListFromBytes(Bytes(400, 'f'));
       return WriteContainer(dir.Root(), Entry("GAME"), data.get());
     }},
    {"plain file exported to a PC folder", Change::Whole,
     [](const TempDir& dir) { WriteBytes(dir.Path("game.prg"), "old export"); },
     [](const TempDir& dir) -> std::optional<bool> {
       const TBlockList data = DataListFromBytes(Bytes(400, 'g'));
       return WritePlainFile(dir.Root(), Entry("GAME"), data.get());
     }},
    {"GEOS file exported in CVT form", Change::Whole,
     [](const TempDir& dir) {
       DiskWithFiles(dir);
       const MediumRef disk{MediumKind::Image, dir.Path("disk.d64"), 0, 0};
       TDirEntry cvt = Entry("PAINT.GEO", ftype::PcFile);
       // setUp stores a CVT file on the image. Run then copies the entry that the image lists as
       // "GeoPaint Doc" out to the PC folder.
       const std::string bytes = CvtFile(false, CvtBlock('x', 100));
       WriteEntryData(disk, *CvtEntry(cvt, DataListFromBytes(bytes).get(), true),
                      DataListFromBytes(bytes), 0);
       SetStatus(status::Ok);
     },
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef disk{MediumKind::Image, dir.Path("disk.d64"), 0, 0};
       TDirEntry geos = Listed(disk, "GeoPaint Doc");
       return CopyEntry(disk, geos, MediumRef{MediumKind::PcFolder, dir.Root(), 0, 0}, 0);
     }},
    {"container renamed", Change::InPlace,
     [](const TempDir& dir) {
       // The 12-byte head plus 14 zero bytes makes the 26-byte header that PcFilesTest also uses,
       // followed by "data". The explicit length keeps the embedded NUL in the string.
       WriteBytes(dir.Path("GAME.P00"), std::string("C64File\0GAME", 12) + std::string(14, '\0') + "data");
     },
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef pc{MediumKind::PcFolder, dir.Root(), 0, 0};
       return RenamePCFile(dir.Root(), Listed(pc, "GAME"), "NEW GAME");
     }},
    {"file written to an image", Change::InPlace, DiskWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const TBlockList data = DataListFromBytes(Bytes(1000, 'h'));
       // WriteFile returns nothing, so the result is read from the status.
       WriteFile(data.get(), Entry("THIRD"), ImageMedium(dir.Path("disk.d64")));
       return StatusOk();
     }},
    {"file deleted from an image", Change::InPlace, DiskWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef disk{MediumKind::Image, dir.Path("disk.d64"), 0, 0};
       DeleteFile(Listed(disk, "FIRST"), ImageMedium(dir.Path("disk.d64")));
       return StatusOk();
     }},
    {"file renamed on an image", Change::InPlace, DiskWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef disk{MediumKind::Image, dir.Path("disk.d64"), 0, 0};
       RenameFile(Listed(disk, "SECOND"), dir.Path("disk.d64"), "ZWEITE");
       return StatusOk();
     }},
    {"file retyped on an image", Change::InPlace, DiskWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       const MediumRef disk{MediumKind::Image, dir.Path("disk.d64"), 0, 0};
       SetFileType(Listed(disk, "FIRST"), ImageMedium(dir.Path("disk.d64")), ftype::Usr, 0);
       return StatusOk();
     }},
    {"disk renamed", Change::InPlace, DiskWithFiles,
     [](const TempDir& dir) -> std::optional<bool> {
       return RenameDisk(ImageMedium(dir.Path("disk.d64")), "RENAMED");
     }},
    {"image validated", Change::InPlace,
     [](const TempDir& dir) {
       DiskWithFiles(dir);
       std::string bytes = ReadBytes(dir.Path("disk.d64"));
       BlockAt(bytes, 18, 0)[4 + 4 * 20 + 1] = 0;  // track 20 marked used, but nothing is there
       WriteBytes(dir.Path("disk.d64"), bytes);
     },
     [](const TempDir& dir) -> std::optional<bool> {
       std::vector<ValidationReport> reports;
       // Both the validation result and the status must be good.
       return ValidateBlocks(ImageMedium(dir.Path("disk.d64")), false, reports) && StatusOk();
     }},
    {"image wiped", Change::InPlace,
     [](const TempDir& dir) {
       DiskWithFiles(dir);
       std::string bytes = ReadBytes(dir.Path("disk.d64"));
       BlockAt(bytes, 30, 3)[17] = 0x55;  // left over in a free block
       WriteBytes(dir.Path("disk.d64"), bytes);
     },
     [](const TempDir& dir) -> std::optional<bool> {
       return WipeImage(dir.Path("disk.d64"), 0) && StatusOk();
     }},
};

// gtest calls this to print the parameter, so failure messages name the writer instead of dumping
// its bytes.
void PrintTo(const Writer& w, std::ostream* out) { *out << w.name; }

class WriteFault : public ::testing::TestWithParam<Writer> {};

// Each case needs exactly one fault-free run that counts steps, then steps × 3 faulted runs. For
// example, 4 steps give 12 faulted runs, each on its own fresh folder.
TEST_P(WriteFault, EveryFailingStepLeavesWhatWasThere) {
  const Writer& w = GetParam();
  Folder before, after;
  int steps = 0;
  {
    TempDir dir;
    w.setUp(dir);
    before = Snapshot(dir);
    SetStatus(status::Ok);
    // Starts counting from zero, so WriteStepsTaken covers this run only.
    platform::ResetWriteSteps();
    SetStatus(status::Ok);
    const auto ok = w.run(dir);
    steps = platform::WriteStepsTaken();
    after = Snapshot(dir);
    // Only an explicit false fails here. A nullopt writer passes on to the folder checks.
    ASSERT_NE(ok, std::optional<bool>(false)) << "fails without a fault, status " << int{GetStatus()};
    // A writer that changed nothing would make every faulted comparison pass trivially.
    ASSERT_NE(Difference(before, after), "") << "changes nothing";
  }
  ASSERT_GT(steps, 0);
  for (const int error : {ENOSPC, EIO, EROFS}) {
    for (int step = 1; step <= steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps) + ", errno " +
                   std::to_string(error));
      TempDir dir;
      // Each faulted run starts from the same bytes the counting run started from, rebuilt from
      // the snapshot.
      for (const auto& [name, bytes] : before) WriteBytes(dir.Path(name), bytes);
      SetStatus(status::Ok);
      // Arms a fault for write step number `step` (counted from 1, like the loop) with errno
      // `error`.
      platform::FailWriteStep(step, error);
      const auto ok = w.run(dir);
      // Disarms the fault and clears the count before the folder is read and the next copy is
      // written.
      platform::ResetWriteSteps();
      const Folder now = Snapshot(dir);
      // Writers that report nothing are judged by the folder alone.
      if (ok.has_value()) {
        EXPECT_FALSE(*ok) << "the failure is reported";
      }
      // A whole rewrite must leave the folder exactly as before: same bytes and no leftovers.
      // `continue` skips the in-place checks.
      if (w.change == Change::Whole) {
        EXPECT_EQ(Difference(before, now), "");
        continue;
      }
      // In place: the same files, and every byte the finished change leaves alone unchanged.
      ASSERT_EQ(now.size(), before.size());
      for (const auto& [name, old] : before) {
        const auto it = now.find(name);
        ASSERT_NE(it, now.end()) << name << " is gone";
        const auto done = after.find(name);
        ASSERT_EQ(it->second.size(), old.size()) << name;
        for (std::size_t i = 0; i < old.size(); ++i) {
          // A byte counts as touched by the change when the finished run dropped the file, ended
          // it before this byte, or changed this byte. For example, if a rename rewrote bytes
          // 16–31, a fault may leave those bytes either way, but byte 0 must match.
          const bool changedByWriter = done == after.end() || i >= done->second.size() ||
                                       done->second[i] != old[i];
          if (!changedByWriter && it->second[i] != old[i]) {
            ADD_FAILURE() << name << ": byte " << i << " changed, which the change does not touch";
            // One failure per file is enough, so the scan of that file stops.
            break;
          }
        }
      }
    }
  }
  // Leaves the global status clean for the tests that run next.
  SetStatus(status::Ok);
}

// gtest instance names may hold only letters, digits and underscores, so "new image over an old
// one" becomes "new_image_over_an_old_one".
std::string WriterName(const ::testing::TestParamInfo<Writer>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFault, ::testing::ValuesIn(kWriters), WriterName);

}  // namespace
