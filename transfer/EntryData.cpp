#include "transfer/EntryData.h"

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "formats/PcFiles.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "model/Names.h"

namespace {

TBlockList CopyList(const TBlockBuf* first) {
  BlockListBuilder copy;
  for (; first != nullptr; first = first->Next.get()) {
    TBlockBuf& node = copy.Append();
    node.Count = first->Count;
    node.Status = first->Status;
    node.Data = first->Data;
  }
  return copy.Take();
}

}  // namespace

std::unique_ptr<TDirectory> ReadMediumDirectory(const MediumRef& medium) {
  switch (medium.kind) {
    case MediumKind::Drive:
    case MediumKind::Image:
      return ReadDirectory(medium);
    case MediumKind::Tape: {
      auto dir = ReadT64Directory(medium.path);
      if (!dir && GetStatus() == status::Ok) SetStatus(status::CannotOpen);
      return dir;
    }
    case MediumKind::PcFolder:
    case MediumKind::PcContainers:
      return ReadPCDirectory(medium.path);
    case MediumKind::Memory: {
      auto dir = std::make_unique<TDirectory>(sortmode::DrivesDirsByName);
      for (TMemFile* f = MemoryFiles().get(); f != nullptr; f = f->Next.get()) {
        dir->Entries.Insert(f->Entry->Copy());
      }
      return dir;
    }
    default:
      SetStatus(status::CannotOpenMedium);
      return nullptr;
  }
}

TBlockList ReadEntryData(const MediumRef& medium, TDirEntry& entry) {
  switch (medium.kind) {
    case MediumKind::Drive:
    case MediumKind::Image:
      return ReadFile(entry, medium);
    case MediumKind::Tape:
      return ReadT64File(entry, medium.path);
    case MediumKind::PcFolder:
    case MediumKind::PcContainers:
      return ReadPCFile(medium.path, entry);
    case MediumKind::Memory: {
      if (TMemFile* f = FindMemFile(entry)) return CopyList(f->Data.get());
      SetStatus(status::CannotOpen);
      return nullptr;
    }
    default:
      SetStatus(status::CannotOpenMedium);
      return nullptr;
  }
}

bool WriteEntryData(const MediumRef& medium, const TDirEntry& entry, TBlockList data,
                    int remaining) {
  switch (medium.kind) {
    case MediumKind::Drive:
    case MediumKind::Image:
      WriteFile(data.get(), entry, medium);
      return GetStatus() == status::Ok;
    case MediumKind::Tape:
      return AddToT64(remaining, data.get(), entry, medium.path);
    case MediumKind::PcFolder:
      return WritePlainFile(medium.path, entry, data.get());
    case MediumKind::PcContainers:
      return WriteContainer(medium.path, entry, data.get());
    case MediumKind::Memory: {
      auto file = std::make_unique<TMemFile>(entry, std::move(data));
      file->Next = std::move(MemoryFiles());
      MemoryFiles() = std::move(file);
      return true;
    }
    default:
      SetStatus(status::CannotOpenMedium);
      return false;
  }
}

bool CopyTypeAllowed(MediumKind source, MediumKind target, std::uint16_t fileType) {
  if (source == MediumKind::Memory) return true;
  switch (fileType) {
    case ftype::PcFile:
    case ftype::Prg:
    case ftype::Seq:
    case ftype::Usr:
    case ftype::Del:
    case ftype::Frozen:
      return true;
    case ftype::Rel:
      return target == MediumKind::PcFolder || target == MediumKind::PcContainers ||
             target == MediumKind::Memory;
    default:
      return false;
  }
}

std::unique_ptr<TDirEntry> WrittenEntry(MediumKind source, const TDirEntry& entry,
                                        const TBlockBuf* data, MediumKind target) {
  const bool fromPc = source == MediumKind::PcFolder || source == MediumKind::PcContainers;
  auto written = fromPc ? CvtEntry(entry, data, true) : entry.Copy();
  const bool ontoC64 =
      target == MediumKind::Drive || target == MediumKind::Image || target == MediumKind::Tape;
  if (ontoC64 && written->FileType == ftype::PcFile) written->Name = UpperName(written->Name);
  return written;
}

bool CopyEntry(const MediumRef& source, TDirEntry& entry, const MediumRef& target, int remaining) {
  SetStatus(status::Ok);
  if (target.kind == MediumKind::Memory) {
    for (TMemFile* f = MemoryFiles().get(); f != nullptr; f = f->Next.get()) {
      if (f->Entry->Name == entry.Name) {
        SetStatus(status::FileExists);
        return false;
      }
    }
  }
  TBlockList data = ReadEntryData(source, entry);
  if (GetStatus() != status::Ok) return false;
  if (entry.FileType == ftype::Del || !data) return true;  // DEL files are read, never written
  const auto written = WrittenEntry(source.kind, entry, data.get(), target.kind);
  return WriteEntryData(target, *written, std::move(data), remaining);
}
