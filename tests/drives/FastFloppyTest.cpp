// The fast block devices against virtual drives whose boards run the uploaded routine: blocks
// read and written through it, error bytes, the check for a second drive, leaving and
// starting again, a drive that loses power mid-block. The tests that take a few tracks run
// nominal and under the board tests' jitter seeds; the whole-disk copies run once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "cbmfs/DiskCopy.h"
#include "drives/DriveRig.h"
#include "media/DosCommand.h"
#include "media/DriveRoutines.h"
#include "media/FastFloppy.h"
#include "media/OpenMedium.h"
#include "platform/Machine.h"
#include "sim/SimMachine.h"
#include "sim/dos/Dos.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

constexpr std::uint16_t kFast = 2;
constexpr int kBlocks35 = 683;

int SectorsOn(int track) { return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17; }

std::size_t Offset(int track, int sector) {
  int n = 0;
  for (int t = 1; t < track; ++t) n += SectorsOn(t);
  return static_cast<std::size_t>(n + sector) * 256;
}

// A disk whose blocks all differ, `seed` making another such disk.
std::string PatternedDisk(int blocks, int seed = 0) {
  std::string image(static_cast<std::size_t>(blocks) * 256, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<char>((i * 7 + i / 256 * 13 + static_cast<std::size_t>(seed) * 29) & 0xFF);
  }
  return image;
}

std::string DataOf(const TBlockBuf& b) { return {b.Data.begin(), b.Data.end()}; }

// Passes every port access on to the simulated machine; once `cutAfter` accesses have
// passed, the drives lose their power (the cable holds them in reset) until Restore.
class PowerCut : public platform::Machine {
 public:
  explicit PowerCut(std::unique_ptr<sim::SimMachine> inner) : inner_(std::move(inner)) {}
  std::uint8_t inb(std::uint16_t port) override { return Count(), inner_->inb(port); }
  void outb(std::uint16_t port, std::uint8_t value) override {
    Count();
    if (port == 0x37A && cut_) value = static_cast<std::uint8_t>(value & ~0x04);
    inner_->outb(port, value);
  }
  std::uint16_t LptBase(int index) const override { return inner_->LptBase(index); }
  void EnterCritical() override { inner_->EnterCritical(); }
  void LeaveCritical() override { inner_->LeaveCritical(); }
  double MachineSeconds() const override { return inner_->MachineSeconds(); }

  void CutAfter(long accesses) { left_ = accesses; }
  void Restore() {
    cut_ = false;
    left_ = -1;
    inner_->outb(0x37A, 0x04);
    inner_->RunFor(sim::Millis(1300));
  }
  sim::SimMachine& Inner() { return *inner_; }

 private:
  void Count() {
    if (left_ > 0 && --left_ == 0) {
      cut_ = true;
      inner_->outb(0x37A, 0x00);
    }
  }
  std::unique_ptr<sim::SimMachine> inner_;
  long left_ = -1;
  bool cut_ = false;
};

class Fast : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    // The jitter only moves the timing; the sanitizers look at the nominal drive.
    if (GetParam() != 0) SKIP_WHEN_SANITIZED();
  }
  // Drive 8 on `image` (written to a file first); a second drive at 9 when asked.
  void Attach(const std::string& image, bool second = false, bool readOnly = false) {
    path = dir.Path("fast.d64");
    WriteBytes(path, image);
    if (readOnly) std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    auto m = std::make_unique<sim::SimMachine>(sim::Wiring::X1541);
    if (GetParam() != 0) m->SetJitter(GetParam());
    std::string why;
    ASSERT_TRUE(m->AddDrive(8, sim::dos::Model::D1541, path, why)) << why;
    if (second) {
      const std::string other = dir.Path("other.d64");
      ASSERT_TRUE(sim::dos::CreateFormattedImage(other, sim::dos::Layout::D64, "OTHER", "OT"));
      ASSERT_TRUE(m->AddDrive(9, sim::dos::Model::D1541, other, why)) << why;
    }
    machine = m.get();
    auto cut = std::make_unique<PowerCut>(std::move(m));
    power = cut.get();
    platform::InstallMachine(std::move(cut));
    machine->RunFor(sim::Millis(1300));
    InstallTimerRoutines();
    ASSERT_NE(BusInit(1, cable::X1541), 0);
    SetStatus(0);
  }
  void TearDown() override {
    SetStatus(0);
    if (machine) platform::InstallMachine(nullptr);
  }
  // A DOS command on the drive's command channel and the drive's answer.
  std::string Dos(const std::string& command) {
    std::uint8_t sa = 15;
    SetStatus(0);
    BusOpen(15, 8, sa, "");
    if (!command.empty()) BusWrite(15, command);
    std::string line;
    BusReadStatus(8, line);
    BusClose(15);
    SetStatus(0);
    return line;
  }
  // "M-W" commands the drive took since the last call.
  int Uploads() {
    int n = 0;
    const auto& heard = machine->Drive(8)->HeardBytes();
    for (std::size_t i = 0; i + 2 < heard.size(); ++i) {
      if (!heard[i].atn && heard[i].value == 'M' && heard[i + 1].value == '-' &&
          heard[i + 2].value == 'W') {
        ++n;
      }
    }
    machine->Drive(8)->ForgetHeard();
    return n;
  }
  void ExpectTrackReads(TFloppy1541& device, int track, const std::string& image) {
    TBlockBuf b;
    for (int s = 0; s < SectorsOn(track); ++s) {
      ASSERT_TRUE(device.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(s), b))
          << track << "/" << s << " status " << int(GetStatus());
      EXPECT_EQ(b.Status, 1) << track << "/" << s;
      EXPECT_EQ(b.Count, 256);
      EXPECT_EQ(DataOf(b), image.substr(Offset(track, s), 256)) << track << "/" << s;
    }
  }

  TempDir dir;
  std::string path;
  sim::SimMachine* machine = nullptr;
  PowerCut* power = nullptr;
};

