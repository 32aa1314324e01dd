#pragma once
#include <cstddef>

namespace secure {

// Zero-fills a block in a way the compiler cannot drop. Kept out of line so that headers of
// secret holders need no OpenSSL header (its global type names, such as UI, would clash with
// the application's namespaces).
void Wipe(void* block, std::size_t bytes) noexcept;
// Compares two blocks in constant time; true when they are equal.
bool EqualConstantTime(const void* a, const void* b, std::size_t bytes) noexcept;

} // namespace secure
