/*
 * Identifies GEOS files stored in CVT form and pulls their contents out of the file's bytes.
 * RecogniseGeos checks the signature in the first block, then builds a TCvtFile over the whole
 * chain and maps its GEOS type and class name to a gtype code. Record slices a VLIR record out of
 * the bytes using the record table's block counts. GeoWriteSegments feeds records through
 * AppendGeoWriteText, and DecodeGeoPaint feeds them through UnpackPaintRecord and lays out the
 * card bytes as pixels. Reads past the end of the file give empty or zero data instead of failing.
 */
#include "viewers/Geos.h"

#include <algorithm>
#include <array>

#include "model/BlockList.h"

namespace view {

namespace {

constexpr std::size_t kSignatureOffset = 30;
constexpr std::string_view kSignatureTail = " formatted GEOS file";
constexpr std::int64_t kClassName = 75;
constexpr std::size_t kClassLength = 20;
// GeoWrite keeps its pages in records 0 to 60, the header and footer in 61 and 62; from 64
// on come the photo scraps of its pictures, which are no text.
constexpr int kTextRecords = 64;
constexpr std::size_t kMaxSegment = 240;
// Two card rows of 80 cards of 8 bytes each: 2 × 80 × 8 = 1280.
constexpr std::size_t kCardRowsBytes = 1280;
constexpr int kPaintRecords = 45;

struct ClassType {
  std::string_view prefix;
  std::uint16_t code;
};
// Class names match by prefix, so anything after these 11 characters does not change the result;
// the first matching entry wins.
constexpr std::array<ClassType, 7> kDocumentClasses = {{{"Write Image", gtype::GeoWrite},
                                                        {"Paint Image", gtype::GeoPaint},
                                                        {"Photo Scrap", gtype::PhotoScrap},
                                                        {"Text  Scrap", gtype::TextScrap},
                                                        {"photo album", gtype::PhotoAlbum},
                                                        {"text  album", gtype::TextAlbum},
                                                        {"Publish Doc", gtype::GeoPublish}}};

// GEOS text characters that have a code page 437 form: German letters and sharp s.
std::uint8_t GeosChar(std::uint8_t c) {
  switch (c) {
    case '{': return 132;
    case '|': return 148;
    case '}': return 129;
    case '~': return 225;
    case 145: return 142;
    case 146: return 153;
    case 147: return 154;
    default: return c;
  }
}

}  // namespace

bool HasGeosSignature(std::string_view file) {
  // The file must hold the offset, the three-letter kind and the whole tail, 30 + 3 + 20 = 53
  // bytes at least; bytes after the tail are not looked at.
  if (file.size() < kSignatureOffset + 3 + kSignatureTail.size()) return false;
  const std::string_view kind = file.substr(kSignatureOffset, 3);
  return (kind == "PRG" || kind == "SEQ") &&
         file.substr(kSignatureOffset + 3, kSignatureTail.size()) == kSignatureTail;
}

bool RecogniseGeos(const TBlockBuf* chain, TFileTypeInfo& info) {
  if (chain == nullptr) return false;
  // Only the first block's data is searched, its count clamped to 0 to 256.
  const auto count = static_cast<std::size_t>(std::clamp<int>(chain->Count, 0, 256));
  if (!HasGeosSignature(std::string_view(reinterpret_cast<const char*>(chain->Data.data()), count)))
    return false;
  // The class name lies in the info block past the first 254 bytes, so the type code is read from
  // the whole chain.
  info.Code = TCvtFile(chain).TypeCode();
  info.Name = GeosTypeName(info.Code);
  info.Mapping = cmode::Ibm;
  return true;
}

TCvtFile::TCvtFile(const TBlockBuf* chain) : bytes_(BytesFromDataList(chain)) {}

std::string TCvtFile::ClassName() const {
  std::string name;
  for (std::size_t i = 0; i < kClassLength; ++i) {
    const std::uint8_t c = Info(kClassName + static_cast<std::int64_t>(i));
    if (c == 0) break;
    name.push_back(static_cast<char>(c));
  }
  return name;
}

std::uint16_t TCvtFile::TypeCode() const {
  const std::uint8_t type = GeosType();
  // Type 8 is a font whatever its class; only types 3, 4 and 7 are checked against the document
  // classes, and any other type or unmatched class gives the generic File code.
  if (type == 8) return gtype::Font;
  if (type != 3 && type != 4 && type != 7) return gtype::File;
  const std::string name = ClassName();
  for (const ClassType& c : kDocumentClasses) {
    if (name.compare(0, c.prefix.size(), c.prefix) == 0) return c.code;
  }
  return gtype::File;
}

std::string TCvtFile::Record(int index) const {
  if (!Vlir()) return index == 0 && Size() > kRecords ? bytes_.substr(kRecords) : std::string();
  if (index < 0 || index >= kRecordCount) return {};
  std::int64_t start = kFirstRecord;
  // Records lie back to back from offset 762 in whole 254-byte blocks: with earlier block counts 3
  // and 1, record 2 starts at 762 + 254 × 4 = 1778.
  for (int r = 0; r < index; ++r) start += kBlock * Entry(kRecords + 2 * r);
  const std::uint8_t blocks = At(kRecords + 2 * index);
  if (blocks == 0 || start >= Size()) return {};
  // The pair's second byte is the last block's link byte: the bytes it uses plus one.
  const std::uint8_t link = At(kRecords + 2 * index + 1);
  // Example: 3 blocks with link byte 101 give 2 × 254 + 100 = 608 bytes; a link byte of 0 or 1
  // adds nothing. The result is cut to the bytes left after start.
  const std::int64_t length = (blocks - 1) * kBlock + std::max(0, link - 1);
  return bytes_.substr(static_cast<std::size_t>(start),
                       static_cast<std::size_t>(std::min(length, Size() - start)));
}

std::string GeosTypeName(std::uint16_t code) {
  switch (code) {
    case gtype::GeoPaint: return "GeoPaint document";
    case gtype::GeoWrite: return "GeoWrite document";
    case gtype::Font: return "Geos Font";
    case gtype::PhotoScrap: return "Geos photo scrap";
    case gtype::TextScrap: return "Geos text scrap";
    case gtype::PhotoAlbum: return "Geos photo album";
    case gtype::TextAlbum: return "Geos text album";
    case gtype::GeoPublish: return "GeoPublish document";
    default: return "Geos file";
  }
}

void AppendGeoWriteText(std::string_view record, std::vector<TGeoWriteSegment>& out) {
  TGeoWriteSegment segment;
  // Closes the segment with the given ending and starts a fresh one, so a break with no text
  // before it still yields an empty segment carrying the break.
  auto end = [&](TGeoWriteSegment::End how) {
    segment.Ending = how;
    out.push_back(std::move(segment));
    segment = {};
  };
  for (std::size_t i = 0; i < record.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(record[i]);
    // Escape skips count the bytes after the code; the loop's own increment skips the code, so a
    // picture escape consumes five bytes in all.
    switch (c) {
      case 0: i = record.size(); continue;  // the end of the page's data
      case 9: end(TGeoWriteSegment::Tab); continue;
      case 13: end(TGeoWriteSegment::Line); continue;
      case 12: end(TGeoWriteSegment::Page); continue;
      case 16: i += 4; continue;   // a picture: width, height and its record
      case 17: i += 26; continue;  // a ruler: margins, tab stops, justification
      case 23: i += 3; continue;   // a new font and style
      default: break;
    }
    if (c < 32) continue;
    segment.Text.push_back(static_cast<char>(GeosChar(c)));
    if (segment.Text.size() >= kMaxSegment) end(TGeoWriteSegment::Cut);
  }
  if (!segment.Text.empty()) end(TGeoWriteSegment::Cut);
}

std::vector<TGeoWriteSegment> GeoWriteSegments(const TCvtFile& file) {
  std::vector<TGeoWriteSegment> segments;
  // VLIR documents read records 0 to 63, header and footer included; absent records are empty and
  // add nothing.
  const int records = file.Vlir() ? kTextRecords : 1;
  for (int r = 0; r < records; ++r) AppendGeoWriteText(file.Record(r), segments);
  return segments;
}

std::string UnpackPaintRecord(std::string_view record) {
  std::string out;
  out.reserve(kCardRowsBytes);
  auto full = [&] { return out.size() >= kCardRowsBytes; };
  // Codes 1 to 64 copy that many literal bytes, 65 to 127 repeat the next 8-byte card code − 64
  // times, and 129 to 255 repeat the next byte code − 128 times (0x83 0xFF gives three 0xFF).
  // Codes 0 and 128 give nothing. Each write checks full().
  for (std::size_t i = 0; i < record.size() && !full();) {
    const auto c = static_cast<std::uint8_t>(record[i++]);
    if (c >= 1 && c <= 64) {
      for (int n = 0; n < c && i < record.size() && !full(); ++n) out.push_back(record[i++]);
    } else if (c >= 65 && c <= 127) {
      const std::string_view card = record.substr(i, 8);
      i += card.size();
      for (int n = 0; n < c - 64; ++n)
        for (char b : card)
          if (!full()) out.push_back(b);
    } else if (c >= 129) {
      if (i >= record.size()) break;
      const char b = record[i++];
      for (int n = 0; n < c - 128 && !full(); ++n) out.push_back(b);
    }
  }
  // Short or empty records are padded with zero bytes, which the inversion in DecodeGeoPaint turns
  // into white.
  out.resize(kCardRowsBytes, '\0');
  return out;
}

TPicture DecodeGeoPaint(const TCvtFile& file) {
  TPicture page(kPaintWidth, kPaintHeight);
  constexpr int kCards = kPaintWidth / 8;
  for (int r = 0; r < kPaintRecords; ++r) {
    const std::string cards = UnpackPaintRecord(file.Record(r));
    for (int half = 0; half < 2; ++half) {
      for (int line = 0; line < 8; ++line) {
        const int y = (r * 2 + half) * 8 + line;
        for (int card = 0; card < kCards; ++card) {
          // Set bits are ink (black) in GEOS; inverted they read as the palette's colours.
          const auto bits = static_cast<std::uint8_t>(
              ~cards[static_cast<std::size_t>((half * kCards + card) * 8 + line)]);
          for (int px = 0; px < 8; ++px) page.At(card * 8 + px, y) = (bits >> (7 - px)) & 1;
        }
      }
    }
  }
  return page;
}

}  // namespace view
