// A D71 or D81 image, which only the simulated drive's DOS reads: power it on, list the
// directory, open every file the listing names and read it to its end, then validate ("V").
// The first byte picks the layout (and error bytes); the blocks follow from the directory
// track outwards, as for D64 inputs, so short inputs reach the directory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Everything a channel sends, up to `limit` bytes.
std::string Drain(sim::dos::Dos& dos, std::uint8_t channel, std::size_t limit) {
  std::string out;
  sim::Ticks work = 0;
  while (out.size() < limit) {
    const sim::dos::TalkByte b = dos.NextTalk(channel, work);
    if (!b.present) break;
    out += static_cast<char>(b.value);
    dos.TalkAccepted(channel);
    if (b.last) break;
  }
  return out;
}

// The quoted names of a directory listing.
std::vector<std::string> NamesOfListing(const std::string& listing) {
  std::vector<std::string> names;
  std::size_t pos = 0;
  bool header = true;
  while ((pos = listing.find('"', pos)) != std::string::npos) {
    const std::size_t end = listing.find('"', pos + 1);
    if (end == std::string::npos) break;
    if (!header) names.push_back(listing.substr(pos + 1, end - pos - 1));
    header = false;
    pos = end + 1;
  }
  return names;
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
  if (!d81) {
    for (char c : std::string("U0>M1")) dos.Receive(15, static_cast<std::uint8_t>(c), false);
    dos.EndListen(15);
  }
  dos.Open(0, "$");
  const std::string listing = Drain(dos, 0, 64 * 1024);
  dos.Close(0);
  for (const std::string& name : NamesOfListing(listing)) {
    dos.Open(2, name + ",R");
    Drain(dos, 2, 1024 * 1024);
    dos.Close(2);
    Drain(dos, 15, 256);
  }
  for (char c : std::string("V")) dos.Receive(15, static_cast<std::uint8_t>(c), false);
  dos.EndListen(15);
  Drain(dos, 15, 256);
  return 0;
}
