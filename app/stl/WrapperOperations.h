#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "app/stl/CoreHolder.h"
#include "library/core/CoreOperations.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::STL {

// The two-call size protocol of a text or list output: asks for the size with no buffer, then
// reads into a buffer of that size. `call(buffer, capacity, required*)` is the flat operation. A
// "no" (VRAXV3_FALSE) or an empty output is empty; any other failure is thrown.
template <class TOut, class F> TOut ReadSized(F&& call) {
    std::uint32_t required = 0;
    std::uint32_t status = call(nullptr, 0, &required);
    if (status == VRAXV3_E_BUFFER_SIZE) {
        if (required == 0) {
            return {};
        }
        TOut out(required, typename TOut::value_type{});
        status = call(out.data(), required, &required);
        if (status == VRAXV3_OK) {
            // A text's size counts its terminator.
            constexpr std::uint32_t terminator = std::is_same_v<TOut, std::wstring> ? 1 : 0;
            out.resize(required > terminator ? required - terminator : 0);
            return out;
        }
    }
    if (status != VRAXV3_FALSE) {
        Check(status);
    }
    return {};
}

} // namespace VRAXLibV3::STL

// The wrapper methods of the rows of library/core/CoreOperations.def. A wrapper class declares
// the rows of its kind with VRAX_STL_DECLARE(Qualifier, row...) and its source defines them with
// VRAX_STL_DEFINE(Class, Qualifier, row...). Qualifier is `const` for a class that only looks at
// a handle it does not own, and applies to commands and questions; getters are always const.
// Commands throw a failing status, questions answer false for VRAXV3_FALSE, getters return the
// value, text, list or wrapped handle.
#define VRAX_STL_RESULT_DO(Type) void
#define VRAX_STL_RESULT_ASK(Type) bool
#define VRAX_STL_RESULT_GET(Type) Type
#define VRAX_STL_RESULT_OBJECT(Type) Type
#define VRAX_STL_RESULT_TEXT(Type) std::wstring
#define VRAX_STL_RESULT_LIST(Type) std::vector<Type>
#define VRAX_STL_RESULT_CREATE(Type) void

#define VRAX_STL_CONST_DO(Qualifier) Qualifier
#define VRAX_STL_CONST_ASK(Qualifier) Qualifier
#define VRAX_STL_CONST_GET(Qualifier) const
#define VRAX_STL_CONST_OBJECT(Qualifier) const
#define VRAX_STL_CONST_TEXT(Qualifier) const
#define VRAX_STL_CONST_LIST(Qualifier) const
#define VRAX_STL_CONST_CREATE(Qualifier)

#define VRAX_STL_BODY_DO(Name, Type, Args) Check(RequireCore().Name(m_handle VRAX_CORE_TAIL Args));
#define VRAX_STL_BODY_ASK(Name, Type, Args)                                                        \
    return Answer(RequireCore().Name(m_handle VRAX_CORE_TAIL Args));
#define VRAX_STL_BODY_GET(Name, Type, Args)                                                        \
    Type value{};                                                                                  \
    Check(RequireCore().Name(m_handle VRAX_CORE_TAIL Args, &value));                               \
    return value;
#define VRAX_STL_BODY_OBJECT(Name, Type, Args)                                                     \
    VRAX::IObject* value = nullptr;                                                                \
    Check(RequireCore().Name(m_handle VRAX_CORE_TAIL Args, &value));                               \
    return Type(value);
#define VRAX_STL_BODY_TEXT(Name, Type, Args)                                                       \
    return ReadSized<std::wstring>(                                                                \
        [&](wchar_t* buffer, std::uint32_t capacity, std::uint32_t* required) {                    \
            return RequireCore().Name(m_handle VRAX_CORE_TAIL Args, buffer, capacity, required);   \
        });
#define VRAX_STL_BODY_LIST(Name, Type, Args)                                                       \
    return ReadSized<std::vector<Type>>(                                                           \
        [&](Type* buffer, std::uint32_t capacity, std::uint32_t* required) {                       \
            return RequireCore().Name(m_handle VRAX_CORE_TAIL Args, buffer, capacity, required);   \
        });
#define VRAX_STL_BODY_CREATE(Name, Type, Args)                                                     \
    VRAX::IObject* handle = nullptr;                                                               \
    Check(RequireCore().Name(&handle));                                                            \
    Reset(handle);

#define VRAX_STL_DECLARE(Qualifier, Name, Shape, Type, Inputs, Call, NoAnswer, Method,             \
                         WrapperInputs, WrapperArgs)                                               \
    VRAX_STL_RESULT_##Shape(Type) Method WrapperInputs VRAX_STL_CONST_##Shape(Qualifier);
#define VRAX_STL_DEFINE(Class, Qualifier, Name, Shape, Type, Inputs, Call, NoAnswer, Method,       \
                        WrapperInputs, WrapperArgs)                                                \
    VRAX_STL_RESULT_##Shape(Type) Class::Method WrapperInputs VRAX_STL_CONST_##Shape(Qualifier) {  \
        VRAX_STL_BODY_##Shape(Name, Type, WrapperArgs)                                             \
    }
