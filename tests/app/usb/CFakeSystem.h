#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tivorn::test {

// A small fake of what the USB device source reads: a sysfs tree with USB devices and block
// devices below them, a mount table and a folder of label links, all under one folder.
class CFakeSystem {
public:
    explicit CFakeSystem(const std::string& base)
        : sysfs(base + "/sys"), mountInfo(base + "/mountinfo"), labels(base + "/by-label") {
        std::filesystem::create_directories(sysfs + "/class/block");
        std::filesystem::create_directories(labels);
        SetMountInfo("");
    }

    // A USB device folder below the first controller, e.g. "usb1/1-2/1-2.3" for a device
    // behind a hub on port 2; no serial attribute when serial is empty.
    std::string AddDevice(const std::string& path, const std::string& vendor,
                          const std::string& product, std::optional<std::string> serial) {
        const std::string folder = sysfs + "/devices/pci0000:00/0000:00:14.0/" + path;
        std::filesystem::create_directories(folder);
        Attribute(folder + "/idVendor", vendor);
        Attribute(folder + "/idProduct", product);
        if (serial) {
            Attribute(folder + "/serial", *serial);
        }
        return folder;
    }
    // A hub: a USB device of its own, with the devices behind it in its folder.
    std::string AddHub(const std::string& path) { return AddDevice(path, "05e3", "0608", {}); }

    // A whole disk below a USB device (through its interface and SCSI folders), as
    // <sysfs>/class/block/<name> links to it. dev is "major:minor".
    std::string AddDisk(const std::string& device, const std::string& name,
                        const std::string& dev) {
        const std::string iface = device + "/" + Base(device) + ":1.0";
        return AddBlock(iface + "/host6/target6:0:0/6:0:0:0/block/" + name, dev, false);
    }
    std::string AddPartition(const std::string& disk, const std::string& name,
                             const std::string& dev) {
        return AddBlock(disk + "/" + name, dev, true);
    }
    // A block device outside any USB device (a loop or NVMe disk).
    std::string AddOtherDisk(const std::string& name, const std::string& dev) {
        return AddBlock(sysfs + "/devices/virtual/block/" + name, dev, false);
    }

    void AddLabel(const std::string& linkName, const std::string& blockName) {
        std::filesystem::create_symlink("../../" + blockName, labels + "/" + linkName);
    }
    // The mount table's text, one "<major:minor> <root> <mount point>" per line, escaped as
    // the kernel escapes it.
    void SetMountInfo(const std::string& lines) {
        std::ofstream out(mountInfo, std::ios::trunc);
        int id = 30;
        std::string line;
        for (std::size_t at = 0; at < lines.size();) {
            const auto end = lines.find('\n', at);
            line = lines.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? lines.size() : end + 1;
            std::string dev, root, point;
            std::istringstream(line) >> dev >> root >> point;
            out << id << " 1 " << dev << " " << root << " " << point
                << " rw,relatime shared:1 - vfat /dev/x rw\n";
            ++id;
        }
    }

    std::string sysfs, mountInfo, labels;

private:
    static std::string Base(const std::string& path) {
        return std::filesystem::path(path).filename().string();
    }
    static void Attribute(const std::string& path, const std::string& value) {
        std::ofstream(path) << value << "\n";
    }
    std::string AddBlock(const std::string& folder, const std::string& dev, bool partition) {
        std::filesystem::create_directories(folder);
        Attribute(folder + "/dev", dev);
        if (partition) {
            Attribute(folder + "/partition", "1");
        }
        // Relative, as the kernel makes them ("../../devices/...").
        const std::string links = sysfs + "/class/block";
        std::filesystem::create_symlink(std::filesystem::relative(folder, links),
                                        links + "/" + Base(folder));
        return folder;
    }
};

} // namespace tivorn::test
