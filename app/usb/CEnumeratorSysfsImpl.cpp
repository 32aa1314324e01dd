#include "app/usb/CEnumeratorSysfsImpl.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "app/usb/CMountTable.h"
#include "library/utility/StringConvert.h"

namespace VRAX::USB {

namespace fs = std::filesystem;

namespace {

// Attribute files hold one short line.
constexpr std::size_t MAX_ATTRIBUTE = 4096;

bool ReadAttribute(const fs::path& path, std::string& value) {
    value.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    char buffer[MAX_ATTRIBUTE];
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, sizeof(buffer));
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) {
        return false;
    }
    value.assign(buffer, static_cast<std::size_t>(n));
    while (!value.empty() &&
           (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) {
        value.pop_back();
    }
    return true;
}

bool ParseHex16(const std::string& text, std::uint16_t& value) {
    if (text.empty() || text.size() > 4) {
        return false;
    }
    unsigned number = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return false;
        }
        number = number * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<std::uint16_t>(number);
    return true;
}

bool ParseDeviceNumber(const std::string& text, std::uint32_t& major, std::uint32_t& minor) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() > 24) {
        return false;
    }
    try {
        std::size_t used = 0;
        const unsigned long a = std::stoul(text.substr(0, colon), &used);
        if (used != colon) {
            return false;
        }
        const unsigned long b = std::stoul(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1 || a > 0xFFFFFFFFul || b > 0xFFFFFFFFul) {
            return false;
        }
        major = static_cast<std::uint32_t>(a);
        minor = static_cast<std::uint32_t>(b);
        return true;
    } catch (...) {
        return false;
    }
}

bool Exists(const fs::path& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// udev writes unsafe characters of a label as "\xHH" in the link's name.
std::wstring DecodeLabel(const std::string& name) {
    std::string bytes;
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::uint16_t value = 0;
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            ParseHex16(name.substr(i + 2, 2), value)) {
            bytes.push_back(static_cast<char>(value));
            i += 3;
            continue;
        }
        bytes.push_back(name[i]);
    }
    return VRAXLibV3::utility::FromUtf8(bytes);
}

// Kernel name of the block device -> label, from the links of the by-label folder.
std::map<std::string, std::wstring> ReadLabels(const std::string& folder) {
    std::map<std::string, std::wstring> labels;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (!linkError && !target.filename().empty()) {
            labels.emplace(target.filename().string(), DecodeLabel(it->path().filename().string()));
        }
    }
    return labels;
}

bool IsUSBDevice(const fs::path& folder) {
    return Exists(folder / "idVendor") && Exists(folder / "idProduct");
}

// One block device found below a USB device.
struct CBlock {
    fs::path path; // its real sysfs folder
    fs::path disk; // the whole disk's folder (itself for a disk)
    CEnumeratorExImplTreeData node;
};

void SortTree(CEnumeratorExImplTreeData& node) {
    std::sort(node.children.begin(), node.children.end(),
              [](const auto& a, const auto& b) { return NaturalLess(a.name, b.name); });
    for (auto& child : node.children) {
        SortTree(child);
    }
}

