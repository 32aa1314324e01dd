#pragma once
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/CreateObject.h"
#include "library/utility/IObject.h"
#include "library/utility/noncopyable.h"

// The application's own small objects follow the library's object model; the templates are
// shared rather than copied, so VRAX_IMPLEMENT_REFCOUNT works for both sides.
namespace utility {

using VRAXLibV3::utility::IObject;
using VRAXLibV3::utility::noncopyable;
template <class T> using CObjectImpl = VRAXLibV3::utility::CObjectImpl<T>;
template <class P> using CObjectRelease = VRAXLibV3::utility::CObjectRelease<P>;

using VRAXLibV3::utility::CreateObject;

} // namespace utility
