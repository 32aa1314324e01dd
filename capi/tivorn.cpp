// The C interface's boundary: every entry point checks its handle, calls the handle's one
// operation and turns whatever it throws into a status kept on the handle. Nothing is thrown
// across it.
#include "capi/tivorn.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <new>

#include "capi/CContainerHandle.h"
#include "capi/CStatusText.h"
#include "library/core/CLibrary.h"
#include "library/interface/ExceptionStatus.h"

using VRAX::Capi::CContainerHandle;
using VRAX::Capi::CStatusText;
using VRAX::Capi::CUsageError;
using VRAX::Capi::CWalkEntry;

// The opaque types of the header.
struct tivorn_container {
    // Holds the handle's state, including the failure of the last call that the error getters
    // read.
    CContainerHandle handle;
};

namespace {

// The library's factories, filled once per process.
bool LibraryReady() {
    // call_once runs InitializeLibrary once even when several threads create handles at the same
    // time. A false result is kept, so every later tivorn_new returns NULL without trying again.
    // If the initializer throws, call_once leaves the flag unset and the next call tries again.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = VRAXLibV3::InitializeLibrary(); });
    return ready;
}

// Must be called only inside a catch block, because the bare throw rethrows the active exception
// so that each kind can be mapped. Unknown kinds go through the engine's own conversion, and if
// that conversion throws too, a generic failure is returned.
CStatusText CurrentFailure() {
    try {
        throw;
    } catch (const CUsageError& usage) {
        return CStatusText::Usage(usage.status, usage.what);
    } catch (const CStatusText& text) {
        return text;
    } catch (const VRAXLibV3::Exception::CExceptionStatus& status) {
        return CStatusText::FromEngine(status);
    } catch (const std::bad_alloc&) {
        return CStatusText::Usage(TIVORN_E_FAILED, "out of memory");
    } catch (...) {
        try {
            return CStatusText::FromEngine(VRAXLibV3::Exception::ConvertCurrentException());
        } catch (...) {
            return CStatusText::Usage(TIVORN_E_FAILED, "failure");
        }
    }
}

// Runs the operation on the handle and keeps its outcome; the status.
template <class F> int Call(tivorn_container* h, F&& operation) {
    // Without a handle there is nowhere to keep a message, so only the status is returned.
    if (h == nullptr) {
        return TIVORN_E_INVALID_ARG;
    }
    CStatusText& error = h->handle.error;
    try {
        // Cleared first, so a success leaves status 0 and message "" as the getters promise.
        error = CStatusText();
        operation(h->handle);
        return TIVORN_OK;
    } catch (...) {
        try {
            error = CurrentFailure();
        } catch (...) {
            // If building the failure throws as well, only the status is forced, so the call still
            // returns a negative value.
            error.status = TIVORN_E_FAILED;
        }
        return error.status;
    }
}

// A null found means the walk is over: entry receives null and the result is TIVORN_END.
int Walked(const CWalkEntry* found, const tivorn_entry** entry) {
    if (entry != nullptr) {
        *entry = found;
    }
    return found != nullptr ? TIVORN_OK : TIVORN_END;
}

std::int64_t UnixTime(std::uint64_t fileTime) {
    // Windows file times count 100 ns from 1601; 0 means unknown.
    constexpr std::uint64_t kPerSecond = 10000000;
    constexpr std::int64_t kTo1970 = 11644473600;
    // 116444736010000000 ticks are 11644473601 seconds since 1601; minus 11644473600 this gives 1,
    // one second after 1970. Times before 1970 come out negative.
    return fileTime == 0 ? 0 : static_cast<std::int64_t>(fileTime / kPerSecond) - kTo1970;
}

} // namespace

