// The 26-byte header of a P00-family container: "C64File", 0, the C64 name padded with 0
// bytes to 16, 0, the REL record length. The C64 file's bytes follow it.
#pragma once

#include <cstdint>
#include <string>

namespace p00 {

constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kNameAt = 8;
constexpr std::size_t kNameSize = 16;
constexpr std::size_t kRecordLengthAt = 25;

std::string BuildHeader(const std::string& c64Name, std::uint8_t recordLength);
// The first 7 bytes are "C64File" (only those are compared).
bool IsContainer(const std::string& header);
// The stored C64 name: from offset 8 up to the first 0 byte, at most 16 bytes, without
// trailing 0xA0 fill (cbmconvert pads with 0xA0).
std::string StoredName(const std::string& header);
// The name field as written: `c64Name` cut to 16 bytes and padded with 0 bytes.
std::string NameField(const std::string& c64Name);

// True for a host file name that may be a container: its extension starts with P, S, U, R
// or F (either case) and the name ends with two digits.
bool MayBeContainer(const std::string& fileName);

}  // namespace p00
