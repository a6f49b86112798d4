// kelptool g64 and d64: a disk goes to GCR tracks and back without a byte changing, error
// bytes survive as damage, and a damaged G64 is refused without an output file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

TEST(KelptoolG64, DiskGoesToGcrAndBack) {
  TempDir dir;
  std::string image = EmptyImageBytes(0, "ROUND TRIP", "RT");
  for (std::size_t i = 0; i < 256; ++i) BlockAt(image, 3, 7)[i] = static_cast<std::uint8_t>(i);
  std::string errors(683, '\x01');
  errors[100] = 5;  // a data checksum error on 5/15
  const std::pair<const char*, std::string> cases[] = {{"plain", image}, {"errors", image + errors}};
  for (const auto& [name, bytes] : cases) {
    const std::string d64 = dir.Path(std::string(name) + ".d64");
    const std::string g64 = dir.Path(std::string(name) + ".g64");
    const std::string back = dir.Path(std::string(name) + "-back.d64");
    WriteBytes(d64, bytes);
    RunResult r = RunCommand(Kelptool() + " g64 " + Quote(d64) + " " + Quote(g64));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = RunCommand(Kelptool() + " d64 " + Quote(g64) + " " + Quote(back));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadBytes(back), bytes) << name;
  }
}

TEST(KelptoolG64, DamagedG64IsRefused) {
  TempDir dir;
  const std::string d64 = dir.Path("a.d64"), g64 = dir.Path("a.g64"), out = dir.Path("out.d64");
  WriteBytes(d64, EmptyImageBytes());
  ASSERT_EQ(RunCommand(Kelptool() + " g64 " + Quote(d64) + " " + Quote(g64)).exitCode, 0);
  WriteBytes(g64, ReadBytes(g64).substr(0, 20000));
  const RunResult r = RunCommand(Kelptool() + " d64 " + Quote(g64) + " " + Quote(out));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("cut short"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
