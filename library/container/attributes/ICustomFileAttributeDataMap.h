#pragma once
#include <cstdint>
#include <map>

#include "library/utility/CObjectImpl.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// The values of one custom attribute kind, keyed by fileId.
class ICustomFileAttributeDataMap : public utility::IObject {
public:
    virtual std::uint16_t GetKind() const = 0;
    // Drops every value (a walk of the attribute part holds one record's values at a time).
    virtual void Clear() = 0;
};

// The map of a kind whose value type is T.
template <class T>
class TCustomFileAttributeDataMap final
    : public ICustomFileAttributeDataMap,
      public utility::CObjectImpl<TCustomFileAttributeDataMap<T>> {
public:
    explicit TCustomFileAttributeDataMap(std::uint16_t kind) : m_kind(kind) {}
    VRAX_IMPLEMENT_REFCOUNT(TCustomFileAttributeDataMap<T>)
    std::uint16_t GetKind() const override { return m_kind; }
    void Clear() override { data.clear(); }

    std::map<std::uint64_t, T> data;

private:
    std::uint16_t m_kind;
};

} // namespace VRAXLibV3::OVFile
