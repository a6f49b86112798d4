// The operations that move whole disks between the drive and D64 files, and make new empty
// D64 and T64 files: each asks for what it needs (a new file's name, a confirmation), shows
// what went wrong, tells the panels what changed and returns the time of its work.
#pragma once

#include <cstdint>
#include <string>

#include "app/copy/Stopwatch.h"
#include "ui/PanelRegistry.h"

namespace disk {

// The disk in the configured drive into a new D64 file, with the read-error list and the
// question whether to keep the error bytes.
OperationTime DiskToImage();
// A new empty D64 file: its name (without extension) as the disk name, ID "00".
OperationTime CreateImageFile();
// The D64 file under the image panel's cursor onto the disk in the drive.
OperationTime ImageToDisk(ui::TPanels& panels);
// A new empty T64 archive.
OperationTime CreateTapeFile();

// The free memory a whole-disk operation needs before it starts (bytes).
enum class WholeDiskWork { ReadDisk, WriteDisk };
std::uint64_t WholeDiskMemory(WholeDiskWork work, std::uint16_t track40Mode);

}  // namespace disk
