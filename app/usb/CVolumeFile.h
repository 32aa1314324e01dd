#pragma once
#include <cstddef>
#include <string>

#include "app/crypto/SecureAllocator.h"

namespace VRAX::USB {

// Reads one small file from a mounted volume without ever writing to it (no access-time
// update where the system allows) and without leaving the volume: symbolic links are followed
// only while they stay beneath the mount point and on the same file system; where the kernel
// cannot confine them, no link is followed at all. Only a regular file of at most maxSize
// bytes is read.
class CVolumeFile {
public:
    // relativePath is below mountPoint ("a/b"); false on any failure.
    static bool Read(const std::string& mountPoint, const std::string& relativePath,
                     std::size_t maxSize, secure::STL::bytes& content);
};

} // namespace VRAX::USB
