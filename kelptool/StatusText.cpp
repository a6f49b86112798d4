#include "kelptool/StatusText.h"

#include "platform/Status.h"

std::string StatusText(std::uint8_t code) {
  switch (code) {
    case status::Ok: return "ok";
    case status::EndOfData: return "end of data";
    case status::T64Position: return "a position in the tape archive cannot be reached";
    case status::NoDrive: return "no drive answers at this unit number";
    case status::NoFastTransfer: return "fast transfer is not possible";
    case status::WriteProtected: return "the disk or image is write-protected";
    case status::T64ReadOnly: return "the tape archive is read-only";
    case status::WriteError: return "write error";
    case status::DosDirectoryError: return "the drive's directory cannot be read";
    case status::FileExists: return "a file of that name already exists";
    case status::CannotOpen: return "the file cannot be opened or read";
    case status::Aborted: return "broken off";
    case status::BadBlock: return "a block cannot be read or lies outside the disk";
    case status::CannotOpenMedium: return "the medium cannot be opened";
    case status::CatalogueMemory: return "not enough memory";
    case status::DeleteDenied: return "access denied";
    case status::DeleteFailed: return "cannot delete or rename";
    case status::DeleteParent: return "\"..\" cannot be deleted";
    case 0x11: return "secondary address above 127";
    case 0x21: return "the drive did not take the bus to talk";
    case 0x31: return "no device answers on the bus";
    case 0x32: case 0x33: return "the device did not acknowledge the end of data";
    case 0x34: return "the device is not ready for data";
    case 0x35: case 0x36: return "the device did not accept a byte";
    case 0x41: case 0x42: case 0x43: case 0x44: return "the device stopped sending";
    case 0x51: case 0x52: case 0x53: case 0x54: return "logical file error";
    default: return "error " + std::to_string(code);
  }
}
