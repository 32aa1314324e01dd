#pragma once
#include <cstdint>

// The parameter lists of the flat operations listed in library/core/CoreOperations.def. Each row
// there names a shape; the shape decides which outputs follow the operation's own inputs:
//  DO      (handle, inputs...)                               a command
//  ASK     (handle, inputs...)                               a yes/no question: VRAXV3_OK or
//                                                            VRAXV3_FALSE for its "no" status
//  GET     (handle, inputs..., Type* value)                  one value
//  OBJECT  (handle, inputs..., VRAX::IObject** value)        a new handle (a status snapshot)
//  TEXT    (handle, inputs..., wchar_t* buffer, capacity, required*)
//  LIST    (handle, inputs..., Type* buffer, capacity, required*)
//  CREATE  (VRAX::IObject** handle)                          a new object of the row's kind

// ", a, b" for the list "(a, b)"; nothing for "()".
#define VRAX_CORE_TAIL(...) __VA_OPT__(, __VA_ARGS__)

#define VRAX_CORE_HEAD_DO VRAX::IObject* handle
#define VRAX_CORE_HEAD_ASK VRAX::IObject* handle
#define VRAX_CORE_HEAD_GET VRAX::IObject* handle
#define VRAX_CORE_HEAD_OBJECT VRAX::IObject* handle
#define VRAX_CORE_HEAD_TEXT VRAX::IObject* handle
#define VRAX_CORE_HEAD_LIST VRAX::IObject* handle
#define VRAX_CORE_HEAD_CREATE VRAX::IObject** handle

#define VRAX_CORE_OUT_DO(Type)
#define VRAX_CORE_OUT_ASK(Type)
#define VRAX_CORE_OUT_GET(Type) , Type* value
#define VRAX_CORE_OUT_OBJECT(Type) , VRAX::IObject** value
#define VRAX_CORE_OUT_TEXT(Type) , wchar_t *buffer, std::uint32_t capacity, std::uint32_t *required
#define VRAX_CORE_OUT_LIST(Type) , Type *buffer, std::uint32_t capacity, std::uint32_t *required
#define VRAX_CORE_OUT_CREATE(Type)

// The whole parenthesised parameter list of an operation.
#define VRAX_CORE_PARAMS(Shape, Type, Inputs)                                                      \
    (VRAX_CORE_HEAD_##Shape VRAX_CORE_TAIL Inputs VRAX_CORE_OUT_##Shape(Type))
