/*
 * Works on a Track through its marks: each mark's `at` is the bit from which the block behind a
 * sync is decoded. Locate is shared by reading and writing. It picks the wanted header in turning
 * order from bit `from` and classifies it. ReadSector then decodes the block at the next mark,
 * while WriteSector lays a fresh sync and data block at a fixed distance behind the header. Every
 * result carries `bitsUsed`, counted from `from` to the end of the work done.
 */
#include "sim/disk/Sectors.h"

#include <array>
#include <vector>

#include "sim/disk/Gcr.h"

namespace sim::disk {

namespace {

constexpr std::size_t kGapAfterHeader = 9;
constexpr std::size_t kWriteSync = 5;

// Only the checksum is tested here; the callers compare the block ID and the track themselves.
struct Header {
  std::uint8_t blockId, checksum, sector, track, id2, id1;
  bool ChecksumOk() const { return (sector ^ track ^ id2 ^ id1) == checksum; }
};

// Invalid groups in the header decode as 0 without being reported, and the fields they spoil then
// fail the callers' comparisons.
Header DecodeHeader(const Track& t, std::size_t at) {
  std::array<std::uint8_t, kHeaderGcrBytes> gcr{};
  t.ReadBytes(at, gcr.size(), gcr.data());
  std::array<std::uint8_t, 8> b{};
  DecodeGcr(gcr.data(), gcr.size(), b.data());
  return {b[0], b[1], b[2], b[3], b[4], b[5]};
}

// The bits from `from` forward to `to` round a ring of `bits`; `from` may count past one turn.
// With bits 1000, from 1900 and to 100 this gives (100 + 1000 - 900) % 1000 = 200.
std::size_t Distance(std::size_t from, std::size_t to, std::size_t bits) {
  return (to + bits - from % bits) % bits;
}

// The mark of the wanted header; marks.size() when it is not on the track.
std::size_t FindHeader(const Track& t, int track, int sector, std::size_t from) {
  const std::vector<Mark>& marks = t.Marks();
  const std::size_t n = marks.size();
  // The scan starts at the first mark at or after `from` within the turn and wraps, so the header
  // found is the next to pass the head. When no mark lies after `from`, first is n and the scan
  // starts at mark 0.
  std::size_t first = 0;
  while (first < n && marks[first].at < from % t.Bits()) ++first;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (first + k) % n;
    // Block ID $08 is recorded as 01010 01001: a header starts with $52 and the bits 01.
    if (t.ByteAt(marks[i].at) != 0x52 || (t.ByteAt(marks[i].at + 8) >> 6) != 1) continue;
    const Header h = DecodeHeader(t, marks[i].at);
    // The checksum is not tested here, so a header with a bad checksum is still found and Locate
    // reports it.
    if (h.blockId == 0x08 && h.track == track && h.sector == sector) return i;
  }
  return n;
}

int HighestSector(const Track& t, int track) {
  // Stays -1 when no header names this track.
  int highest = -1;
  for (const Mark& m : t.Marks()) {
    const Header h = DecodeHeader(t, m.at);
    if (h.blockId == 0x08 && h.track == track && h.sector > highest) highest = h.sector;
  }
  return highest;
}

// Whether the track has a stretch without sync, longer than a twelfth of a turn, where the
// header of `sector` belongs: right after the block of the sector before it.
bool NoSyncWhereHeaderBelongs(const Track& t, int track, int sector) {
  const std::vector<Mark>& marks = t.Marks();
  // For a 7692-byte track, 61536 bits, the limit is 5128 bits.
  const std::size_t limit = t.Bits() / 12;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& next = marks[(i + 1) % marks.size()];
    const std::size_t gap = Distance(marks[i].at, next.at, t.Bits());
    // A gap of 0 means this is the only mark, a whole turn without another sync. The next mark's
    // own sync bits are allowed on top of the limit.
    if (gap != 0 && gap <= limit + next.syncBits) continue;
    // The last header before the stretch names the sector the stretch follows.
    for (std::size_t back = 0; back < marks.size(); ++back) {
      const Header h = DecodeHeader(t, marks[(i + marks.size() - back) % marks.size()].at);
      if (h.blockId != 0x08 || h.track != track) continue;
      if (h.sector + 1 == sector) return true;
      // Sector 0 belongs after the highest sector, where the numbering wraps round.
      if (sector == 0 && h.sector == HighestSector(t, track)) return true;
      break;
    }
  }
  return false;
}

