// A drive on the bus that answers with the input's bytes: a simulated 1541 that takes every
// command as usual but, whenever it talks, sends the next reply of the input instead of what
// its DOS would say (a length byte, then that many bytes, the last with EOI). Against it the
// program detects the drive (M-R answers), reads its error channel (DOS status lines) and lists
// its disk through the DOS block commands (block data), as the drive panel does.
#include <cstdint>
#include <memory>
#include <string>

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "cbmfs/Directory.h"
#include "FuzzScratch.h"
#include "platform/Machine.h"
#include "platform/Status.h"
#include "sim/SimMachine.h"
#include "sim/VirtualDrive.h"
#include "sim/dos/Dos.h"

namespace {

struct Replies {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  std::size_t left = 0;  // bytes of the current reply still to send

  sim::dos::TalkByte Next() {
    if (left == 0) {
      if (pos >= size) return {};  // nothing more to say: an empty stream
      left = data[pos++];
      if (left == 0) return {};
    }
    if (pos >= size) return {};
    --left;
    return {true, data[pos++], left == 0 || pos == size};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  static const std::string image = [&] {
    const std::string path = scratch.Path("drive8.d64");
    if (!sim::dos::CreateFormattedImage(path, sim::dos::Layout::D64, "FUZZ", "FZ")) std::abort();
    return path;
  }();
  auto machine = std::make_unique<sim::SimMachine>(sim::Wiring::X1541);
  std::string why;
  if (!machine->AddDrive(8, sim::dos::Model::D1541, image, why)) std::abort();
  sim::SimMachine* m = machine.get();
  platform::InstallMachine(std::move(machine));
  m->RunFor(sim::Millis(1300));  // the drive's power-on self test
  Replies replies{data, size};
  m->Drive(8)->ReplaceTalk([&](std::uint8_t) { return replies.Next(); });

  InstallTimerRoutines();
  SetStatus(status::Ok);
  if (BusInit(1, cable::X1541) != 0) {
    DetectDrive(8);
    SetStatus(status::Ok);
    std::string text;
    BusReadStatus(8, text);
    SetStatus(status::Ok);
    ReadDirectory(DriveMedium(8, 1));
  }
  SetStatus(status::Ok);
  platform::InstallMachine(nullptr);
  return 0;
}
