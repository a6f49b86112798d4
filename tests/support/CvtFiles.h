// CVT bytes of a small GEOS file for tests: header block, info block, an optional VLIR record
// table, then the body blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Cvt.h"

inline std::string CvtFile(bool vlir, const std::string& body, const std::string& recordTable = "") {
  std::string header(254, '\0');
  header[0] = static_cast<char>(0x83);
  std::string name = "GeoPaint Doc";
  name.resize(16, '\xA0');
  header.replace(3, 16, name);
  header[19] = 19;  // the info block's old address
  header[20] = 7;
  header[21] = vlir ? 1 : 0;
  header[22] = 7;  // GEOS type
  const char date[] = {86, 4, 12, 13, 45};
  header.replace(23, 5, date, 5);
  header.replace(30, cvt::kSignature.size(), cvt::kSignature);
  std::string info(254, '\0');
  for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<char>(i ^ 0x5A);
  // The blocks the file takes on a disk: the info block, the record block, the data.
  const std::size_t blocks = 1 + std::max<std::size_t>(1, (recordTable.size() + body.size() + 253) / 254);
  header[28] = static_cast<char>(blocks & 0xFF);
  header[29] = static_cast<char>(blocks >> 8);
  return header + info + recordTable + body;
}

// One body block of `fill`, its first `valid` bytes used.
inline std::string CvtBlock(char fill, std::size_t valid = 254) {
  std::string b(254, '\0');
  std::fill_n(b.begin(), valid, fill);
  return b;
}

// Two CVT files are the same GEOS file when they differ only in the info block's old
// address and the credit text.
inline void ClearCvtAddressAndCredit(std::string& cvtBytes) {
  if (cvtBytes.size() < cvt::kCreditOffset + cvt::kCredit.size()) return;
  cvtBytes.replace(19, 2, "..");
  cvtBytes.replace(cvt::kCreditOffset, cvt::kCredit.size(), cvt::kCredit.size(), '\0');
}

// A CVT file taken apart by what it means, not by how it is padded: the directory entry
// without the addresses of the source disk, the info block, and for a VLIR file the record
// table and each record's real bytes (the table holds each record's block count and the link
// byte of its last block, bytes used + 1); for a sequential file the data. False when the
// bytes do not hold what the table announces.
struct CvtParts {
  std::string entry;
  std::string info;
  std::string table;
  std::vector<std::string> records;
  std::string data;
  bool operator==(const CvtParts&) const = default;
};

inline bool SplitCvt(const std::string& cvtBytes, CvtParts& parts) {
  constexpr std::size_t kBlock = 254;
  if (cvtBytes.size() < 2 * kBlock) return false;
  parts = {};
  parts.entry = cvtBytes.substr(0, 1) + cvtBytes.substr(3, 16) + cvtBytes.substr(21, 9);
  parts.info = cvtBytes.substr(kBlock, kBlock);
  if (cvtBytes[cvt::kStructure] == 0) {
    parts.data = cvtBytes.substr(2 * kBlock);
    return true;
  }
  if (cvtBytes.size() < 3 * kBlock) return false;
  parts.table = cvtBytes.substr(2 * kBlock, kBlock);
  std::size_t at = 3 * kBlock;
  for (std::size_t r = 0; r < 127; ++r) {
    const auto blocks = static_cast<std::uint8_t>(parts.table[2 * r]);
    const auto link = static_cast<std::uint8_t>(parts.table[2 * r + 1]);
    if (blocks == 0) continue;
    if (link < 2) return false;
    const std::size_t length = (blocks - 1u) * kBlock + (link - 1u);
    if (at + length > cvtBytes.size()) return false;
    parts.records.push_back(cvtBytes.substr(at, length));
    at += blocks * kBlock;
  }
  return true;
}
