// A drive on the bus that answers with the input's bytes, fed to the bus driver without the
// wire (the scripted routines of bus/Bus.h): every byte the program receives is the next byte
// of the input's replies (BusReplies.h). Against it the program detects the drive (M-R
// answers), reads its error channel (DOS status lines), lists its disk through the DOS block
// commands (block data) and reads the first files listed, as the drive panel does.
//
// fuzz_busline sends the same replies over the simulated wire, at a few dozen inputs a second.
#include <cstdint>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "BusReplies.h"
#include "platform/Status.h"

namespace {

// The files read through the drive after listing; each costs a few block reads.
constexpr int kFilesRead = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BusReplies replies(data, size);
  InstallScriptedRoutines({nullptr, [&] { return fuzz::ReceiveReply(replies); }});
  fuzz::UseDriveAsThePanelDoes(kFilesRead);
  SetStatus(status::Ok);
  InstallTimerRoutines();
  return 0;
}
