// The GCR disk surface: the group code, tracks built from D64 images as the drive's format
// writes them (checked against the G64 files cc1541 writes), error bytes rendered as damage
// the controller reports, and G64 files read, written and refused when damaged.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>

#include "sim/disk/G64.h"
#include "sim/disk/Gcr.h"
#include "sim/disk/Surface.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

using namespace sim::disk;

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<std::uint8_t>(c));
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// A 35-track image whose every block holds a pattern of its own, with the disk ID "SF" in
// the header block.
std::string PatternImage(const std::string& errors = "") {
  std::string image(683 * 256, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + i / 256);
  image[357 * 256 + 0xA2] = 'S';
  image[357 * 256 + 0xA3] = 'F';
  return image + errors;
}

TEST(Gcr, HeaderAndDataBlockOfTheWorkedExample) {
  HeaderFields h;
  h.track = 18;
  h.id1 = 'A';
  h.id2 = 'B';
  EXPECT_EQ(Hex(EncodeHeader(h)), "52 56 B5 29 72 74 9C B5 55 55");
  const std::array<std::uint8_t, 256> zeros{};
  const std::string data = EncodeDataBlock(zeros.data());
  ASSERT_EQ(data.size(), kDataGcrBytes);
  EXPECT_EQ(Hex(data.substr(0, 5)), "55 D4 A5 29 4A");
}

