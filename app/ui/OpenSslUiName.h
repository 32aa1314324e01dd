#pragma once
// OpenSSL declares a type named UI at global scope, which collides with the desktop program's
// namespace UI as soon as a source reaches both (the settings pull in OpenSSL through the
// secure buffers). Every source of the desktop program includes this first (see
// CMakeLists.txt): OpenSSL's type list is read once here, with that one name changed.
#define UI OPENSSL_UI
#include <openssl/types.h>
#undef UI
