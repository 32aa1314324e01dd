#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace VRAX::USB {

// The identity of one attached USB device, as its descriptors give it. The serial number is
// empty when the device names no serial-number string.
struct CEnumeratorImplData {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::wstring serialNumber;

    bool operator==(const CEnumeratorImplData&) const = default;
};

// One block device below a USB device (the whole disk or one of its partitions).
struct CEnumeratorExImplTreeData {
    std::string name;        // kernel name ("sdb", "sdb1")
    std::uint32_t major = 0; // device number
    std::uint32_t minor = 0;
    std::string mountPoint; // where the volume's root is mounted (file-system bytes); empty: none
    std::wstring label;     // the volume's label; empty when it has none
    std::vector<CEnumeratorExImplTreeData> children;

    bool operator==(const CEnumeratorExImplTreeData&) const = default;
};

// A USB device with the tree of block devices below it. The root node stands for the USB
// device itself: its name is the device's sysfs name ("1-1.2") and it carries no device number.
struct CEnumeratorExImplData : CEnumeratorImplData {
    CEnumeratorExImplTreeData tree;

    bool operator==(const CEnumeratorExImplData&) const = default;
};

using CEnumeratorExImplDataList = std::list<CEnumeratorExImplData>;

// Calls visit(node) for every node of tree that has a mount point, in pre-order.
template <class TVisit>
void ForEachMountedNode(const CEnumeratorExImplTreeData& tree, TVisit&& visit) {
    if (!tree.mountPoint.empty()) {
        visit(tree);
    }
    for (const auto& child : tree.children) {
        ForEachMountedNode(child, visit);
    }
}

} // namespace VRAX::USB
