// The disassembler: the addressing-mode table, the line formats, branch targets, the end of
// the file, and every documented instruction assembled back by 64tass to the same bytes.
#include <gtest/gtest.h>

#include <map>

#include "ViewFixture.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "platform/HostFile.h"
#include "viewers/AsmLines.h"
#include "viewers/Opcodes.h"

namespace {

using view::TAsmLines;

TEST(Disassembler, TheModeTableHoldsTheDocumentedInstructions) {
  std::map<int, int> count;
  for (std::uint8_t mode : view::kAddressingModes) ++count[mode];
  const std::map<int, int> expected = {{1, 134}, {3, 24}, {2, 21}, {18, 16}, {19, 15}, {66, 11},
                                       {35, 9},  {6, 8},  {10, 8}, {128, 8}, {34, 2}};
  EXPECT_EQ(count, expected);
  for (std::size_t op : {0xA2u, 0xA0u, 0xC0u, 0xE0u}) EXPECT_EQ(view::kAddressingModes[op], 66) << op;
  for (std::size_t op : {0x96u, 0xB6u}) EXPECT_EQ(view::kAddressingModes[op], 34) << op;
  EXPECT_EQ(view::kAddressingModes[0xBE], 35);
}

std::vector<std::string> Disassemble(const std::string& file, bool skip = true) {
  auto data = DataListFromBytes(file);
  TAsmLines asmLines(data.get(), FileViewTexts(), 1, skip);
  return AllLines(asmLines);
}

TEST(Disassembler, LineFormats) {
  std::string code = Bytes({0x00, 0xC0, 0xA9, 0x00, 0x0A, 0x02, 0x6C, 0x34, 0x12, 0xBD, 0x00,
                            0x04, 0xB1, 0xFB, 0x96, 0x10, 0x81, 0x20, 0xEA, 0xEA, 0xD0, 0xFE,
                            0xD0, 0x02, 0x4C, 0x00, 0xC0, 0x20});
  const auto lines = Disassemble(code);
  const std::vector<std::string> expected = {
      " c000: a9 00      lda #$00",
      " c002: 0a         asl A",
      " c003: 02         ??? ",
      " c004: 6c 34 12   jmp ($1234)",
      " c007: bd 00 04   lda  $0400,x",
      " c00a: b1 fb      lda ($fb),y",
      " c00c: 96 10      stx  $10,y",
      " c00e: 81 20      sta ($20,x)",
      " c010: ea         nop ",
      " c011: ea         nop ",
      " c012: d0 fe      bne  $c012",
      " c014: d0 02      bne  $c018",
      " c016: 4c 00 c0   jmp  $c000",
      "",
  };
  ASSERT_EQ(lines.size(), expected.size());
  // The last line: a JSR cut off by the end of the file is an empty line.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

TEST(Disassembler, BranchesSixteenBytesAfterTheLoadAddress) {
  std::string file = Bytes({0x00, 0xC0}) + std::string(16, '\xEA') + Bytes({0xD0, 0xFE});
  EXPECT_EQ(Disassemble(file).back(), " c010: d0 fe      bne  $c010");
  file.back() = 0x02;
  EXPECT_EQ(Disassemble(file).back(), " c010: d0 02      bne  $c014");
}

TEST(Disassembler, WithoutSkippingTheLoadAddressIsCodeToo) {
  const auto lines = Disassemble(Bytes({0x00, 0xC0, 0x60}), false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 0000: 00         brk ");
  EXPECT_EQ(lines[1], " 0001: c0 60      cpy #$60");
}

TEST(Disassembler, EveryOpcodeAndEveryDocumentedOneAssemblesBack) {
  // Each opcode followed by the operand bytes 0x34 0x12 (operands of absolute modes above the
  // zero page, so an assembler keeps their form).
  std::string file = Bytes({0x00, 0x10});
  for (int op = 0; op < 256; ++op) {
    file += static_cast<char>(op);
    const int length = view::InstructionLength(view::kAddressingModes[static_cast<std::size_t>(op)]);
    if (length > 1) file += '\x34';
    if (length > 2) file += '\x12';
  }
  const auto lines = Disassemble(file);
  ASSERT_EQ(lines.size(), 256u);
  std::string source = "* = $1000\n";
  std::string documented;
  for (int op = 0; op < 256; ++op) {
    const std::string& line = lines[static_cast<std::size_t>(op)];
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", op);
    EXPECT_EQ(line.substr(7, 2), hex) << line;
    if (line.find("???") != std::string::npos) {
      EXPECT_EQ(line.size(), 22u) << line;  // one byte, nothing after the mnemonic
      source += " .byte $" + std::string(hex) + "\n";
      continue;
    }
    source += " " + line.substr(18) + "\n";
  }
  if (!HaveProgram("64tass")) GTEST_SKIP() << "64tass is not installed";
  TempDir dir;
  ASSERT_EQ(platform::WriteWholeFile(dir.Path("all.asm"), source), 0);
  const RunResult run = RunCommand("64tass -q -a --nostart -o " + Quote(dir.Path("all.bin")) + " " +
                                   Quote(dir.Path("all.asm")));
  ASSERT_EQ(run.exitCode, 0) << run.output << source;
  std::string assembled;
  ASSERT_EQ(platform::ReadWholeFile(dir.Path("all.bin"), assembled), 0);
  EXPECT_EQ(assembled, file.substr(2));
}

}  // namespace