// Tracks of the outer and inner speed zones read as the image holds them; a track of another
// zone written through the routine reaches the image and reads back the same, through the
// routine and through the drive's DOS.
TEST_P(Fast, TracksReadAndWriteThroughTheRoutine) {
  const std::string image = PatternedDisk(kBlocks35);
  Attach(image);
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  EXPECT_EQ(device->DriveType, 1541);
  for (int track : {1, 35}) ExpectTrackReads(*device, track, image);
  const std::string fresh = PatternedDisk(kBlocks35, 1);
  TBlockBuf b;
  for (int s = SectorsOn(25) - 1; s >= 0; --s) {
    std::copy_n(fresh.begin() + static_cast<std::ptrdiff_t>(Offset(25, s)), 256, b.Data.begin());
    ASSERT_TRUE(device->PutBlock(25, static_cast<std::int16_t>(s), b)) << s;
  }
  ExpectTrackReads(*device, 25, fresh);
  CloseMedium(device);
  EXPECT_EQ(GetStatus(), 0);
  const std::string now = ReadBytes(path);
  EXPECT_EQ(now.substr(Offset(25, 0), Offset(26, 0) - Offset(25, 0)),
            fresh.substr(Offset(25, 0), Offset(26, 0) - Offset(25, 0)));
  EXPECT_EQ(now.substr(0, Offset(25, 0)), image.substr(0, Offset(25, 0)));
  auto dos = OpenMedium(DriveMedium(8, 1), 0);
  ASSERT_NE(dos, nullptr);
  for (int s : {0, 7, 17}) {
    ASSERT_TRUE(dos->GetBlock(25, static_cast<std::int16_t>(s), b));
    EXPECT_EQ(DataOf(b), fresh.substr(Offset(25, s), 256)) << s;
  }
  CloseMedium(dos);
}

// Error bytes answer with their job code: 2 and 3 with zeros, the others with what came.
TEST_P(Fast, ErrorBytesAnswerWithTheirCode) {
  std::string image = PatternedDisk(kBlocks35);
  std::string errors(kBlocks35, '\x01');
  const struct { int track, sector, code; } cases[] = {
      {3, 4, 2}, {3, 9, 3}, {20, 0, 4}, {20, 5, 5}, {31, 15, 9}, {31, 2, 11}};
  for (const auto& c : cases) errors[Offset(c.track, c.sector) / 256] = static_cast<char>(c.code);
  Attach(image + errors);
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  TBlockBuf b;
  for (const auto& c : cases) {
    const auto t = static_cast<std::int16_t>(c.track), s = static_cast<std::int16_t>(c.sector);
    ASSERT_TRUE(device->GetBlock(t, s, b)) << c.track << "/" << c.sector;
    EXPECT_EQ(b.Status, c.code) << c.track << "/" << c.sector;
    if (c.code <= 3) {
      EXPECT_EQ(DataOf(b), std::string(256, '\0')) << c.track << "/" << c.sector;
    }
    if (c.code == 5) {
      EXPECT_EQ(DataOf(b), image.substr(Offset(t, s), 256));
    }
    // The block after it reads cleanly.
    ASSERT_TRUE(device->GetBlock(t, static_cast<std::int16_t>(s + 1), b));
    EXPECT_EQ(b.Status, 1) << c.track << "/" << c.sector + 1;
    EXPECT_EQ(DataOf(b), image.substr(Offset(t, s + 1), 256));
  }
  // Beyond the 35 tracks of this disk there is nothing to find.
  ASSERT_TRUE(device->GetBlock(36, 0, b));
  EXPECT_EQ(b.Status, 3);
  CloseMedium(device);
}

