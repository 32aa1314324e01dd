#pragma once
#include <cstddef>
#include <string>

#include "app/keys/IGetDeviceKey.h"
#include "app/utility/ObjectModel.h"

namespace VRAX::Cli {

// A certificate made from a PKCS #8 DER private key file (--private-key): no PIN, named after
// the file. Offered ahead of this PC's certificate.
class CGetDeviceKeyPrivateKeyFileImpl final
    : public IGetDeviceKey,
      public utility::CObjectImpl<CGetDeviceKeyPrivateKeyFileImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CGetDeviceKeyPrivateKeyFileImpl)

    // Null when the file cannot be read or is empty.
    // The most a key file may hold (a DER private key is a few KiB).
    static constexpr std::size_t kSizeLimit = 1024 * 1024;

    // The key in the file; null when it cannot be read, is empty or larger than the limit.
    static CGetDeviceKeyPrivateKeyFileImpl* Create(const std::string& path);

    bool GetDeviceKey(CDeviceKeyList& list) override;

    explicit CGetDeviceKeyPrivateKeyFileImpl(CDeviceKey key) : m_key(std::move(key)) {}

private:
    CDeviceKey m_key;
};

} // namespace VRAX::Cli
