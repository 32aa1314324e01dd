#include "library/crypto/uniqueinfo/posix/CGeneratorPosixImpl.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "library/utility/CreateObject.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::UniqueInformation {

namespace {

constexpr std::uint32_t PLATFORM_ID_NT = 2;
// The machine id is 32 hex digits; anything far longer is not one.
constexpr std::size_t MACHINE_ID_LIMIT = 4096;

void ReadKernelVersion(CInformationItems& items) {
    struct utsname name {};
    if (::uname(&name) != 0) {
        return;
    }
    items.platformId = PLATFORM_ID_NT;
    char* rest = nullptr;
    items.majorVersion = static_cast<std::uint32_t>(std::strtoul(name.release, &rest, 10));
    if (rest != nullptr && *rest == '.') {
        items.minorVersion = static_cast<std::uint32_t>(std::strtoul(rest + 1, nullptr, 10));
    }
}

std::uint32_t ReadVolumeSerial() {
    struct statvfs st {};
    if (::statvfs("/", &st) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(st.f_fsid);
}

std::string ReadUserIdentity() {
    return "S-1-22-1-" + std::to_string(static_cast<unsigned long>(::geteuid()));
}

std::vector<CInformationItems::Address> ReadAdapters() {
    std::vector<CInformationItems::Address> adapters;
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return adapters;
    }
    for (const struct ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET ||
            (it->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* link = reinterpret_cast<const struct sockaddr_ll*>(it->ifa_addr);
        if (link->sll_halen == 0) {
            continue; // tunnels and the like have no hardware address
        }
        CInformationItems::Address address{};
        for (std::size_t i = 0; i < address.size() && i < link->sll_halen; ++i) {
            address[i] = link->sll_addr[i];
        }
        adapters.push_back(address);
    }
    ::freeifaddrs(list);
    return adapters;
}

} // namespace

CGeneratorPosixImpl::~CGeneratorPosixImpl() {
    if (!m_information.empty()) {
        utility::SecureWipe(m_information.data(), m_information.size());
    }
}

std::string CGeneratorPosixImpl::ReadMachineId(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string text(MACHINE_ID_LIMIT, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(size);
    const std::size_t end = text.find_first_of(std::string("\n\0", 2));
    if (end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

CInformationItems CGeneratorPosixImpl::CollectItems() {
    CInformationItems items;
    ReadKernelVersion(items);
    if (items.platformId == PLATFORM_ID_NT) {
        items.productId = ReadMachineId(MACHINE_ID_PATH);
    }
    items.volumeSerial = ReadVolumeSerial();
    items.userIdentity = ReadUserIdentity();
    items.adapters = ReadAdapters();
    return items;
}

bool CGeneratorPosixImpl::Generate() {
    std::vector<std::uint8_t> digest;
    if (!CollectItems().ComputeDigest(digest)) {
        return false;
    }
    m_information.swap(digest);
    if (!digest.empty()) {
        utility::SecureWipe(digest.data(), digest.size());
    }
    return true;
}

bool CGeneratorPosixImpl::GetInformation(std::vector<std::uint8_t>& out) {
    if (m_information.empty()) {
        return false;
    }
    out = m_information;
    return true;
}

IGenerator* CGeneratorCreatorPosixImpl::CreateGenerator() {
    return utility::CreateObject<CGeneratorPosixImpl>();
}

} // namespace VRAXLibV3::UniqueInformation
