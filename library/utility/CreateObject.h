#pragma once
#include <new>
#include <utility>

#include "library/utility/CException.h"
#include "library/utility/IException.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::utility {

// A reference-counted object with its first reference taken, or null when memory runs out:
// creators hand out objects this way, and the caller owns the reference.
template <class T, class... TArgs> T* CreateObject(TArgs&&... args) {
    T* object = new (std::nothrow) T(std::forward<TArgs>(args)...);
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

// The same where running out of memory is an error of the operation (VRAXV3_E_FAIL).
template <class T, class... TArgs> T* CreateObjectOrThrow(TArgs&&... args) {
    T* object = CreateObject<T>(std::forward<TArgs>(args)...);
    if (object == nullptr) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
    return object;
}

// Throws a new exception object as its interface; the catcher owns the reference. Without
// memory for it, std::bad_alloc is thrown in its place.
template <class T, class... TArgs> [[noreturn]] void ThrowObject(TArgs&&... args) {
    Exception::IException* object = CreateObject<T>(std::forward<TArgs>(args)...);
    if (object == nullptr) {
        throw std::bad_alloc();
    }
    throw object;
}

} // namespace VRAXLibV3::utility
