# Turns what 64tass made of a 6502 source (the raw bytes and the label list) into a C++
# header: the bytes as a constexpr table, every label as a constant. Run with -P and
# BIN, LABELS, OUT and NAME set.
file(READ ${BIN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(STRINGS ${LABELS} lines)
set(labels "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*\\$([0-9a-fA-F]+)$")
    string(APPEND labels "inline constexpr std::uint16_t at_${CMAKE_MATCH_1} = 0x${CMAKE_MATCH_2};\n")
  endif()
endforeach()
file(WRITE ${OUT}.tmp "// Made by the build from a 6502 source with 64tass; do not edit.\n#pragma once\n\n#include <cstdint>\n\nnamespace asm6502::${NAME} {\n\ninline constexpr std::uint8_t kBytes[] = {\n    ${bytes}\n};\n\n${labels}\n}  // namespace asm6502::${NAME}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
