#pragma once
// Read first by every source of the desktop program (forced in app/ui/CMakeLists.txt).
// OpenSSL declares a global type named UI (its console prompt object, which Tivorn never uses),
// and the desktop program's namespace has the same name. Reading OpenSSL's basic types once,
// with that one type renamed, keeps both apart in every source that reaches the settings or
// the certificates (their secure buffers use OpenSSL).
#define UI OPENSSL_UI
#include <openssl/types.h>
#undef UI
