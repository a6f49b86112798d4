#include <gtest/gtest.h>

#include "platform/HostPorts.h"

namespace {

using platform::LptTable;
using platform::ParseLptBases;

TEST(HostPorts, LptBasesFromTheSetting) {
  struct Case {
    const char* text;
    std::optional<LptTable> expected;
  };
  const Case cases[] = {
      {"", LptTable{0x378, 0, 0}},
      {"0x378,0xd010", LptTable{0x378, 0xD010, 0}},
      {"378, 278 ,3bc", LptTable{0x378, 0x278, 0x3BC}},
      {",0x278", LptTable{0, 0x278, 0}},
      {"0x378,0x278,0x3bc,0x100", std::nullopt},  // only three printer ports
      {"0x1ffff", std::nullopt},
      {"lpt1", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLptBases(c.text), c.expected) << c.text;
}

TEST(HostPorts, TableAnswersByIndex) {
  platform::HostPorts ports({0x378, 0xD010, 0});
  EXPECT_EQ(ports.LptBase(1), 0x378);
  EXPECT_EQ(ports.LptBase(2), 0xD010);
  EXPECT_EQ(ports.LptBase(3), 0);
  EXPECT_EQ(ports.LptBase(4), 0);
}

}  // namespace