// The routine leaves and starts again without a new upload; after Done the DOS answers
// its commands as before.
TEST_P(Fast, DriveReturnsToItsDos) {
  const std::string image = PatternedDisk(kBlocks35);
  Attach(image);
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  // The routine went up in pieces of 32 bytes.
  EXPECT_EQ(Uploads(), (static_cast<int>(Routine1541().bytes.size()) + 31) / 32);
  TBlockBuf b;
  ASSERT_TRUE(device->GetBlock(18, 0, b));
  EXPECT_EQ(DataOf(b), image.substr(Offset(18, 0), 256));
  device->EndTransfer();
  EXPECT_EQ(GetStatus(), 0);
  device->BeginTransfer();
  EXPECT_EQ(GetStatus(), 0);
  ASSERT_TRUE(device->GetBlock(17, 20, b));
  EXPECT_EQ(DataOf(b), image.substr(Offset(17, 20), 256));
  EXPECT_EQ(Uploads(), 0);
  CloseMedium(device);
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(Dos("I"), "00, OK,00,00");
  EXPECT_EQ(Dos("UI").substr(0, 3), "73,");
  EXPECT_EQ(Dos("I"), "00, OK,00,00");
}

// With a second drive on the bus nothing is uploaded: the routine's protocol addresses
// nobody and would disturb the other drive.
TEST_P(Fast, SecondDriveOnTheBusIsRefused) {
  Attach(PatternedDisk(kBlocks35), true);
  machine->Drive(8)->ForgetHeard();
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(GetStatus(), status::NoFastTransfer);
  EXPECT_EQ(Uploads(), 0);
}

// A drive that loses its power mid-block ends the transfer with a bus status in bounded
// virtual time; once it is back, it is opened again as usual.
TEST_P(Fast, PowerLossMidBlockEndsWithABusStatus) {
  const std::string image = PatternedDisk(kBlocks35);
  Attach(image);
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  TBlockBuf b;
  power->CutAfter(3000);  // some way into the block's bytes
  const double before = machine->MachineSeconds();
  EXPECT_FALSE(device->GetBlock(1, 0, b));
  EXPECT_EQ(GetStatus(), busstatus::TalkerNotReady);
  EXPECT_LT(machine->MachineSeconds() - before, 10.0);
  SetStatus(0);
  CloseMedium(device);
  EXPECT_LT(machine->MachineSeconds() - before, 20.0);
  power->Restore();
  SetStatus(0);
  device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  ASSERT_TRUE(device->GetBlock(1, 0, b));
  EXPECT_EQ(DataOf(b), image.substr(0, 256));
  CloseMedium(device);
}

// Tracks 36 to 40 of a 40-track disk; writes to a write-protected disk fail.
TEST_P(Fast, FortyTracksAndWriteProtection) {
  const int blocks40 = kBlocks35 + 5 * 17;
  const std::string image = PatternedDisk(blocks40);
  Attach(image, false, true);
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  ExpectTrackReads(*device, 36, image);
  ExpectTrackReads(*device, 40, image);
  TBlockBuf b;
  EXPECT_FALSE(device->PutBlock(40, 0, b));
  EXPECT_EQ(GetStatus(), status::WriteProtected);
  SetStatus(0);
  ASSERT_TRUE(device->GetBlock(40, 1, b));
  EXPECT_EQ(DataOf(b), image.substr(Offset(40, 1), 256));
  CloseMedium(device);
  EXPECT_EQ(ReadBytes(path), image);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Fast, ::testing::Values(0u, 3u, 41u));

// A 1571 opens as the double-sided class only when the flags ask for it; either way its
// blocks come through the routine.
TEST(FastDrives, The1571ClassFollowsTheFlags) {
  TempDir dir;
  const std::string path = dir.Path("d.d71");
  const std::string image = PatternedDisk(2 * kBlocks35);
  WriteBytes(path, image);
  DriveRig rig({RigDrive{.unit = 8, .model = sim::dos::Model::D1571, .path = path}});
  TBlockBuf b;
  auto single = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(single, nullptr) << int(GetStatus());
  EXPECT_EQ(single->DriveType, 1541);
  EXPECT_EQ(single->MaxTrack, 35);
  ASSERT_TRUE(single->GetBlock(35, 16, b));
  EXPECT_EQ(DataOf(b), image.substr(Offset(35, 16), 256));
  CloseMedium(single);
  SendDosCommand(8, "U0>M1");  // the drive in its own, double-sided mode
  auto native = OpenMedium(DriveMedium(8, mflag::Native1571 | kFast), 0);
  ASSERT_NE(native, nullptr) << int(GetStatus());
  EXPECT_EQ(native->DriveType, 1571);
  EXPECT_EQ(native->MaxTrack, 70);
  // Both sides, the second one read and written through the routine.
  const std::size_t side2 = Offset(36, 0);
  for (auto [t, s] : {std::pair{1, 0}, {35, 16}, {36, 0}, {53, 18}, {70, 16}}) {
    ASSERT_TRUE(native->GetBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s), b));
    EXPECT_EQ(b.Status, 1) << t << "/" << s;
    const std::size_t at = t <= 35 ? Offset(t, s) : side2 + Offset(t - 35, s);
    EXPECT_EQ(DataOf(b), image.substr(at, 256)) << t << "/" << s;
  }
  b.Data.fill(0x71);
  ASSERT_TRUE(native->PutBlock(60, 3, b));
  CloseMedium(native);
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(ReadBytes(path).substr(side2 + Offset(25, 3), 256), std::string(256, '\x71'));
}

