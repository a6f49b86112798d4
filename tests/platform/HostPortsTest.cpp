#include <gtest/gtest.h>

#include <vector>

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

// The host is asked once for each port the driver uses, a card's above 0x3FF included; the
// keyboard controller and the serial chips are refused without asking and never reached.
// The host here grants everything, but the process holds no real port rights: an access
// that slipped through would end the test with a fault.
TEST(HostPorts, KeyboardControllerAndSerialChipsAreNeverTouched) {
  std::vector<std::uint16_t> asked;
  platform::HostPorts ports({0x378, 0xD010, 0}, [&](std::uint16_t port) {
    asked.push_back(port);
    return true;
  });
  const std::uint16_t used[] = {0x378, 0x37A, 0x61, 0x42, 0xD012, 0x378};
  for (std::uint16_t port : used) {
    EXPECT_TRUE(ports.Granted(port)) << std::hex << port;
  }
  EXPECT_EQ(asked, (std::vector<std::uint16_t>{0x378, 0x37A, 0x61, 0x42, 0xD012}));
  asked.clear();
  const std::uint16_t hostOwned[] = {0x60, 0x64, 0x3F8, 0x3F9, 0x3FF, 0x2F9, 0x3E9, 0x2E9};
  for (std::uint16_t port : hostOwned) {
    EXPECT_FALSE(ports.Granted(port)) << std::hex << port;
    EXPECT_EQ(ports.inb(port), 0xFF) << std::hex << port;
    ports.outb(port, 0xFE);  // 0xFE at 0x64 would reset the machine
  }
  EXPECT_TRUE(asked.empty());
}

}  // namespace
