// A drive on the wire that answers with the input's bytes: a simulated 1541 that takes every
// command as usual but, whenever it talks, sends the next reply of the input instead of what
// its DOS would say (the replies of BusReplies.h). Against it the
// program detects the drive (M-R answers), reads its error channel (DOS status lines) and lists
// its disk through the DOS block commands (block data), as the drive panel does.
//
// Every input powers a drive on and times each bit on the simulated wire, so this runs a few
// dozen inputs a second; fuzz_bus feeds the same replies without the wire, a thousand times
// faster, and this target checks that the wire routines survive them too.
#include <cstdint>
#include <memory>
#include <string>

#include "bus/Bus.h"
#include "BusReplies.h"
#include "FuzzScratch.h"
#include "platform/Machine.h"
#include "platform/Status.h"
#include "sim/SimMachine.h"
#include "sim/VirtualDrive.h"
#include "sim/dos/Dos.h"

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
  fuzz::BusReplies replies(data, size);
  m->Drive(8)->ReplaceTalk([&](std::uint8_t) -> sim::dos::TalkByte {
    const fuzz::BusReplies::Next next = replies.Take();
    using Kind = fuzz::BusReplies::Kind;
    if (next.kind == Kind::Silent || next.kind == Kind::Gone) return {};  // an empty stream
    return {true, next.value, next.kind == Kind::Last};
  });

  InstallTimerRoutines();
  fuzz::UseDriveAsThePanelDoes(0);
  SetStatus(status::Ok);
  platform::InstallMachine(nullptr);
  return 0;
}
