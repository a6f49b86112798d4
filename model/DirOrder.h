// Rearranging a listing of a disk or tape directory before it is written back in its new
// order (the directory editor, kelptool sort): separator entries, moving, and the exchange
// sort whose order among equal keys the editor promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/DirEntry.h"

// DirIndex of an entry that comes from no slot of the medium (a new separator).
constexpr std::uint16_t kNoSlot = 0xFFFF;

// A separator: sixteen minus signs, DEL, 0 blocks, pointing at the directory track.
std::unique_ptr<TDirEntry> MakeSeparator(std::uint8_t dirTrack);
bool IsSeparatorName(const std::string& name);

enum class DirSortKey : std::uint8_t { Name, Blocks, Mark, Type };

// Sorts the first `count` entries: for each position i and each later position j the two
// change places when j's key comes strictly first (strictly after, when descending).
void ExchangeSort(TDirCollection& entries, std::size_t count, DirSortKey key, bool descending);

// Sorts the whole list by name, size or type; by marking order (Mark) the marked entries
// are first gathered at the front and sorted there, the others keep their order behind.
void SortDirectory(TDirCollection& entries, DirSortKey key, bool descending);

// Moves the entry at `from` to `to`; false when either is outside the list.
bool MoveEntry(TDirCollection& entries, std::size_t from, std::size_t to);
