// GEOS files in CVT form as the viewer reads them: the signature (with the variants other
// tools write), the GEOS type of the file, its records, GeoWrite text and GeoPaint pages.
// Every read is bounded by the file: a record table that points past the end gives the bytes
// that are there and no more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/BlockBuf.h"
#include "viewers/Picture.h"
#include "viewers/ViewKinds.h"

namespace view {

// GEOS type codes of the detection (129 to 137).
namespace gtype {
constexpr std::uint16_t File = 129;
constexpr std::uint16_t GeoPaint = 130;
constexpr std::uint16_t GeoWrite = 131;
constexpr std::uint16_t Font = 132;
constexpr std::uint16_t PhotoScrap = 133;
constexpr std::uint16_t TextScrap = 134;
constexpr std::uint16_t PhotoAlbum = 135;
constexpr std::uint16_t TextAlbum = 136;
constexpr std::uint16_t GeoPublish = 137;
}  // namespace gtype

// True for the signature at offset 30 of a CVT file: "PRG formatted GEOS file" or "SEQ
// formatted GEOS file", followed by " V1.0", another version text or nothing.
bool HasGeosSignature(std::string_view file);
bool RecogniseGeos(const TBlockBuf* chain, TFileTypeInfo& info);

class TCvtFile {
 public:
  static constexpr std::int64_t kBlock = 254;
  static constexpr std::int64_t kInfo = 254;      // the info block's data bytes
  static constexpr std::int64_t kRecords = 508;   // the record table of a VLIR file
  static constexpr std::int64_t kFirstRecord = 762;
  static constexpr int kRecordCount = 127;

  explicit TCvtFile(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit TCvtFile(const TBlockBuf* chain);

  // Bytes of the directory-entry block and of the info block's data; 0 past the file.
  std::uint8_t Entry(std::int64_t offset) const { return At(offset); }
  std::uint8_t Info(std::int64_t offset) const { return At(kInfo + offset); }
  bool Vlir() const { return Entry(21) != 0; }
  std::uint8_t GeosType() const { return Entry(22); }
  // The class name: info bytes from 75 up to the first 0 (at most 20).
  std::string ClassName() const;
  std::uint16_t TypeCode() const;

  // A record's bytes (empty when absent); for a sequential file record 0 is the data.
  std::string Record(int index) const;
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  std::uint8_t At(std::int64_t pos) const {
    return pos >= 0 && pos < Size() ? static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(pos)]) : 0;
  }
  std::string bytes_;
};

// The name of a detected GEOS type code.
std::string GeosTypeName(std::uint16_t code);

// The text of a GeoWrite document, cut into segments as the text view and the save use them.
struct TGeoWriteSegment {
  enum End : std::uint8_t { Cut, Tab, Page, Line };
  std::string Text;  // code page 437 characters
  End Ending = Cut;
};
std::vector<TGeoWriteSegment> GeoWriteSegments(const TCvtFile& file);
// One record's text (page text after its ruler and style escapes).
void AppendGeoWriteText(std::string_view record, std::vector<TGeoWriteSegment>& out);

// The 640 x 720 page of a GeoPaint document, in black (0) and white (1).
constexpr int kPaintWidth = 640;
constexpr int kPaintHeight = 720;
TPicture DecodeGeoPaint(const TCvtFile& file);
// Unpacks one record into two card rows (1,280 bytes), never writing past them.
std::string UnpackPaintRecord(std::string_view record);

}  // namespace view