bool HasMount(const CEnumeratorExImplTreeData& node) {
    bool found = false;
    ForEachMountedNode(node, [&](const CEnumeratorExImplTreeData&) { found = true; });
    return found;
}

} // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') {
                ++ei;
            }
            while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') {
                ++ej;
            }
            // Compare the runs as numbers without converting: leading zeros off, then length.
            std::size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') {
                ++si;
            }
            while (sj + 1 < ej && b[sj] == '0') {
                ++sj;
            }
            if (ei - si != ej - sj) {
                return ei - si < ej - sj;
            }
            const int order = a.compare(si, ei - si, b, sj, ej - sj);
            if (order != 0) {
                return order < 0;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

CEnumeratorSysfsImpl::CEnumeratorSysfsImpl(std::string sysfsRoot, std::string mountInfoPath,
                                           std::string labelFolder)
    : m_sysfsRoot(std::move(sysfsRoot)), m_mountInfoPath(std::move(mountInfoPath)),
      m_labelFolder(std::move(labelFolder)) {}

namespace {

using CMounts = std::map<CMountTable::CDeviceNumber, std::string>;
using CLabels = std::map<std::string, std::wstring>;

// The nearest USB device folder above disk, never above root; empty when there is none.
fs::path NearestUSBDevice(const fs::path& disk, const fs::path& root) {
    for (fs::path folder = disk.parent_path();
         folder != root && folder.has_relative_path() &&
         folder.native().compare(0, root.native().size(), root.native()) == 0;
         folder = folder.parent_path()) {
        if (IsUSBDevice(folder)) {
            return folder;
        }
    }
    return {};
}

// One entry of class/block: its device number, disk, mount point and label. False when it is
// no usable block device.
bool ReadBlock(const fs::path& entry, const CMounts& mounts, const CLabels& labels, CBlock& block) {
    // The entries are relative links into devices/; resolved by text, which saves a lookup per
    // folder level (sysfs has no links inside those paths).
    std::error_code error;
    const fs::path target = fs::read_symlink(entry, error);
    block.path = error ? entry : (entry.parent_path() / target).lexically_normal();
    std::string number;
    if (!ReadAttribute(block.path / "dev", number) ||
        !ParseDeviceNumber(number, block.node.major, block.node.minor)) {
        return false;
    }
    block.node.name = block.path.filename().string();
    block.disk = Exists(block.path / "partition") ? block.path.parent_path() : block.path;
    if (const auto mount = mounts.find({block.node.major, block.node.minor});
        mount != mounts.end()) {
        block.node.mountPoint = mount->second;
    }
    if (const auto label = labels.find(block.node.name); label != labels.end()) {
        block.node.label = label->second;
    }
    return true;
}

// The block devices below root's class/block, grouped by the USB device each is on.
std::map<fs::path, std::vector<CBlock>> FindUSBBlocks(const fs::path& root, const CMounts& mounts,
                                                      const CLabels& labels) {
    std::map<fs::path, std::vector<CBlock>> found;
    std::error_code error;
    for (fs::directory_iterator it(root / "class" / "block", error), end; !error && it != end;
         it.increment(error)) {
        CBlock block;
        if (!ReadBlock(it->path(), mounts, labels, block)) {
            continue;
        }
        if (fs::path usb = NearestUSBDevice(block.disk, root); !usb.empty()) {
            found[usb].push_back(std::move(block));
        }
    }
    return found;
}

// Disks first, then each partition under its disk, each level in natural order.
void BuildTree(const std::vector<CBlock>& blocks, CEnumeratorExImplTreeData& tree) {
    for (const CBlock& block : blocks) {
        if (block.disk == block.path) {
            tree.children.push_back(block.node);
        }
    }
    for (const CBlock& block : blocks) {
        if (block.disk == block.path) {
            continue;
        }
        const std::string diskName = block.disk.filename().string();
        auto disk = std::find_if(tree.children.begin(), tree.children.end(),
                                 [&](const auto& node) { return node.name == diskName; });
        if (disk != tree.children.end()) {
            disk->children.push_back(block.node);
        }
    }
    SortTree(tree);
}

// A USB device folder's identity and its blocks; false when its identity cannot be read.
bool ReadDevice(const fs::path& folder, const std::vector<CBlock>& blocks,
                CEnumeratorExImplData& device) {
    std::string value;
    if (!ReadAttribute(folder / "idVendor", value) || !ParseHex16(value, device.vendorId) ||
        !ReadAttribute(folder / "idProduct", value) || !ParseHex16(value, device.productId)) {
        return false;
    }
    // No serial attribute: the device names no serial-number string.
    if (ReadAttribute(folder / "serial", value)) {
        device.serialNumber = VRAXLibV3::utility::FromUtf8(value);
    }
    device.tree.name = folder.filename().string();
    BuildTree(blocks, device.tree);
    return true;
}

} // namespace

bool CEnumeratorSysfsImpl::Enumerate(CEnumeratorExImplDataList& devices) {
    devices.clear();
    std::error_code error;
    // Taken as written (links below it are resolved by text as well).
    fs::path root = fs::absolute(m_sysfsRoot, error).lexically_normal();
    if (!root.has_filename() && root.has_relative_path()) {
        root = root.parent_path();
    }
    if (error || !fs::is_directory(root, error)) {
        return false;
    }
    CMountTable table;
    if (!table.Read(m_mountInfoPath)) {
        return false;
    }
    // Devices with a mounted volume, in natural order of their sysfs paths ("1-2" before
    // "1-10").
    std::vector<std::pair<std::string, CEnumeratorExImplData>> ordered;
    for (const auto& [folder, blocks] :
         FindUSBBlocks(root, table.GetRootMounts(), ReadLabels(m_labelFolder))) {
        CEnumeratorExImplData device;
        if (ReadDevice(folder, blocks, device) && HasMount(device.tree)) {
            ordered.emplace_back(fs::relative(folder, root, error).string(), std::move(device));
        }
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return NaturalLess(a.first, b.first); });
    for (auto& entry : ordered) {
        devices.push_back(std::move(entry.second));
    }
    return true;
}

} // namespace VRAX::USB