// The 1581 runs its own routine: blocks of every part of the disk read as the image holds
// them, a write reaches the image, a damaged block keeps its data with its error code.
TEST(FastDrives, The1581ServesItsBlocks) {
  TempDir dir;
  const std::string path = dir.Path("d.d81");
  const std::string image = PatternedDisk(3200);
  std::string errors(3200, '\x01');
  errors[(20 * 40 + 7)] = 5;  // 21/7: a data checksum error
  WriteBytes(path, image + errors);
  DriveRig rig({RigDrive{.unit = 8, .model = sim::dos::Model::D1581, .path = path}});
  auto device = OpenMedium(DriveMedium(8, kFast), 0);
  ASSERT_NE(device, nullptr) << int(GetStatus());
  EXPECT_EQ(device->DriveType, 1581);
  const auto at = [](int t, int s) { return static_cast<std::size_t>((t - 1) * 40 + s) * 256; };
  TBlockBuf b;
  for (auto [t, s] : {std::pair{1, 0}, {40, 1}, {40, 39}, {80, 39}}) {
    ASSERT_TRUE(device->GetBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s), b));
    EXPECT_EQ(b.Status, 1) << t << "/" << s;
    EXPECT_EQ(DataOf(b), image.substr(at(t, s), 256)) << t << "/" << s;
  }
  ASSERT_TRUE(device->GetBlock(21, 7, b));
  EXPECT_EQ(b.Status, 5);
  EXPECT_EQ(DataOf(b), image.substr(at(21, 7), 256));
  b.Data.fill(0x81);
  ASSERT_TRUE(device->PutBlock(79, 12, b));
  device->EndTransfer();
  device->BeginTransfer();
  ASSERT_TRUE(device->GetBlock(79, 12, b));
  EXPECT_EQ(DataOf(b), std::string(256, '\x81'));
  CloseMedium(device);
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(ReadBytes(path).substr(at(79, 12), 256), std::string(256, '\x81'));
}

// Whole disks: every block of a cc1541 image reads identical through the routine, and the
// disk copied onto a fresh one through it (the used blocks and the directory track) equals
// it byte for byte and passes cc1541's check.
TEST(FastWholeDisk, CopiesACc1541Disk) {
  SKIP_WHEN_SANITIZED();
  if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  TempDir dir;
  const std::string theirs = dir.Path("theirs.d64");
  const std::string file = dir.Path("prog");
  WriteBytes(file, PatternedDisk(120).substr(0, 120 * 254));
  ASSERT_EQ(RunCommand("cc1541 -q -n FASTDISK -i FD -f prog -w " + file + " " + theirs).exitCode, 0);
  const std::string image = ReadBytes(theirs);
  ASSERT_EQ(image.size(), static_cast<std::size_t>(kBlocks35) * 256);

  TBlockList disk;
  {
    DriveRig reader({RigDrive{.path = theirs}});
    disk = ReadDisk(8, kFast, copymode::AllBlocks);
    ASSERT_TRUE(disk) << int(GetStatus());
  }
  std::string read;
  for (const TBlockBuf* b = disk.get(); b != nullptr; b = b->Next.get()) {
    EXPECT_EQ(b->Status, 1);
    read += DataOf(*b);
  }
  EXPECT_EQ(read, image);

  const std::string target = dir.Path("target.d64");
  WriteBytes(target, std::string(image.size(), '\0'));
  DriveRig writer({RigDrive{.path = target}});
  ASSERT_TRUE(WriteDisk(8, kFast, copymode::UsedAndDirectory, disk.get())) << int(GetStatus());
  EXPECT_EQ(ReadBytes(target), image);
  EXPECT_EQ(RunCommand("cc1541 -V " + target).exitCode, 0);
}

}  // namespace
