#pragma once
#include "app/crypto/SecureWipe.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace secure::STL {

// Where the wiping allocator gets its blocks; a block is handed back only after it was wiped.
struct CHeapMemory {
    static void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
    static void Release(void* block, std::size_t) noexcept { ::operator delete(block); }
};

// Allocator for containers that hold secrets: every block is wiped before it is released, so
// reallocation on growth and destruction leave no copy behind. TMemory is where blocks come
// from and go back to (tests use it to look at a block as it is returned).
template <class T, class TMemory = CHeapMemory> class allocator {
public:
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    allocator() noexcept = default;
    template <class U> allocator(const allocator<U, TMemory>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(TMemory::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (block != nullptr) {
            secure::Wipe(block, count * sizeof(T));
            TMemory::Release(block, count * sizeof(T));
        }
    }

    template <class U> bool operator==(const allocator<U, TMemory>&) const noexcept { return true; }
};

template <class T> using vector = std::vector<T, allocator<T>>;
using bytes = vector<std::uint8_t>;

// A string whose characters are wiped when it goes away. The heap block is wiped by the
// allocator; short values live inside the object itself, so the destructor also wipes that
// inline buffer (and any fragment a growth left there).
template <class TChar, class TMemory = CHeapMemory>
class basic_string
    : public std::basic_string<TChar, std::char_traits<TChar>, allocator<TChar, TMemory>> {
    using base = std::basic_string<TChar, std::char_traits<TChar>, allocator<TChar, TMemory>>;

public:
    using base::base;
    using base::operator=;
    basic_string() = default;
    basic_string(const basic_string&) = default;
    basic_string(basic_string&&) = default;
    basic_string& operator=(const basic_string&) = default;
    basic_string& operator=(basic_string&&) = default;
    ~basic_string() { Wipe(); }

    // Zero-fills every character slot, then empties the string.
    void Wipe() noexcept {
        secure::Wipe(this->data(), (this->capacity() + 1) * sizeof(TChar));
        this->clear();
        this->shrink_to_fit();
        secure::Wipe(this->data(), (this->capacity() + 1) * sizeof(TChar));
    }
};

using wstring = basic_string<wchar_t>;
using string = basic_string<char>;

} // namespace secure::STL
