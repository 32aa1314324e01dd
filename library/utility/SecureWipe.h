#pragma once
#include <cstddef>
#include <vector>

namespace VRAXLibV3::utility {

// Zero-fills a block that held a secret in a way the compiler cannot drop.
void SecureWipe(void* block, std::size_t bytes) noexcept;

// Zero-fills the whole capacity of a vector (bytes a shorter size no longer covers as well)
// and empties it.
template <class T, class TAllocator> void SecureWipe(std::vector<T, TAllocator>& values) noexcept {
    if (values.capacity() != 0) {
        SecureWipe(values.data(), values.capacity() * sizeof(T));
    }
    values.clear();
}

// Compares two blocks in a time that does not depend on where they differ.
bool EqualConstantTime(const void* a, const void* b, std::size_t bytes) noexcept;

// Wipes a vector when the scope ends, however it ends.
template <class TVector> class TWipeOnExit {
public:
    explicit TWipeOnExit(TVector& values) : m_values(values) {}
    ~TWipeOnExit() { SecureWipe(m_values); }
    TWipeOnExit(const TWipeOnExit&) = delete;
    TWipeOnExit& operator=(const TWipeOnExit&) = delete;

private:
    TVector& m_values;
};

} // namespace VRAXLibV3::utility
