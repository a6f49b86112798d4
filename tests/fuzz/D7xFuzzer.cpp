// A D71 or D81 image, which only the simulated drive's DOS reads: power it on, read the
// directory blocks, open the first files they name and read them, then validate ("V").
// The first byte picks the layout (and error bytes); the blocks follow from the directory
// track outwards, as for D64 inputs, so short inputs reach the directory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DosSession.h"
#include "FuzzScratch.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/DiskLayout.h"
#include "sim/dos/Dos.h"

namespace {

using sim::dos::Layout;

std::vector<int> TracksFromDirectory(const sim::dos::DiskLayout& layout) {
  std::vector<int> order{layout.dirTrack};
  if (layout.layout == Layout::D71) order.push_back(53);  // the second side's BAM
  for (int d = 1; d < layout.tracks; ++d) {
    for (int t : {layout.dirTrack - d, layout.dirTrack + d}) {
      if (t >= 1 && t <= layout.tracks && !(layout.layout == Layout::D71 && t == 53)) order.push_back(t);
    }
  }
  return order;
}

void BuildImage(const std::uint8_t* data, std::size_t size, std::string& image) {
  const std::uint8_t head = size > 0 ? data[0] : 0;
  const auto& layout = sim::dos::LayoutOf((head & 1) ? Layout::D81 : Layout::D71);
  const std::size_t blocks = static_cast<std::size_t>(layout.TotalBlocks());
  const bool errorBytes = (head & 2) != 0;
  image.assign(blocks * 256 + (errorBytes ? blocks : 0), '\0');
  std::size_t pos = 1;
  auto take = [&](std::size_t at, std::size_t n) {
    const std::size_t got = pos < size ? std::min(n, size - pos) : 0;
    if (got > 0) std::copy(data + pos, data + pos + got, image.begin() + static_cast<long>(at));
    pos += n;
  };
  if (errorBytes) take(blocks * 256, blocks);
  for (int track : TracksFromDirectory(layout)) {
    take(static_cast<std::size_t>(layout.BlockIndex(track, 0)) * 256,
         static_cast<std::size_t>(layout.Sectors(track)) * 256);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  static std::string image;
  BuildImage(data, size, image);
  const bool d81 = size > 0 && (data[0] & 1) != 0;
  const std::string path = scratch.Put(d81 ? "disk.d81" : "disk.d71",
                                       reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
  auto disk = std::make_unique<sim::dos::DiskImage>();
  if (!disk->Open(path)) return 0;
  sim::dos::Dos dos(d81 ? sim::dos::Model::D1581 : sim::dos::Model::D1571, 8, std::move(disk));
  dos.PowerOn();
  if (!d81) fuzz::Command(dos, "U0>M1");
  fuzz::ReadFiles(dos, d81 ? 40 : 18, d81 ? 3 : 1, 8, 8 * 1024);
  fuzz::Command(dos, "V");
  return 0;
}
