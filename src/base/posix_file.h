#pragma once

// What the POSIX file functions of this layer share: the system's words for the current
// errno and what a non-regular file is called.

#include <sys/stat.h>
#include <unistd.h>

#include "base/file_io.h"
#include "base/system_file.h"

namespace zepbc::base::posix {

using system::FileDescriptor;

FileError ErrnoError();

// Why a file of this type is neither read nor replaced; ok for a regular file.
Status NotRegularFile(const struct stat& info);

}  // namespace zepbc::base::posix
