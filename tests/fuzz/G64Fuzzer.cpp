// A G64 file (raw GCR tracks) in a simulated 1541: the file is parsed, written out again and
// parsed back (the second writing must give the same file: nothing read may be lost or
// invented), then the drive's DOS reads the directory blocks and opens and reads the first
// files they name, each block found and decoded on the recorded tracks as the drive's
// controller does it. The signature is always put in place, so every input is a G64.
#include <cstdint>
#include <memory>
#include <string>

#include "DosSession.h"
#include "FuzzScratch.h"
#include "sim/disk/G64.h"
#include "sim/disk/Surface.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/Dos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  std::string input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 8) input.resize(8, '\0');
  input.replace(0, 8, "GCR-1541");

  sim::disk::Surface side;
  std::string why;
  if (!sim::disk::ParseG64(input, side, why)) return 0;
  const std::string written = sim::disk::WriteG64(side);
  sim::disk::Surface again;
  if (!sim::disk::ParseG64(written, again, why)) __builtin_trap();
  if (sim::disk::WriteG64(again) != written) __builtin_trap();

  const std::string path = scratch.Put("disk.g64", reinterpret_cast<const std::uint8_t*>(input.data()),
                                       input.size());
  auto disk = std::make_unique<sim::dos::DiskImage>();
  if (!disk->Open(path)) __builtin_trap();  // it parsed above
  sim::dos::Dos dos(sim::dos::Model::D1541, 8, std::move(disk));
  dos.PowerOn();
  fuzz::ReadFiles(dos, 18, 1, 8, 8 * 1024);
  return 0;
}
