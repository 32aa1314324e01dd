#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::utility {

// Where the wiping allocator gets its blocks; a block is handed back only after it was wiped.
struct CHeapMemory {
    static void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
    static void Release(void* block, std::size_t) noexcept { ::operator delete(block); }
};

// Allocator for containers that hold secrets: every block is wiped before it is released, so
// reallocation on growth and destruction leave no copy behind. TMemory is where blocks come
// from and go back to (tests use it to look at a block as it is returned).
template <class T, class TMemory = CHeapMemory> class TSecureAllocator {
public:
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    TSecureAllocator() noexcept = default;
    template <class U> TSecureAllocator(const TSecureAllocator<U, TMemory>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(TMemory::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (block != nullptr) {
            SecureWipe(block, count * sizeof(T));
            TMemory::Release(block, count * sizeof(T));
        }
    }

    template <class U> bool operator==(const TSecureAllocator<U, TMemory>&) const noexcept {
        return true;
    }
};

template <class T> using TSecureVector = std::vector<T, TSecureAllocator<T>>;
using CSecureBytes = TSecureVector<std::uint8_t>;

// A string whose characters are wiped when it goes away. The heap block is wiped by the
// allocator; short values live inside the object itself, so the destructor also wipes that
// inline buffer (and any fragment a growth left there).
template <class TChar, class TMemory = CHeapMemory>
class TSecureString
    : public std::basic_string<TChar, std::char_traits<TChar>, TSecureAllocator<TChar, TMemory>> {
    using base =
        std::basic_string<TChar, std::char_traits<TChar>, TSecureAllocator<TChar, TMemory>>;

public:
    using base::base;
    using base::operator=;
    TSecureString() = default;
    TSecureString(const TSecureString&) = default;
    TSecureString(TSecureString&&) = default;
    TSecureString& operator=(const TSecureString&) = default;
    TSecureString& operator=(TSecureString&&) = default;
    ~TSecureString() { Wipe(); }

    // Zero-fills every character slot, then empties the string.
    void Wipe() noexcept {
        SecureWipe(this->data(), (this->capacity() + 1) * sizeof(TChar));
        this->clear();
        this->shrink_to_fit();
        SecureWipe(this->data(), (this->capacity() + 1) * sizeof(TChar));
    }
};

} // namespace VRAXLibV3::utility
