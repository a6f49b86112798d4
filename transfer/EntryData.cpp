#include "transfer/EntryData.h"

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "formats/PcFiles.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"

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
    case mkind::Drive:
      return ReadDirectory(medium.unit, medium.flags, "");
    case mkind::Image:
      return ReadDirectory(0, 0, medium.path);
    case mkind::Archive: {
      auto dir = ReadT64Directory(medium.path);
      if (!dir && GetStatus() == status::Ok) SetStatus(status::CannotOpen);
      return dir;
    }
    case mkind::PcFolder:
    case mkind::PcContainers:
      return ReadPCDirectory(medium.path);
    case mkind::Memory: {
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
    case mkind::Drive:
      return ReadFile(entry, medium.unit, medium.flags, "");
    case mkind::Image:
      return ReadFile(entry, 0, 0, medium.path);
    case mkind::Archive:
      return ReadT64File(entry, medium.path);
    case mkind::PcFolder:
    case mkind::PcContainers:
      return ReadPCFile(medium.path, entry);
    case mkind::Memory: {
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
    case mkind::Drive:
      WriteFile(data.get(), entry, medium.unit, medium.flags, "");
      return GetStatus() == status::Ok;
    case mkind::Image:
      WriteFile(data.get(), entry, 0, 0, medium.path);
      return GetStatus() == status::Ok;
    case mkind::Archive:
      return AddToT64(remaining, data.get(), entry, medium.path);
    case mkind::PcFolder:
      return WritePlainFile(medium.path, entry, data.get());
    case mkind::PcContainers:
      return WriteContainer(medium.path, entry, data.get());
    case mkind::Memory: {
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

bool CopyTypeAllowed(int source, int target, std::uint16_t fileType) {
  if (source == mkind::Memory) return true;
  switch (fileType) {
    case ftype::PcFile:
    case ftype::Prg:
    case ftype::Seq:
    case ftype::Usr:
    case ftype::Del:
    case ftype::Frozen:
      return true;
    case ftype::Rel:
      return target == mkind::PcFolder || target == mkind::PcContainers || target == mkind::Memory;
    default:
      return false;
  }
}

bool CopyEntry(const MediumRef& source, TDirEntry& entry, const MediumRef& target, int remaining) {
  SetStatus(status::Ok);
  if (target.kind == mkind::Memory) {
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
  // A GEOS file kept on the PC in CVT form travels under the entry stored inside it.
  const bool fromPc = source.kind == mkind::PcFolder || source.kind == mkind::PcContainers;
  const auto written = fromPc ? CvtEntry(entry, data.get(), true) : entry.Copy();
  return WriteEntryData(target, *written, std::move(data), remaining);
}
