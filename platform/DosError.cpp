#include "platform/DosError.h"

#include <cerrno>

namespace platform {

int DosErrorFromErrno(int err, IoDirection direction) {
  switch (err) {
    case 0:
      return dos::Ok;
    case ENOENT:
      return dos::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
    case EBUSY:
      return dos::AccessDenied;
    case EMFILE:
    case ENFILE:
      return dos::TooManyOpenFiles;
    case EBADF:
      return dos::InvalidHandle;
    case EROFS:
      return direction == IoDirection::OpenForWrite ? dos::OpenWriteProtected
                                                    : dos::WriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::WriteFault;
    case EIO:
    default:
      return (direction == IoDirection::Read || direction == IoDirection::OpenForRead)
                 ? dos::ReadFault
                 : dos::WriteFault;
  }
}

}  // namespace platform
