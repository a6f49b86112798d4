// Klaus Dormann's NMOS functional test: every documented opcode and addressing mode, decimal
// mode with valid BCD, interrupts through BRK. Any failure traps the program counter in a
// `JMP *` or `Bxx *` loop; only the loop at $3469 means success.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FlatMachine.h"

namespace {

TEST(M6502Functional, DormannTestReachesItsSuccessLoop) {
  const std::string path =
      std::string(KELPTON_SHARED_DIR) + "/testdata/6502/6502_functional_test.bin";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    // A developer's checkout may lack the shared data; CI must run the test, not skip it.
    const char* ci = std::getenv("CI");
    if (ci != nullptr && *ci != '\0')
      FAIL() << "CI is set and the test program is missing: " << path;
    GTEST_SKIP() << "not present: " << path;
  }
  FlatMachine m;
  const std::size_t got = std::fread(m.ram.data(), 1, m.ram.size(), file);
  std::fclose(file);
  ASSERT_EQ(got, m.ram.size());

  m.cpu.pc = 0x0400;
  std::uint16_t last = 0;
  // The test needs about 96 million cycles; the bound only stops a runaway core.
  while (m.cpu.Cycles() < 200'000'000) {
    last = m.cpu.pc;
    m.cpu.Step();
    if (m.cpu.pc == last) break;  // every end of the test is a jump to itself
  }
  EXPECT_EQ(m.cpu.pc, 0x3469) << std::hex << "trapped at $" << m.cpu.pc << " after " << std::dec
                              << m.cpu.Cycles() << " cycles";
}

}  // namespace
