/*
 * Tests how certificates are read from the volumes of memories in a fake system. A fake sysfs tree
 * and a mountinfo file describe which memories exist and where their partitions are mounted.
 * CGetDeviceKeyUSBImpl reads each volume's ".Quelbox Pro/.key.data" under a key derived from that
 * memory's vendor, product and serial. The helpers derive that key, write a certificate at a mount
 * point or one of an exact file size, and turn a key list into "name@label" strings. The watchers
 * here read the fake mountinfo with udev off, so their lists rest only on the fixed setup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/core/CCoreImpl.h"
#include "app/crypto/ProgramKeys.h"
#include "app/keys/CKeyFile.h"
#include "app/keys/CProPathManager.h"
#include "app/usb/CEnumeratorSysfsImpl.h"
#include "app/usb/CGetDeviceKeyUSBImpl.h"
#include "app/usb/CVolumeFile.h"
#include "library/utility/StringConvert.h"
#include "tests/app/keys/CTestCertificateWriter.h"
#include "tests/app/settings/DocumentFileSupport.h"
#include "tests/app/usb/CFakeSystem.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestBytes.h"

using namespace tivorn::test;
using namespace VRAX;
namespace fs = std::filesystem;

namespace {

// Failure is an EXPECT, not an ASSERT, so it is recorded and the caller carries on with whatever
// key holds.
secure::STL::bytes USBKey(std::uint16_t vendor, std::uint16_t product, const std::wstring& serial) {
    secure::STL::bytes key;
    EXPECT_TRUE(VRAX::IO::CKeyFile::DeriveUSBKey(vendor, product, serial, key));
    return key;
}

// A USB certificate named name at the root of the volume mounted at mountPoint.
void PutCertificate(const std::string& mountPoint, const std::string& name,
                    const secure::STL::bytes& key) {
    fs::create_directories(mountPoint + "/.Quelbox Pro");
    CTestCertificate certificate;
    certificate.type = "2";
    certificate.name = name;
    certificate.Write(VRAXLibV3::utility::FromUtf8(mountPoint + "/.Quelbox Pro/.key.data"), key);
}

// A valid certificate whose file is exactly size bytes: the document is padded with trailing
// white space (the file is a 4-byte prefix and the document, encrypted with a full block of
// padding).
void PutCertificateOfSize(const std::string& mountPoint, const std::string& name,
                          const secure::STL::bytes& key, std::size_t size) {
    fs::create_directories(mountPoint + "/.Quelbox Pro");
    CTestCertificate certificate;
    certificate.type = "2";
    certificate.name = name;
    std::string document = certificate.Document();
    // An ASSERT here returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_LT(document.size(), size - 20);
    // The file is 4 + document + 16 bytes, so size - 20 must be a multiple of the 16-byte block.
    // For example, size 1044 gives a 1024-byte document, 1040 bytes once encrypted, plus the
    // 4-byte prefix. The final ASSERT_EQ checks this.
    document.resize(size - 20, ' ');
    const std::string path = mountPoint + "/.Quelbox Pro/.key.data";
    WriteDocument(VRAXLibV3::utility::FromUtf8(path), key.data(), VRAX::ProgramKeys::KEY_FILE_IV,
                  document);
    ASSERT_EQ(fs::file_size(path), size);
}

// "name@label" for each certificate, in list order.
std::vector<std::string> Names(const CDeviceKeyList& list) {
    std::vector<std::string> names;
    // Names are converted from wide strings to UTF-8. The vector keeps list order, so comparisons
    // check order as well as content.
    for (const auto& key : list) {
        names.push_back(VRAXLibV3::utility::ToUtf8(key.GetProperty().name) + "@" +
                        VRAXLibV3::utility::ToUtf8(key.GetLocationLabel()));
    }
    return names;
}

} // namespace

// Every volume of every memory is asked for its certificate, read under that memory's own key;
// whatever cannot be read safely is left out without a word.
TEST(USBKeys, CertificatesOnMemories) {
    CTempDir dir;
    CFakeSystem fake(dir.Path());
    const std::string media = dir.Path() + "/media";
    // Memory A1 has two partitions and only sdb2 is labelled, so sdb1's label falls back to its
    // mount folder "one" while sdb2's is "WORK".
    const auto stick = fake.AddDevice("usb1/1-1", "0781", "5581", "A1");
    const auto sdb = fake.AddDisk(stick, "sdb", "8:16");
    fake.AddPartition(sdb, "sdb1", "8:17");
    fake.AddPartition(sdb, "sdb2", "8:18");
    fake.AddLabel("WORK", "sdb2");
    // This memory has no serial; its certificate below is written under a key derived with an
    // empty serial.
    const auto noSerial = fake.AddDevice("usb1/1-2", "058f", "6387", std::nullopt);
    fake.AddDisk(noSerial, "sdc", "8:32");
    // One more memory per way a volume's file must be refused.
    const auto others = fake.AddDevice("usb2/2-1", "1234", "5678", "Z9");
    const auto sdd = fake.AddDisk(others, "sdd", "8:48");
    const std::vector<std::string> refused = {"copied", "damaged", "linkedFolder", "linkedFile",
                                              "huge",   "fifo",    "folder"};
    std::string mounts =
        "8:17 / " + media + "/one\n8:18 / " + media + "/two\n8:32 / " + media + "/plain\n";
    // Each refused case gets its own partition and mount folder, so one refusal cannot hide
    // another. For i = 0 the partition is "sdd1" with number 8:49, mounted at media/copied.
    for (std::size_t i = 0; i < refused.size(); ++i) {
        const std::string name = "sdd" + std::to_string(i + 1);
        fake.AddPartition(sdd, name, "8:" + std::to_string(49 + i));
        mounts += "8:" + std::to_string(49 + i) + " / " + media + "/" + refused[i] + "\n";
        fs::create_directories(media + "/" + refused[i]);
    }
    fake.SetMountInfo(mounts);

    PutCertificate(media + "/one", "first", USBKey(0x0781, 0x5581, L"A1"));
    PutCertificate(media + "/two", "second", USBKey(0x0781, 0x5581, L"A1"));
    PutCertificate(media + "/plain", "plain", USBKey(0x058f, 0x6387, L""));
    const secure::STL::bytes othersKey = USBKey(0x1234, 0x5678, L"Z9");
    // The refused files, in order: one under another memory's key, one cut to 100 bytes, one
    // reached through a linked folder, one that is itself a link, one grown past 1 MiB, a FIFO,
    // and a folder in the file's place.
    PutCertificate(media + "/copied", "copied", USBKey(0x0781, 0x5581, L"A1")); // another memory's
    PutCertificate(media + "/damaged", "damaged", othersKey);
    fs::resize_file(media + "/damaged/.Quelbox Pro/.key.data", 100);
    PutCertificate(dir.Path() + "/outside", "outside", othersKey);
    fs::create_directory_symlink(dir.Path() + "/outside/.Quelbox Pro",
                                 media + "/linkedFolder/.Quelbox Pro");
    fs::create_directories(media + "/linkedFile/.Quelbox Pro");
    fs::create_symlink(dir.Path() + "/outside/.Quelbox Pro/.key.data",
                       media + "/linkedFile/.Quelbox Pro/.key.data");
    PutCertificate(media + "/huge", "huge", othersKey);
    fs::resize_file(media + "/huge/.Quelbox Pro/.key.data", (1u << 20) + 16);
    fs::create_directories(media + "/fifo/.Quelbox Pro");
    ASSERT_EQ(::mkfifo((media + "/fifo/.Quelbox Pro/.key.data").c_str(), 0600), 0);
    fs::create_directories(media + "/folder/.Quelbox Pro/.key.data");

    CUSBEnumeratorImpl::COptions options;
    // Both the enumerator and the watcher read the fake mountinfo, and udev is not watched, so
    // nothing outside the fake system changes the list.
    options.mountInfoPath = fake.mountInfo;
    options.watchUdev = false;
    CUSBEnumeratorImpl watcher(
        std::make_shared<USB::CEnumeratorSysfsImpl>(fake.sysfs, fake.mountInfo, fake.labels),
        options);
    utility::CObjectRelease<CGetDeviceKeyUSBImpl*> source(CGetDeviceKeyUSBImpl::Create(&watcher));
    CDeviceKeyList list;
    EXPECT_FALSE(source->GetDeviceKey(list)); // the watcher does not run yet
    ASSERT_TRUE(watcher.Start());
    // Compared at the end: reading a certificate must leave its file's modification time
    // unchanged.
    const auto before = fs::last_write_time(media + "/one/.Quelbox Pro/.key.data");
    EXPECT_TRUE(source->GetDeviceKey(list));
    // Only the three readable certificates appear, each with its volume's label or, when
    // unlabelled, its mount folder's name. None of the seven refused volumes is listed.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"first@one", "second@WORK", "plain@plain"}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().GetSourceType(), CDeviceKey::DEVICEKEY_SOURCE_USB);
    EXPECT_EQ(list.front().GetMountPoint(), VRAXLibV3::utility::FromUtf8(media + "/one"));
    EXPECT_EQ(fs::last_write_time(media + "/one/.Quelbox Pro/.key.data"), before);
}

// The application core lists the memories' certificates before this PC's, without taking out
// a certificate that is in both places.
TEST(USBKeys, CoreListsMemoriesFirst) {
    EnsureLibrary();
    CTempDir dir;
    CFakeSystem fake(dir.Path());
    fake.AddDisk(fake.AddDevice("usb1/1-1", "0781", "5581", "A1"), "sdb", "8:16");
    fake.SetMountInfo("8:16 / " + dir.Path() + "/stick\n");
    PutCertificate(dir.Path() + "/stick", "山田 太郎", USBKey(0x0781, 0x5581, L"A1"));

    // Rooted at dir, so this PC's key file and product folder lie inside the temporary folder.
    const CProPathManager proPaths(VRAXLibV3::utility::FromUtf8(dir.Path()));
    PortableTivorn::CCorePaths paths;
    paths.thisPcKeyFile = proPaths.GetKeyFilePath();
    paths.userKeyIdFile = VRAXLibV3::utility::FromUtf8(dir.Path() + "/id");
    paths.usbSysfsRoot = fake.sysfs;
    paths.usbMountInfo = fake.mountInfo;
    paths.usbLabelFolder = fake.labels;
    paths.usbWatchUdev = false;
    // The this-PC certificate is written under the SHA-256 of these 16 bytes, from the same id
    // file the core is given through userKeyIdFile.
    const secure::STL::bytes id(16, 0x42);
    std::ofstream(dir.Path() + "/id", std::ios::binary)
        .write(reinterpret_cast<const char*>(id.data()), 16);
    fs::create_directories(proPaths.GetProductFolder());
    CTestCertificate thisPc; // the same certificate, kept on this PC as well
    thisPc.Write(paths.thisPcKeyFile, Sha256(id.data(), id.size()));

    utility::CObjectRelease<PortableTivorn::CCoreImpl*> core(
        PortableTivorn::CCoreImpl::Create(paths));
    core->Initialize();
    CDeviceKeyList list;
    ASSERT_TRUE(core->GetDeviceKey(list));
    // Before the watcher starts only this PC's certificate is there.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().GetSourceType(), CDeviceKey::DEVICEKEY_SOURCE_THIS_PC);
    ASSERT_TRUE(core->GetUSBEnumerator()->Start());
    ASSERT_TRUE(core->GetDeviceKey(list));
    // Both entries are kept even though the names match: the memory's comes first and this PC's
    // last.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().GetSourceType(), CDeviceKey::DEVICEKEY_SOURCE_USB);
    EXPECT_EQ(list.front().GetLocationLabel(), L"stick");
    EXPECT_EQ(list.back().GetSourceType(), CDeviceKey::DEVICEKEY_SOURCE_THIS_PC);
    EXPECT_EQ(list.front().GetProperty().name, list.back().GetProperty().name);
    core->Terminate(); // stops the watcher
    USB::CEnumeratorExImplDataList devices;
    // After Terminate the watcher no longer gives a device list.
    EXPECT_FALSE(core->GetUSBEnumerator()->GetDevices(devices));
}

// The size limit of a memory's certificate file: a valid certificate of exactly the limit is
// listed, one of the next size a certificate can have is not; the volume reader itself takes
// a file of exactly its limit and refuses one byte more.
TEST(USBKeys, CertificateFileSizeLimit) {
    CTempDir dir;
    CFakeSystem fake(dir.Path());
    const std::string media = dir.Path() + "/media";
    const auto sdb = fake.AddDisk(fake.AddDevice("usb1/1-1", "0781", "5581", "A1"), "sdb", "8:16");
    fake.AddPartition(sdb, "sdb1", "8:17");
    fake.AddPartition(sdb, "sdb2", "8:18");
    fake.SetMountInfo("8:17 / " + media + "/exact\n8:18 / " + media + "/over\n");
    const std::size_t limit = CGetDeviceKeyUSBImpl::MAX_KEY_FILE_SIZE;
    const secure::STL::bytes key = USBKey(0x0781, 0x5581, L"A1");
    PutCertificateOfSize(media + "/exact", "exact", key, limit);
    // Sixteen bytes more keeps the size's remainder mod 16 that PutCertificateOfSize needs, so
    // this is the next size a certificate can have past the limit.
    PutCertificateOfSize(media + "/over", "over", key, limit + 16);

    CUSBEnumeratorImpl::COptions options;
    options.mountInfoPath = fake.mountInfo;
    options.watchUdev = false;
    CUSBEnumeratorImpl watcher(
        std::make_shared<USB::CEnumeratorSysfsImpl>(fake.sysfs, fake.mountInfo, fake.labels),
        options);
    ASSERT_TRUE(watcher.Start());
    utility::CObjectRelease<CGetDeviceKeyUSBImpl*> source(CGetDeviceKeyUSBImpl::Create(&watcher));
    CDeviceKeyList list;
    EXPECT_TRUE(source->GetDeviceKey(list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"exact@exact"}));

    const std::string folder = dir.Path() + "/volume";
    fs::create_directories(folder);
    // Boundary sizes around the limit. A read must succeed exactly when size is at most limit,
    // including an empty file, and a refused read must leave content empty.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, limit - 1, limit, limit + 1}) {
        SCOPED_TRACE(size);
        std::ofstream(folder + "/file", std::ios::binary | std::ios::trunc)
            << std::string(size, 'k');
        secure::STL::bytes content;
        const bool read = USB::CVolumeFile::Read(folder, "file", limit, content);
        EXPECT_EQ(read, size <= limit);
        EXPECT_EQ(content.size(), read ? size : 0);
    }
}
