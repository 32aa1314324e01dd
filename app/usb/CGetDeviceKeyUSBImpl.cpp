/*
 * Collects keys from mounted USB memories. The enumerator's device list is walked volume by
 * volume, each volume's key file is read under a size bound, and every key that parses is appended
 * with its mount point and a display label. The device's vendor, product and serial number go to
 * the key file reader together with the content.
 */
#include "app/usb/CGetDeviceKeyUSBImpl.h"

#include "app/keys/CKeyFile.h"
#include "app/keys/CProPathManager.h"
#include "app/usb/CVolumeFile.h"
#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAX {

namespace {

// Where the certificate sits below a memory's root.
constexpr const char* KEY_FILE_BELOW_ROOT = ".Quelbox Pro/.key.data";

} // namespace

CGetDeviceKeyUSBImpl* CGetDeviceKeyUSBImpl::Create(IUSBEnumerator* enumerator) {
    return utility::CreateObject<CGetDeviceKeyUSBImpl>(enumerator);
}

// Prefers the volume's label; without one, the last component of the mount point:
// "/media/u/STICK/" loses its trailing slashes and gives "STICK", while "/" stays "/".
std::wstring CGetDeviceKeyUSBImpl::LocationLabel(const USB::CEnumeratorExImplTreeData& volume) {
    if (!volume.label.empty()) {
        return volume.label;
    }
    std::string name = volume.mountPoint;
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    const auto slash = name.rfind('/');
    if (slash != std::string::npos && slash + 1 < name.size()) {
        name = name.substr(slash + 1);
    }
    return VRAXLibV3::utility::FromUtf8(name);
}

bool CGetDeviceKeyUSBImpl::GetDeviceKey(CDeviceKeyList& list) {
    USB::CEnumeratorExImplDataList devices;
    // No enumerator or a failed device query gives false, as does a run that appends no key.
    if (m_enumerator == nullptr || !m_enumerator->GetDevices(devices)) {
        return false;
    }
    bool appended = false;
    for (const auto& device : devices) {
        // Every mounted node counts, a whole disk as well as each of its partitions.
        USB::ForEachMountedNode(device.tree, [&](const USB::CEnumeratorExImplTreeData& volume) {
            try {
                secure::STL::bytes content;
                if (!USB::CVolumeFile::Read(volume.mountPoint, KEY_FILE_BELOW_ROOT,
                                            MAX_KEY_FILE_SIZE, content)) {
                    return;
                }
                // The read above used the mount point's file-system bytes; only the stored path
                // and the key file path are widened.
                const std::wstring mountPoint = VRAXLibV3::utility::FromUtf8(volume.mountPoint);
                IO::CKeyFile file(CProPathManager::GetUSBKeyFilePath(mountPoint), device.vendorId,
                                  device.productId, device.serialNumber);
                CKey key;
                // The content is moved into the reader, so it is not used again after this call.
                if (file.ReadKey(key, std::move(content))) {
                    list.emplace_back(key, CDeviceKey::DEVICEKEY_SOURCE_USB, mountPoint,
                                      LocationLabel(volume));
                    appended = true;
                }
            } catch (...) {
                // One memory that cannot be read never hides the others.
            }
        });
    }
    return appended;
}

} // namespace VRAX
