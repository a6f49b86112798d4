// What the viewer does with a file a user hands it: the first byte chooses the input: a
// picture table ("kl-image.cfg") whose formats then decode a fixed picture file, or a file
// that is decoded as a picture with every format of the shipped kind, taken apart as a
// GEOS file (information page, GeoWrite text, GeoPaint page), and its PCX and PNG made.
#include <cstdint>
#include <string>

#include "model/BlockList.h"
#include "viewers/Geos.h"
#include "viewers/GeosLines.h"
#include "viewers/Picture.h"
#include "viewers/PictureCells.h"
#include "viewers/PictureFiles.h"
#include "viewers/PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    static const std::string file(10003, '\x5A');
    for (const view::TPictureFormat& f : view::ParsePictureFormats(input))
      view::RenderC64Picture(file, &f);
    return 0;
  }
  // The signature is put in place, so every input is taken as a GEOS file too.
  std::string geos = input;
  if (geos.size() < 60) geos.resize(60, '\0');
  geos.replace(30, 28, "PRG formatted GEOS file V1.0");
  const TBlockList chain = DataListFromBytes(geos);
  view::TGeosLines(chain.get(), nullptr).AsText();
  view::TGeoWriteLines(chain.get()).AsText();
  const view::TPicture page = view::DecodeGeoPaint(view::TCvtFile(geos));
  view::PictureCells(page, {80, 25}, false, 3);
  static const auto formats = view::ParsePictureFormats(
      "\"m\" 24576 10003 0 8000 9000 10000\n\"h\" 8192 9009 0 8000 - -\n");
  for (const view::TPictureFormat& f : formats) {
    const view::TPicture picture = view::RenderC64Picture(input, &f);
    view::EncodePcx(picture, 4);
    view::EncodePng(picture, 4);
  }
  return 0;
}