extern "C" {

// Returns the version string compiled into the library, which a caller can compare with the
// TIVORN_VERSION_STRING it was built against.
const char* tivorn_version(void) {
    return TIVORN_VERSION_STRING;
}

// Every failure, a failed library start included, is reported as NULL, since there is no handle
// yet to keep it on.
tivorn_container* tivorn_new(void) {
    try {
        if (!LibraryReady()) {
            return nullptr;
        }
        return new tivorn_container();
    } catch (...) {
        return nullptr;
    }
}

void tivorn_free(tivorn_container* h) {
    try {
        delete h;
    } catch (...) {
        // Closing never fails in a way the caller could act on.
    }
}

int tivorn_error_status(const tivorn_container* h) {
    // These getters read the handle without going through Call, so they do not clear the failure
    // they report.
    return h != nullptr ? h->handle.error.status : TIVORN_E_INVALID_ARG;
}

const char* tivorn_error_message(const tivorn_container* h) {
    return h != nullptr ? h->handle.error.message.c_str() : "";
}

int tivorn_error_errno(const tivorn_container* h) {
    return h != nullptr ? h->handle.error.systemCode : 0;
}

int tivorn_open_path(tivorn_container* h, const char* path) {
    return Call(h, [&](CContainerHandle& c) {
        if (path == nullptr) {
            throw CUsageError{TIVORN_E_INVALID_ARG, "null path"};
        }
        c.OpenPath(path);
    });
}

int tivorn_open_fd(tivorn_container* h, int fd) {
    return Call(h, [&](CContainerHandle& c) { c.OpenFd(fd); });
}

int tivorn_open_memory(tivorn_container* h, const void* data, size_t size) {
    return Call(h, [&](CContainerHandle& c) { c.OpenMemory(data, size); });
}

int tivorn_accepted_keys(tivorn_container* h, uint32_t* kinds, size_t capacity, size_t* count) {
    return Call(h, [&](CContainerHandle& c) {
        // A null array is allowed only with capacity 0, which lets a caller ask for the count
        // first and size the array afterwards.
        if (kinds == nullptr && capacity != 0) {
            throw CUsageError{TIVORN_E_INVALID_ARG, "null kinds"};
        }
        const auto all = c.AcceptedKeys();
        for (size_t i = 0; i < all.size() && i < capacity; ++i) {
            kinds[i] = all[i];
        }
        // count receives the full number even when fewer kinds fitted into the array.
        if (count != nullptr) {
            *count = all.size();
        }
    });
}

int tivorn_info_text(tivorn_container* h, const char** text) {
    return Call(h, [&](CContainerHandle& c) {
        if (text == nullptr) {
            throw CUsageError{TIVORN_E_INVALID_ARG, "null text"};
        }
        *text = c.InfoText().c_str();
    });
}

int tivorn_set_password(tivorn_container* h, const char* utf8, size_t size) {
    // The arguments pass straight to the handle, and whatever it throws becomes the status through
    // Call.
    return Call(h, [&](CContainerHandle& c) { c.SetPassword(utf8, size); });
}

int tivorn_set_key_file(tivorn_container* h, const char* path) {
    return Call(h, [&](CContainerHandle& c) {
        if (path == nullptr) {
            throw CUsageError{TIVORN_E_INVALID_ARG, "null path"};
        }
        c.SetKeyFile(path);
    });
}

int tivorn_set_key_file_bytes(tivorn_container* h, const void* data, size_t size) {
    return Call(h, [&](CContainerHandle& c) { c.SetKeyFileBytes(data, size); });
}

int tivorn_set_private_key(tivorn_container* h, const void* der, size_t size) {
    return Call(h, [&](CContainerHandle& c) { c.SetPrivateKey(der, size); });
}

int tivorn_unlock(tivorn_container* h) {
    return Call(h, [&](CContainerHandle& c) { c.Unlock(); });
}

int tivorn_add_pattern(tivorn_container* h, int kind, const char* glob) {
    return Call(h, [&](CContainerHandle& c) { c.AddPattern(kind, glob); });
}

int tivorn_clear_patterns(tivorn_container* h) {
    return Call(h, [&](CContainerHandle& c) { c.ClearPatterns(); });
}

int tivorn_next(tivorn_container* h, const tivorn_entry** entry) {
    const CWalkEntry* found = nullptr;
    // At the end of the walk the handle yields null; a failure status takes precedence over the
    // entry.
    const int status = Call(h, [&](CContainerHandle& c) { found = c.Next(); });
    return status != TIVORN_OK ? status : Walked(found, entry);
}

int tivorn_find(tivorn_container* h, const char* path, const tivorn_entry** entry) {
    const CWalkEntry* found = nullptr;
    // Any failure inside, a null path included, leaves found null, and the status is returned
    // instead of an entry.
    const int status = Call(h, [&](CContainerHandle& c) {
        if (path == nullptr) {
            throw CUsageError{TIVORN_E_INVALID_ARG, "null path"};
        }
        found = c.Find(path);
    });
    return status != TIVORN_OK ? status : Walked(found, entry);
}

int tivorn_rewind(tivorn_container* h) {
    return Call(h, [&](CContainerHandle& c) { c.Rewind(); });
}

int64_t tivorn_read(tivorn_container* h, void* buf, size_t size) {
    size_t n = 0;
    // The count must fit the signed result.
    const size_t most = std::min<size_t>(size, std::numeric_limits<int64_t>::max());
    const int status = Call(h, [&](CContainerHandle& c) { n = c.Read(buf, most); });
    // Statuses are negative and counts never are, so the caller can tell the two apart by sign.
    return status != TIVORN_OK ? status : static_cast<int64_t>(n);
}

// The entry accessors take no handle and leave the handle's failure untouched; a null entry gives
// null or 0.
const char* tivorn_entry_path(const tivorn_entry* e) {
    return e != nullptr ? e->path.c_str() : nullptr;
}

const uint16_t* tivorn_entry_path_utf16(const tivorn_entry* e, size_t* units) {
    if (e == nullptr) {
        return nullptr;
    }
    if (units != nullptr) {
        *units = e->utf16.size();
    }
    return e->utf16.data();
}

const char* tivorn_entry_host_path(const tivorn_entry* e) {
    return e != nullptr ? e->hostPath.c_str() : nullptr;
}

int tivorn_entry_is_dir(const tivorn_entry* e) {
    return e != nullptr && e->folder ? 1 : 0;
}

uint64_t tivorn_entry_size(const tivorn_entry* e) {
    return e != nullptr ? e->size : 0;
}

uint64_t tivorn_entry_stored_size(const tivorn_entry* e) {
    return e != nullptr ? e->storedSize : 0;
}

int64_t tivorn_entry_mtime(const tivorn_entry* e) {
    // Each time goes through UnixTime, so an unknown time of 0 stays 0 and is not shifted to a
    // date before 1970.
    return e != nullptr ? UnixTime(e->record.writeTime) : 0;
}

int64_t tivorn_entry_ctime(const tivorn_entry* e) {
    return e != nullptr ? UnixTime(e->record.creationTime) : 0;
}

int64_t tivorn_entry_atime(const tivorn_entry* e) {
    return e != nullptr ? UnixTime(e->record.accessTime) : 0;
}

uint32_t tivorn_entry_attributes(const tivorn_entry* e) {
    return e != nullptr ? e->record.attributes : 0;
}

int tivorn_set_progress(tivorn_container* h, tivorn_progress_fn fn, void* user) {
    return Call(h, [&](CContainerHandle& c) { c.SetProgress(fn, user); });
}

int tivorn_extract(tivorn_container* h, const char* folder, unsigned flags) {
    return Call(h, [&](CContainerHandle& c) {
        // An empty folder string is refused as well as a null one.
        if (folder == nullptr || *folder == '\0') {
            throw CUsageError{TIVORN_E_INVALID_ARG, "no folder"};
        }
        c.Extract(folder, flags);
    });
}

} // extern "C"
