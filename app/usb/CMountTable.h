#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace VRAX::USB {

// The process's mount table (/proc/self/mountinfo): which volume is mounted where.
class CMountTable {
public:
    struct CEntry {
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
        std::string root;       // the folder of the volume that is mounted ("/" for its root)
        std::string mountPoint; // escapes decoded
    };
    using CDeviceNumber = std::pair<std::uint32_t, std::uint32_t>;

    // The table is a few kilobytes; a file beyond this is not read.
    static constexpr std::size_t MAX_SIZE = 16u << 20;

    // Reads and parses path; false when it cannot be read. Lines that do not parse are skipped.
    bool Read(const std::string& path);
    void Parse(const std::string& text);

    const std::vector<CEntry>& GetEntries() const { return m_entries; }
    // For each device number, the first mount point (in table order) where the volume's own
    // root is mounted. A volume mounted twice counts once; a bind mount of one of its folders
    // is not where its root is, so it does not count.
    std::map<CDeviceNumber, std::string> GetRootMounts() const;

private:
    std::vector<CEntry> m_entries;
};

} // namespace VRAX::USB