TEST(Gcr, EveryByteDecodesBackAndNonCodesAreFlagged) {
  std::array<std::uint8_t, 256> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
  std::string gcr;
  EncodeGcr(all.data(), all.size(), gcr);
  std::array<std::uint8_t, 256> back{};
  EXPECT_TRUE(DecodeGcr(reinterpret_cast<const std::uint8_t*>(gcr.data()), gcr.size(), back.data()));
  EXPECT_EQ(back, all);
  const std::uint8_t bad[5] = {0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_FALSE(DecodeGcr(bad, 5, back.data()));
}

TEST(Surface, TracksFillOneTurnOfTheirZone) {
  Surface s;
  std::string why;
  ASSERT_TRUE(SurfaceFromD64(PatternImage(), s, why)) << why;
  const std::pair<int, std::size_t> cases[] = {{1, 7692}, {17, 7692}, {18, 7142}, {24, 7142},
                                               {25, 6666}, {30, 6666}, {31, 6250}, {35, 6250}};
  for (const auto& [track, bytes] : cases) {
    EXPECT_EQ(s.At(track).Bytes().size(), bytes) << "track " << track;
    EXPECT_EQ(static_cast<int>(s.At(track).Marks().size()), 2 * SectorsOn(track)) << "track " << track;
  }
  EXPECT_TRUE(s.At(36).Empty());
  EXPECT_TRUE(s.HalfTrack(1).Empty());
}

TEST(Surface, D64SurvivesTheSurfaceAndAG64) {
  const std::string image = PatternImage();
  Surface s;
  std::string why;
  ASSERT_TRUE(SurfaceFromD64(image, s, why));
  EXPECT_EQ(D64FromSurface(s, 35), image);
  Surface again;
  ASSERT_TRUE(ParseG64(WriteG64(s), again, why)) << why;
  EXPECT_EQ(D64FromSurface(again, 35), image);
}

// Every error byte becomes damage that the controller reports as that byte, for that block
// alone: its neighbours on the same track read cleanly.
TEST(Surface, ErrorBytesAreReportedForTheirBlockOnly) {
  const std::pair<int, std::uint8_t> cases[] = {{0, job::HeaderNotFound}, {3, job::NoSync},
                                                {7, job::NoDataBlock}, {10, job::DataChecksum},
                                                {14, job::HeaderChecksum}, {20, job::IdMismatch}};
  for (int track : {1, 20, 27, 35}) {
    std::string errors(683, '\0');
    std::size_t first = 0;
    for (int t = 1; t < track; ++t) first += static_cast<std::size_t>(SectorsOn(t));
    for (const auto& [sector, code] : cases) {
      if (sector < SectorsOn(track)) errors[first + static_cast<std::size_t>(sector)] = static_cast<char>(code);
    }
    Surface s;
    std::string why;
    ASSERT_TRUE(SurfaceFromD64(PatternImage(errors), s, why));
    const std::string back = D64FromSurface(s, 35);
    ASSERT_EQ(back.size(), 683u * 257);
    for (std::size_t b = 0; b < 683; ++b) {
      const std::uint8_t want = errors[b] == 0 ? job::Ok : static_cast<std::uint8_t>(errors[b]);
      EXPECT_EQ(static_cast<int>(back[683 * 256 + b]), want) << "track " << track << " block " << b;
    }
  }
}

TEST(Surface, WrittenBlockReadsBackAndCuresItsDataDamage) {
  std::string errors(683, '\0');
  errors[5] = static_cast<char>(job::DataChecksum);
  errors[6] = static_cast<char>(job::HeaderNotFound);
  Surface s;
  std::string why;
  ASSERT_TRUE(SurfaceFromD64(PatternImage(errors), s, why));
  const DiskId id{'S', 'F'};
  std::array<std::uint8_t, 256> data{}, back{};
  data.fill(0xA5);
  EXPECT_EQ(WriteSector(s.At(1), 1, 5, id, 1234, data.data()).code, job::Ok);
  EXPECT_EQ(ReadSector(s.At(1), 1, 5, id, 0, back.data()).code, job::Ok);
  EXPECT_EQ(back, data);
  EXPECT_EQ(WriteSector(s.At(1), 1, 6, id, 0, data.data()).code, job::HeaderNotFound);
  EXPECT_EQ(ReadSector(s.At(1), 1, 4, id, 0, back.data()).code, job::Ok);  // neighbour intact
  EXPECT_EQ(ReadSector(s.At(1), 1, 5, DiskId{'X', 'Y'}, 0, back.data()).code, job::IdMismatch);
}

// cc1541 -g writes a G64 beside the D64: its header and data blocks must be ours byte for
// byte, and our controller must read every block of it.
TEST(Surface, HeadersAndDataBlocksMatchCc1541) {
  if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  TempDir dir;
  std::string file(40000, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>((i * 31) >> 3);
  WriteBytes(dir.Path("f.prg"), file);
  const RunResult r = RunCommand("cd " + Quote(dir.Path("")) +
                                 " && cc1541 -q -n DISK -i ZQ -w f.prg -g c.g64 c.d64");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string d64 = ReadBytes(dir.Path("c.d64"));
  Surface theirs;
  std::string why;
  ASSERT_TRUE(ParseG64(ReadBytes(dir.Path("c.g64")), theirs, why)) << why;
  EXPECT_EQ(D64FromSurface(theirs, 35), d64);
  // cc1541 records the bytes of the DOS type ("2A") in the headers where a drive records the
  // disk ID; build ours with the ID its headers carry.
  DiskId id;
  ASSERT_TRUE(HeaderIdOf(theirs.At(18), id));
  Surface ours;
  FormatSide(ours, 35, 0, id, reinterpret_cast<const std::uint8_t*>(d64.data()), nullptr);
  // Header bytes (10) and data block bytes (325) after each sync, by track and sector.
  const auto blocksOf = [](const Track& t) {
    std::map<int, std::pair<std::string, std::string>> out;
    const auto& marks = t.Marks();
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
      std::array<std::uint8_t, kDataGcrBytes> gcr{};
      t.ReadBytes(marks[i].at, kHeaderGcrBytes, gcr.data());
      std::array<std::uint8_t, 8> h{};
      DecodeGcr(gcr.data(), kHeaderGcrBytes, h.data());
      if (h[0] != 0x08) continue;
      const std::string header(reinterpret_cast<char*>(gcr.data()), kHeaderGcrBytes);
      t.ReadBytes(marks[i + 1].at, kDataGcrBytes, gcr.data());
      out[h[2]] = {header, std::string(reinterpret_cast<char*>(gcr.data()), kDataGcrBytes)};
    }
    return out;
  };
  for (int t = 1; t <= 35; ++t) {
    const auto a = blocksOf(ours.At(t));
    const auto b = blocksOf(theirs.At(t));
    ASSERT_EQ(a.size(), static_cast<std::size_t>(SectorsOn(t))) << "track " << t;
    for (const auto& [sector, blocks] : a) {
      const auto other = b.find(sector);
      ASSERT_NE(other, b.end()) << "track " << t << " sector " << sector;
      EXPECT_EQ(Hex(blocks.first), Hex(other->second.first)) << "track " << t << " sector " << sector;
      EXPECT_TRUE(blocks.second == other->second.second) << "track " << t << " sector " << sector;
    }
  }
}

TEST(G64, DamagedFilesAreRefusedWithAReason) {
  Surface s;
  std::string why;
  ASSERT_TRUE(SurfaceFromD64(PatternImage(), s, why));
  const std::string good = WriteG64(s);
  const auto damaged = [&](std::size_t at, std::uint8_t value) {
    std::string f = good;
    f[at] = static_cast<char>(value);
    return f;
  };
  const std::size_t track1 = 12 + 8 * 84;  // where the first track record starts
  const std::pair<std::string, const char*> cases[] = {
      {good.substr(0, 5), "not a G64"},
      {damaged(0, 'X'), "not a G64"},
      {damaged(8, 1), "version"},
      {damaged(9, 85), "at most 84"},
      {good.substr(0, 100), "cut short in its track tables"},
      {good.substr(0, track1 + 500), "cut short"},
      {damaged(15, 0x7F), "outside the file"},
      {damaged(track1 + 1, 0x20), "longer than a G64 track"},
      {damaged(11, 0x20), "larger than 7928"},
  };
  for (const auto& [file, reason] : cases) {
    Surface out;
    why.clear();
    EXPECT_FALSE(ParseG64(file, out, why)) << reason;
    EXPECT_NE(why.find(reason), std::string::npos) << why;
  }
  // Every cut of a small G64 is refused or read, never overrun.
  Surface small;
  small.At(18) = s.At(18);
  const std::string one = WriteG64(small);
  for (std::size_t n = 0; n < one.size(); n += 97) {
    Surface out;
    ParseG64(one.substr(0, n), out, why);
  }
}

}  // namespace
