// What the viewer does with a file a user hands it. The first byte chooses one of four jobs
// (each input does one, so that none pays for the pixels of the others):
//   0  a picture table ("kl-image.cfg"): parsed, and its first formats decode a fixed file;
//   1  a C64 picture: decoded with a format of the shipped table (the second byte picks it);
//   2  a GEOS file: its information page and its GeoWrite text;
//   3  a GeoPaint page: decoded.
// GEOS inputs get the signature put in place, so every one is taken as a GEOS file. What
// comes after decoding (terminal cells, PCX and PNG) takes a picture of fixed size whatever
// the input was, and costs many times the decoding; the viewer tests cover it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/BlockList.h"
#include "platform/HostFile.h"
#include "viewers/Geos.h"
#include "viewers/GeosLines.h"
#include "viewers/Picture.h"
#include "viewers/PictureFormats.h"

namespace {

const std::vector<view::TPictureFormat>& ShippedFormats() {
  static const std::vector<view::TPictureFormat> formats = [] {
    std::string text;
    if (platform::ReadWholeFile(KELPTON_BIN_DIR "/kl-image.cfg", text) != 0) std::abort();
    auto parsed = view::ParsePictureFormats(text);
    if (parsed.empty()) std::abort();
    return parsed;
  }();
  return formats;
}

std::string AsGeosFile(std::string bytes) {
  if (bytes.size() < 60) bytes.resize(60, '\0');
  bytes.replace(30, 28, "PRG formatted GEOS file V1.0");
  return bytes;
}

// Decoding a picture costs the same for every format, so a table of many is tried only so far.
constexpr std::size_t kTableFormatsDecoded = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] & 3) {
    case 0: {
      static const std::string file(10003, '\x5A');
      const auto formats = view::ParsePictureFormats(input);
      for (std::size_t i = 0; i < formats.size() && i < kTableFormatsDecoded; ++i) {
        view::RenderC64Picture(file, &formats[i]);
      }
      break;
    }
    case 1: {
      if (input.empty()) break;
      const auto& formats = ShippedFormats();
      const auto& format = formats[static_cast<std::uint8_t>(input[0]) % formats.size()];
      view::RenderC64Picture(std::string_view(input).substr(1), &format);
      break;
    }
    case 2: {
      const TBlockList chain = DataListFromBytes(AsGeosFile(input));
      view::TGeosLines(chain.get(), nullptr).AsText();
      view::TGeoWriteLines(chain.get()).AsText();
      break;
    }
    default:
      view::DecodeGeoPaint(view::TCvtFile(AsGeosFile(input)));
      break;
  }
  return 0;
}
