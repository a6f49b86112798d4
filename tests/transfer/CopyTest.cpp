#include <gtest/gtest.h>

#include <filesystem>

#include "transfer/EntryData.h"
#include "platform/Status.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

class Copy : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(status::Ok);
    WriteBytes(image.path, EmptyImageBytes());
    WriteBytes(image2.path, EmptyImageBytes());
    ASSERT_TRUE(CreateT64(tape.path));
    std::filesystem::create_directory(pc.path);
  }
  void TearDown() override { MemoryFiles().reset(); }

  std::unique_ptr<TDirEntry> Listed(const MediumRef& medium, const std::string& name) {
    auto dir = ReadMediumDirectory(medium);
    for (const auto& e : dir->Entries) {
      if (e->Name == name) return e->Copy();
    }
    return nullptr;
  }
  // Copies the file `name` and expects success.
  void Step(const MediumRef& from, const std::string& name, const MediumRef& to) {
    auto entry = Listed(from, name);
    ASSERT_TRUE(entry) << name << " not in " << from.path;
    EXPECT_TRUE(CopyEntry(from, *entry, to, 1)) << from.path << " -> " << to.path;
    EXPECT_EQ(GetStatus(), status::Ok);
  }
  std::string Contents(const MediumRef& medium, const std::string& name) {
    auto entry = Listed(medium, name);
    if (!entry) return "<not listed>";
    return BytesFromDataList(ReadEntryData(medium, *entry).get());
  }

  TempDir temp;
  MediumRef image{MediumKind::Image, temp.Path("a.d64")};
  MediumRef image2{MediumKind::Image, temp.Path("b.d64")};
  MediumRef tape{MediumKind::Tape, temp.Path("t.t64")};
  MediumRef pc{MediumKind::PcFolder, temp.Path("pc") + "/"};
  MediumRef containers{MediumKind::PcContainers, temp.Path("pc") + "/"};
  MediumRef memory{MediumKind::Memory, ""};
};

TEST_F(Copy, ImageToTapeToContainerToImageKeepsBytesNameAndType) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 31);
  const TDirEntry seq{.Blocks = 4, .Name = "LOG FILE-1", .FileType = ftype::Seq};
  ASSERT_TRUE(WriteEntryData(image, seq, DataListFromBytes(bytes), 1));

  Step(image, "LOG FILE-1", tape);
  Step(tape, "LOG FILE-1", containers);
  EXPECT_TRUE(std::filesystem::exists(pc.path + "LOGFILE1.S00"));
  Step(pc, "LOG FILE-1", memory);
  Step(memory, "LOG FILE-1", image2);

  auto back = Listed(image2, "LOG FILE-1");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FileType, ftype::Seq);
  EXPECT_EQ(back->Blocks, 4);
  EXPECT_EQ(Contents(image2, "LOG FILE-1"), bytes);
}

TEST_F(Copy, GeosFilesAreGeoFilesOnThePcAndGeosFilesAgainOnImages) {
  std::string cvt(254 * 4, '\0');
  cvt[0] = static_cast<char>(0x83);
  std::string name = "GeoPaint Doc";
  name.resize(16, '\xA0');
  cvt.replace(3, 16, name);
  cvt[22] = 7;  // GEOS type
  cvt[28] = 4;
  cvt.replace(cvt::kSignatureOffset, cvt::kSignature.size(), cvt::kSignature);
  for (std::size_t i = 254; i < cvt.size(); ++i) cvt[i] = static_cast<char>(i * 7);
  WriteBytes(pc.path + "DOC.GEO", cvt);

  Step(pc, "DOC.GEO", image);
  auto geos = Listed(image, "GeoPaint Doc");
  ASSERT_TRUE(geos);
  EXPECT_EQ(geos->Extra[3], 7);

  Step(image, "GeoPaint Doc", containers);  // a container cannot hold it
  EXPECT_TRUE(std::filesystem::exists(pc.path + "GeoPaint.GEO"));
  Step(pc, "GeoPaint.GEO", image2);
  auto again = Listed(image2, "GeoPaint Doc");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->FileType, ftype::Usr);
  EXPECT_EQ(again->Extra[3], 7);
  EXPECT_EQ(Contents(image2, "GeoPaint Doc"), Contents(image, "GeoPaint Doc"));
}

TEST_F(Copy, TypesACopyTakes) {
  const struct {
    MediumKind source, target;
    std::uint16_t type;
    bool allowed;
  } cases[] = {
      {MediumKind::Image, MediumKind::Tape, ftype::Prg, true},
      {MediumKind::Image, MediumKind::Image, ftype::Rel, false},
      {MediumKind::Image, MediumKind::Tape, ftype::Rel, false},
      {MediumKind::Image, MediumKind::PcFolder, ftype::Rel, true},
      {MediumKind::Image, MediumKind::Memory, ftype::Rel, true},
      {MediumKind::PcFolder, MediumKind::Image, ftype::PcDirectory, false},
      {MediumKind::PcFolder, MediumKind::Image, ftype::PcDrive, false},
      {MediumKind::Tape, MediumKind::Image, ftype::Frozen, true},
      {MediumKind::Image, MediumKind::Tape, ftype::Cbm, false},
      {MediumKind::Memory, MediumKind::Image, ftype::Rel, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyTypeAllowed(c.source, c.target, c.type), c.allowed)
        << static_cast<int>(c.source) << " -> " << static_cast<int>(c.target) << " type " << c.type;
  }
}

TEST_F(Copy, ANameAlreadyInMemoryIsRefusedAndDelFilesAreNotWritten) {
  const TDirEntry prg{.Blocks = 1, .Name = "GAME", .FileType = ftype::Prg};
  ASSERT_TRUE(WriteEntryData(tape, prg, DataListFromBytes("\x01\x08" "abc"), 1));
  Step(tape, "GAME", memory);
  auto entry = Listed(tape, "GAME");
  EXPECT_FALSE(CopyEntry(tape, *entry, memory, 1));
  EXPECT_EQ(GetStatus(), status::FileExists);

  const TDirEntry del{.Blocks = 1, .Name = "GONE", .FileType = ftype::Del};
  SetStatus(status::Ok);
  ASSERT_TRUE(WriteEntryData(tape, del, DataListFromBytes("\x01\x08x"), 1));
  Step(tape, "GONE", pc);
  EXPECT_TRUE(std::filesystem::is_empty(pc.path));
}

}  // namespace
