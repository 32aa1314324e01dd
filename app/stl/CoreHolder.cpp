#include "app/stl/CoreHolder.h"

#include <atomic>

#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::STL {

namespace {
std::atomic<VRAX::ICore*> g_core{nullptr};
} // namespace

VRAX::ICore* GetCore() {
    return g_core.load();
}

void SetCore(VRAX::ICore* core) {
    g_core.store(core);
}

VRAX::ICore& RequireCore() {
    VRAX::ICore* core = g_core.load();
    if (core == nullptr) {
        throw VRAXV3_E_FAIL;
    }
    return *core;
}

void Check(std::uint32_t status) {
    if (status != VRAXV3_OK) {
        throw static_cast<_VRAXV3_ERROR>(status);
    }
}

bool Answer(std::uint32_t status) {
    if (status == VRAXV3_FALSE) {
        return false;
    }
    Check(status);
    return true;
}

} // namespace VRAXLibV3::STL
