#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "app/keys/CKey.h"

namespace VRAX {

// A certificate together with where it was found.
template <class TKey> class TDeviceKey : public TKey {
public:
    enum : std::int32_t {
        DEVICEKEY_SOURCE_UNKNOWN = 0,
        DEVICEKEY_SOURCE_THIS_PC = 1, // the full edition's key folder on this PC
        DEVICEKEY_SOURCE_USB = 2,     // a USB memory
    };

    TDeviceKey() = default;
    TDeviceKey(const TKey& key, std::int32_t sourceType, std::wstring mountPoint = {},
               std::wstring locationLabel = {})
        : TKey(key), m_sourceType(sourceType), m_mountPoint(std::move(mountPoint)),
          m_locationLabel(std::move(locationLabel)) {}

    std::int32_t GetSourceType() const { return m_sourceType; }
    // The USB memory's mount point (it stands where a drive letter would); empty otherwise.
    const std::wstring& GetMountPoint() const { return m_mountPoint; }
    // What the front ends show for a USB memory (with a drive icon): the volume's label, else
    // the mount point's last name. Empty for this PC's certificate, which shows "このPC".
    const std::wstring& GetLocationLabel() const { return m_locationLabel; }

private:
    std::int32_t m_sourceType = DEVICEKEY_SOURCE_UNKNOWN;
    std::wstring m_mountPoint;
    std::wstring m_locationLabel;
};

using CDeviceKey = TDeviceKey<CKey>;
// Found certificates in the order they are offered.
using CDeviceKeyList = std::list<CDeviceKey>;

} // namespace VRAX
