// Talking to the simulated drive's DOS directly, without the bus, for the targets whose
// input is a disk only that DOS reads (D71, D81, G64): send a command, take what a channel
// says, read the directory blocks, and open and read every file they name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/dos/Dos.h"

namespace fuzz {

// Everything a channel sends, up to `limit` bytes.
inline std::string Drain(sim::dos::Dos& dos, std::uint8_t channel, std::size_t limit) {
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

// Sends a command on the command channel and reads the status line it leaves.
inline std::string Command(sim::dos::Dos& dos, const std::string& command) {
  for (char c : command) dos.Receive(15, static_cast<std::uint8_t>(c), false);
  dos.EndListen(15);
  return Drain(dos, 15, 256);
}

// The names in the directory as the DOS keeps it: the chain of directory blocks from
// `track`/`sector`, read through a buffer channel ("#", then "U1" for each block), at most
// `maxBlocks` of them; a used entry's name ends at its first shifted space. (This DOS has no
// "$" listing: the program lists a drive's disk by reading these blocks itself.)
inline std::vector<std::string> DirectoryNames(sim::dos::Dos& dos, int track, int sector,
                                               int maxBlocks) {
  std::vector<std::string> names;
  dos.Open(3, "#");
  for (int n = 0; n < maxBlocks && track != 0; ++n) {
    Command(dos, "U1 3 0 " + std::to_string(track) + " " + std::to_string(sector));
    const std::string block = Drain(dos, 3, 256);
    if (block.size() != 256) break;
    for (std::size_t e = 0; e < 256; e += 32) {
      if ((static_cast<std::uint8_t>(block[e + 2]) & 7) == 0) continue;  // scratched or empty
      const std::string name = block.substr(e + 5, 16);
      names.push_back(name.substr(0, name.find('\xA0')));
    }
    track = static_cast<std::uint8_t>(block[0]);
    sector = static_cast<std::uint8_t>(block[1]);
  }
  dos.Close(3);
  return names;
}

// Opens the files the directory from `track`/`sector` names and reads each to its end: at
// most `files` of them, `fileLimit` bytes each (every block costs a search on a recorded
// track, and one input's run must stay short).
inline void ReadFiles(sim::dos::Dos& dos, int track, int sector, std::size_t files,
                      std::size_t fileLimit) {
  std::vector<std::string> names = DirectoryNames(dos, track, sector, 40);
  if (names.size() > files) names.resize(files);
  for (const std::string& name : names) {
    dos.Open(2, name + ",R");
    Drain(dos, 2, fileLimit);
    dos.Close(2);
    Drain(dos, 15, 256);
  }
}

}  // namespace fuzz
