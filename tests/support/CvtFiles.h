// CVT bytes of a small GEOS file for tests: header block, info block, an optional VLIR record
// table, then the body blocks.
#pragma once

#include <algorithm>
#include <string>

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
  header[28] = 9;
  header.replace(30, cvt::kSignature.size(), cvt::kSignature);
  std::string info(254, '\0');
  for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<char>(i ^ 0x5A);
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