// Finds and checks the header; on success returns Ok with `mark` set.
Access Locate(const Track& t, int track, int sector, DiskId id, std::size_t from,
              std::size_t& mark) {
  Access a;
  if (t.Empty() || t.Marks().empty()) {
    a.code = job::NoSync;
    // Without any sync no header can be found, so two turns are charged, as for a missing header.
    a.bitsUsed = 2 * t.Bits();
    return a;
  }
  const std::vector<Mark>& marks = t.Marks();
  mark = FindHeader(t, track, sector, from);
  if (mark == marks.size()) {
    a.code = NoSyncWhereHeaderBelongs(t, track, sector) ? job::NoSync : job::HeaderNotFound;
    a.bitsUsed = 2 * t.Bits();  // the controller gives up after about two turns
    return a;
  }
  const Header h = DecodeHeader(t, marks[mark].at);
  // Charges the bits up to the header's mark plus its ten GCR bytes.
  a.bitsUsed = Distance(from, marks[mark].at, t.Bits()) + 8 * kHeaderGcrBytes;
  // The checksum is tested before the ID, so a damaged header hides an ID mismatch.
  if (!h.ChecksumOk()) {
    a.code = job::HeaderChecksum;
  } else if (h.id1 != id.id1 || h.id2 != id.id2) {
    a.code = job::IdMismatch;
  } else {
    a.code = job::Ok;
  }
  return a;
}

}  // namespace

Access ReadSector(const Track& t, int track, int sector, DiskId id, std::size_t from,
                  std::uint8_t* out) {
  std::size_t mark = 0;
  Access a = Locate(t, track, sector, id, from, mark);
  // After a header checksum or ID error the data block is still read, but the header's code stays
  // the result.
  if (a.code == job::HeaderNotFound || a.code == job::NoSync) return a;
  const std::vector<Mark>& marks = t.Marks();
  const std::uint8_t headerCode = a.code;
  const std::size_t dataMark = (mark + 1) % marks.size();
  // With only one mark on the track, the mark after the header is the header itself.
  if (dataMark == mark) {
    if (headerCode == job::Ok) a.code = job::NoDataBlock;
    return a;
  }
  std::array<std::uint8_t, kDataGcrBytes> gcr{};
  t.ReadBytes(marks[dataMark].at, gcr.size(), gcr.data());
  std::array<std::uint8_t, 260> b{};
  DecodeGcr(gcr.data(), gcr.size(), b.data());
  const std::size_t end = marks[dataMark].at + 8 * kDataGcrBytes;
  // The charge now runs to the end of the data block. Distance takes the start modulo the turn, so
  // a block that crosses the turn's end still counts right.
  a.bitsUsed = Distance(from, marks[mark].at, t.Bits()) +
               Distance(marks[mark].at, end, t.Bits());
  // `out` is written only when the block ID decodes as $07; otherwise it keeps its earlier
  // contents and `hasData` stays false.
  if (b[0] != 0x07) {
    if (headerCode == job::Ok) a.code = job::NoDataBlock;
    return a;
  }
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    out[i] = b[1 + i];
    sum = static_cast<std::uint8_t>(sum ^ b[1 + i]);
  }
  a.hasData = true;
  // The data checksum decides the code only when the header was good.
  if (headerCode == job::Ok && sum != b[257]) a.code = job::DataChecksum;
  return a;
}

Access WriteSector(Track& t, int track, int sector, DiskId id, std::size_t from,
                   const std::uint8_t* data) {
  std::size_t mark = 0;
  Access a = Locate(t, track, sector, id, from, mark);
  // Data is written only behind an intact header with the right ID; every other case returns
  // Locate's result.
  if (a.code != job::Ok) return a;
  const std::size_t header = t.Marks()[mark].at;
  // The new block goes after the header's 10 GCR bytes and 9 gap bytes, wherever the old data
  // block's mark was.
  const std::size_t at = header + 8 * (kHeaderGcrBytes + kGapAfterHeader);
  t.PutBytes(at, std::string(kWriteSync, '\xFF') + EncodeDataBlock(data));
  // Charges the bits up to the header plus 8 * (10 + 9 + 5 + 325) = 2792 bits for what follows it.
  a.bitsUsed = Distance(from, header, t.Bits()) +
               8 * (kHeaderGcrBytes + kGapAfterHeader + kWriteSync + kDataGcrBytes);
  return a;
}

bool HeaderIdOf(const Track& t, DiskId& id) {
  // `id` is left untouched when no header qualifies.
  for (const Mark& m : t.Marks()) {
    const Header h = DecodeHeader(t, m.at);
    if (h.blockId == 0x08 && h.ChecksumOk()) {
      id = {h.id1, h.id2};
      return true;
    }
  }
  return false;
}

}  // namespace sim::disk
