// Any bytes given to the C interface from memory: opened, asked for its keys and information,
// unlocked with the sample's password, walked and every file read. Whatever the bytes say, each
// call must end in a status; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "capi/tivorn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tivorn_container* h = tivorn_new();
    if (h == nullptr || tivorn_open_memory(h, data, size) != TIVORN_OK) {
        tivorn_free(h);
        return 0;
    }
    std::uint32_t kinds[8];
    std::size_t count = 0;
    tivorn_accepted_keys(h, kinds, 8, &count);
    const char* text = nullptr;
    tivorn_info_text(h, &text);
    tivorn_set_password(h, "tivorn", 6);
    if (tivorn_unlock(h) == TIVORN_OK) {
        const tivorn_entry* e = nullptr;
        // Bounded: a run reads at most 16 MiB however large the items claim to be.
        std::uint64_t budget = 16u << 20;
        while (tivorn_next(h, &e) == TIVORN_OK && budget != 0) {
            char buffer[65536];
            std::int64_t n = 0;
            while (budget != 0 && (n = tivorn_read(h, buffer, sizeof buffer)) > 0) {
                budget -=
                    static_cast<std::uint64_t>(n) < budget ? static_cast<std::uint64_t>(n) : budget;
            }
            if (n < 0) {
                break;
            }
        }
    }
    tivorn_free(h);
    return 0;
}
