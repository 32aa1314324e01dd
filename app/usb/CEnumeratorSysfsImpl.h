#pragma once
#include <string>

#include "app/usb/IEnumerator.h"

namespace VRAX::USB {

// The USB devices as the kernel shows them: each block device under <sysfs>/class/block is
// traced up to the nearest USB device above it (the folder with idVendor and idProduct, so a
// hub in between is passed over), the device's identity is read from its idVendor, idProduct
// and serial attributes, and each block device gets the mount point of its device number from
// the mount table and its label from the by-label folder. Every path is a parameter so that
// tests can point them at fake trees.
class CEnumeratorSysfsImpl final : public IEnumerator {
public:
    static constexpr const char* DEFAULT_SYSFS_ROOT = "/sys";
    static constexpr const char* DEFAULT_MOUNT_INFO = "/proc/self/mountinfo";
    static constexpr const char* DEFAULT_LABEL_FOLDER = "/dev/disk/by-label";

    CEnumeratorSysfsImpl(std::string sysfsRoot = DEFAULT_SYSFS_ROOT,
                         std::string mountInfoPath = DEFAULT_MOUNT_INFO,
                         std::string labelFolder = DEFAULT_LABEL_FOLDER);

    bool Enumerate(CEnumeratorExImplDataList& devices) override;

private:
    std::string m_sysfsRoot;
    std::string m_mountInfoPath;
    std::string m_labelFolder;
};

// Orders names as people count: "sdb2" before "sdb10", "1-2" before "1-10".
bool NaturalLess(const std::string& a, const std::string& b);

} // namespace VRAX::USB
