// DOS error numbers for host failures. Every file operation of the program reports what
// went wrong as the number DOS would have given, so the layers above keep one vocabulary.
#pragma once

namespace platform {

// DOS and run-time error numbers used by the program.
namespace dos {
constexpr int Ok = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int WriteProtected = 19;   // a write on a write-protected disk
constexpr int WriteFault = 29;
constexpr int ReadFault = 30;
constexpr int DiskReadError = 100;   // read past the end of a file
constexpr int FileNotOpen = 103;
constexpr int OpenWriteProtected = 150;  // opening for writing on a write-protected disk
}  // namespace dos

enum class IoDirection { Read, Write, OpenForRead, OpenForWrite };

// Maps an errno value to the DOS number for the kind of operation that failed.
int DosErrorFromErrno(int err, IoDirection direction);

}  // namespace platform
