#pragma once
#include "app/keys/IGetDeviceKey.h"
#include "app/usb/IUSBEnumerator.h"

namespace VRAX {

// The certificates of the attached USB memories: for each device of the watcher's list, each
// mounted volume (in tree order) is asked for "<mount point>/.Quelbox Pro/.key.data", decrypted
// with the key of that device's identity. Unreadable, foreign or damaged files are skipped.
class CGetDeviceKeyUSBImpl final : public IGetDeviceKey,
                                   public utility::CObjectImpl<CGetDeviceKeyUSBImpl> {
public:
    // A certificate file is a few kilobytes; anything larger is not one and is not read.
    static constexpr std::size_t MAX_KEY_FILE_SIZE = 1u << 20;

    // enumerator must outlive the object.
    static CGetDeviceKeyUSBImpl* Create(IUSBEnumerator* enumerator);

    VRAX_IMPLEMENT_REFCOUNT(CGetDeviceKeyUSBImpl)
    bool GetDeviceKey(CDeviceKeyList& list) override;

    explicit CGetDeviceKeyUSBImpl(IUSBEnumerator* enumerator) : m_enumerator(enumerator) {}

    // The text the front ends show for a volume: its label, else its mount point's last name.
    static std::wstring LocationLabel(const USB::CEnumeratorExImplTreeData& volume);

private:
    IUSBEnumerator* m_enumerator;
};

} // namespace VRAX
