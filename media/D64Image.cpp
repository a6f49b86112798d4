#include "media/D64Image.h"

#include "platform/Status.h"
#include "media/Geometry.h"
#include "platform/DosError.h"

namespace {

struct Variant {
  std::int64_t size;
  std::uint8_t tracks;
  bool errors;
  const char* label;
};

constexpr Variant kVariants[] = {
    {geometry::kD64Size35, 35, false, "[35      ]"},
    {geometry::kD64Size35Errors, 35, true, "[35+error]"},
    {geometry::kD64Size40, 40, false, "[40      ]"},
    {geometry::kD64Size40Errors, 40, true, "[40+error]"},
};

const Variant* FindVariant(std::int64_t size) {
  for (const Variant& v : kVariants) {
    if (v.size == size) return &v;
  }
  return nullptr;
}

// Status for a failed write or close: a write-protected disk, or anything else.
std::uint8_t WriteFailureStatus(int dosError) {
  return dosError == platform::dos::WriteProtected ? status::WriteProtected : status::WriteError;
}

}  // namespace

std::string D64VariantLabel(std::int64_t fileSize) {
  const Variant* v = FindVariant(fileSize);
  return v != nullptr ? v->label : "[unknown ]";
}

TD64Image::TD64Image(const std::string& path, std::uint16_t flags, std::uint8_t readOnly)
    : TFloppy1541(flags), ReadOnly(readOnly) {
  DriveType = 0;
  MaxTrack = 0;
  const auto mode = readOnly == 1 ? platform::OpenMode::ReadOnly : platform::OpenMode::ReadWrite;
  const int err = ImageFile.Open(path, mode);
  if (err != platform::dos::Ok) {
    const bool refused =
        err == platform::dos::AccessDenied || err == platform::dos::OpenWriteProtected;
    SetStatus(readOnly != 1 && refused ? status::WriteProtected : status::CannotOpen);
    return;
  }
  std::int64_t size = 0;
  if (ImageFile.Size(size) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    ImageFile.Close();
    return;
  }
  if (const Variant* v = FindVariant(size)) {
    MaxTrack = v->tracks;
    if (v->errors) {
      ErrorInfoOffset = static_cast<std::uint32_t>(geometry::Blocks1541(v->tracks) * 256);
    }
  }
  sizeTracks_ = MaxTrack;
  Track40Format = 0;
  DriveType = 1541;
}

TD64Image::~TD64Image() { TD64Image::Done(); }

void TD64Image::Done() {
  if (DriveType != 0) {
    const int err = ImageFile.Close();
    if (err != platform::dos::Ok) SetStatus(WriteFailureStatus(err));
  }
  TFloppy1541::Done();
}

void TD64Image::DetectTrack40() {
  TFloppy1541::DetectTrack40();
  // An extension found on a 35-track file cannot reach blocks the file does not hold.
  if (sizeTracks_ == 35) {
    Track40Format = 0;
    MaxTrack = 35;
  }
}

std::int64_t TD64Image::BlockOffset(int track, int sector) const {
  return static_cast<std::int64_t>(geometry::BlockIndex1541(track, sector)) * 256;
}

std::int64_t TD64Image::ErrorByteOffset(int track, int sector) const {
  return static_cast<std::int64_t>(ErrorInfoOffset) + geometry::BlockIndex1541(track, sector);
}

bool TD64Image::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  if (track > MaxTrack || sector < 0 || sector >= SectorsPerTrack(track)) return false;
  if (ImageFile.Seek(BlockOffset(track, sector)) != platform::dos::Ok ||
      ImageFile.Read(buffer.Data.data(), buffer.Data.size()) != platform::dos::Ok) {
    SetStatus(status::BadBlock);
    return false;
  }
  buffer.Count = 256;
  if (ErrorInfoOffset == 0) {
    buffer.Status = 1;
    return true;
  }
  if (ImageFile.Seek(ErrorByteOffset(track, sector)) != platform::dos::Ok ||
      ImageFile.Read(&buffer.Status, 1) != platform::dos::Ok) {
    SetStatus(status::BadBlock);
    return false;
  }
  return true;
}

bool TD64Image::PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  if (track > MaxTrack) return false;
  if (sector < 0 || sector >= SectorsPerTrack(track)) {
    SetStatus(status::BadBlock);
    return false;
  }
  if (ImageFile.Seek(BlockOffset(track, sector)) != platform::dos::Ok) {
    SetStatus(status::BadBlock);
    return false;
  }
  const auto count = static_cast<std::size_t>(buffer.Count < 0 ? 0
                                              : buffer.Count > 256 ? 256
                                                                   : buffer.Count);
  if (int err = ImageFile.Write(buffer.Data.data(), count); err != platform::dos::Ok) {
    SetStatus(WriteFailureStatus(err));
    return false;
  }
  if (ErrorInfoOffset == 0) return true;
  if (ImageFile.Seek(ErrorByteOffset(track, sector)) != platform::dos::Ok) {
    SetStatus(status::BadBlock);
    return false;
  }
  if (int err = ImageFile.Write(&buffer.Status, 1); err != platform::dos::Ok) {
    SetStatus(WriteFailureStatus(err));
    return false;
  }
  return true;
}
