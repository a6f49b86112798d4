// Formatting by the drive's DOS ("N:" on a 1581, and between "U0>M1" and "U0>M0" on a 1570
// or a double-sided 1571; the format routine is FormatRoutineTest's), and validation by the
// drive's own "V".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FormatDisk.h"
#include "cbmfs/Validate.h"
#include "DriveRig.h"
#include "media/Floppy1541.h"
#include "sim/VirtualDrive.h"
#include "support/Images.h"

namespace {

using sim::dos::Model;

struct FormatCase {
  const char* what;
  Model model;
  sim::dos::Layout layout;
  std::uint16_t flags;
  std::uint8_t status;
  const char* header;  // after the format (nullptr: unchanged)
  std::vector<std::string> commands;  // sent on the command channel
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

// The DOS commands a drive took on its command channel (15): the name of an open of channel
// 15 and data sent to it, one text per LISTEN, as the log of bytes it heard has them; the
// memory reads ("M-R") that tell the drive's model are left out.
std::vector<std::string> CommandsHeard(const sim::VirtualDrive& drive) {
  std::vector<std::string> texts;
  bool toCommandChannel = false;
  std::string text;
  for (const sim::VirtualDrive::Heard& h : drive.HeardBytes()) {
    if (!h.atn) {
      if (toCommandChannel) text += static_cast<char>(h.value);
      continue;
    }
    if (!text.empty() && text.rfind("M-R", 0) != 0) texts.push_back(text);
    text.clear();
    const std::uint8_t command = h.value & 0xF0;
    if (command == 0xF0 || command == 0x60) toCommandChannel = (h.value & 0x0F) == 15;
    else if (command != 0x20) toCommandChannel = false;  // a LISTEN comes before its channel
  }
  if (!text.empty() && text.rfind("M-R", 0) != 0) texts.push_back(text);
  return texts;
}

class FormatByDos : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatByDos, NamesTheDiskOrSaysWhyNot) {
  const FormatCase& c = GetParam();
  if (c.status == 0) {
    SKIP_WHEN_SANITIZED();  // a full format is long in virtual time
  }
  TempDir dir;
  const std::string path = dir.Path(c.layout == sim::dos::Layout::D81 ? "f.d81" : c.layout == sim::dos::Layout::D71 ? "f.d71" : "f.d64");
  ASSERT_TRUE(sim::dos::CreateFormattedImage(path, c.layout, "OLD NAME", "ON"));
  DriveRig rig({{8, c.model, path}});
  rig.machine->Drive(8)->ForgetHeard();
  FormatDisk(8, c.flags, "WORK");
  EXPECT_EQ(GetStatus(), c.status);
  EXPECT_EQ(CommandsHeard(*rig.machine->Drive(8)), c.commands);
  SetStatus(0);
  std::string line;
  BusReadStatus(8, line);
  if (c.status == 0) {
    EXPECT_EQ(line.substr(0, 2), "00") << line;
  }
  auto listing = ReadDirectory(
      DriveMedium(8, static_cast<std::uint16_t>(1 | (c.flags & mflag::Mode1571Mask))));
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->Header, c.header != nullptr ? c.header : "OLD NAME");
  EXPECT_EQ(listing->DiskId.substr(0, 2), c.header != nullptr ? "00" : "ON");  // no ID given: 00
  EXPECT_FALSE(rig.machine->Drive(8)->Dos().Mode1571());  // left in 1541 mode
}

INSTANTIATE_TEST_SUITE_P(
    Drives, FormatByDos,
    ::testing::Values(
        FormatCase{"d1581", Model::D1581, sim::dos::Layout::D81, 1, 0, "WORK", {"N:WORK,00"}},
        FormatCase{"d1571_double_sided", Model::D1571, sim::dos::Layout::D71, 0x101, 0, "WORK",
                   {"U0>M1", "N:WORK,00", "U0>M0"}},
        FormatCase{"d1570", Model::D1570, sim::dos::Layout::D64, 1, 0, "WORK", {"U0>M1", "N:WORK,00", "U0>M0"}}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(FormatDisk, NobodyAtTheUnit) {
  DriveRig rig;
  FormatDisk(9, 1, "WORK,01");
  EXPECT_EQ(GetStatus(), status::NoDrive);
}

TEST(ValidateDisk, DriveDosFreesBlocksNoFileOwns) {
  TempDir dir;
  std::string image = EmptyImageBytes(0, "V", "VV");
  BlockAt(image, 18, 0)[4 * 5 + 1] = 0x00;  // track 5: sectors 0-7 marked used, no owner
  BlockAt(image, 18, 0)[4 * 5] = 13;
  WriteBytes(dir.Path("v.d64"), image);
  DriveRig rig({{8, Model::D1541, dir.Path("v.d64")}});
  auto before = ReadDirectory(DriveMedium(8, 1));
  ASSERT_TRUE(before);
  std::vector<ValidationReport> reports;
  rig.machine->Drive(8)->ForgetHeard();
  ASSERT_TRUE(ValidateDisk(8, 1, reports));
  EXPECT_EQ(CommandsHeard(*rig.machine->Drive(8)), std::vector<std::string>{"V"});
  EXPECT_TRUE(reports.empty());
  auto after = ReadDirectory(ImageMedium(dir.Path("v.d64")));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->BlocksFree, before->BlocksFree + 8);
  // Speed 3 validates through the track reader, without the DOS's "V".
  rig.machine->Drive(8)->ForgetHeard();
  EXPECT_TRUE(ValidateDisk(8, 3, reports));
  EXPECT_EQ(GetStatus(), 0);
  const auto heard = CommandsHeard(*rig.machine->Drive(8));
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "V"), 0);
}

}  // namespace
