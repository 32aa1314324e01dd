#include <gtest/gtest.h>

#include "app/usb/CEnumeratorSysfsImpl.h"
#include "app/usb/CMountTable.h"
#include "library/utility/StringConvert.h"
#include "tests/app/usb/CFakeSystem.h"
#include "tests/support/TestBytes.h"

using namespace tivorn::test;
using namespace VRAX::USB;

namespace {

// "vendor:product:serial" and each mounted volume as "name=mount point[label]".
std::vector<std::string> Describe(const CEnumeratorExImplDataList& devices) {
    std::vector<std::string> out;
    for (const auto& device : devices) {
        char identity[16];
        std::snprintf(identity, sizeof(identity), "%04x:%04x:", device.vendorId, device.productId);
        std::string text = identity + VRAXLibV3::utility::ToUtf8(device.serialNumber);
        ForEachMountedNode(device.tree, [&](const CEnumeratorExImplTreeData& node) {
            text += " " + node.name + "=" + node.mountPoint;
            if (!node.label.empty()) {
                text += "[" + VRAXLibV3::utility::ToUtf8(node.label) + "]";
            }
        });
        out.push_back(text);
    }
    return out;
}

} // namespace

// One tree with every kind of device the source must tell apart.
TEST(USBDeviceSource, FakeTree) {
    CTempDir dir;
    CFakeSystem fake(dir.Path());
    // A memory with two volumes, the second mounted twice and once more as a bind mount of
    // one of its folders (listed first, but not where its root is).
    const auto stick = fake.AddDevice("usb1/1-1", "0781", "5581", "4C530001");
    const auto sdb = fake.AddDisk(stick, "sdb", "8:16");
    fake.AddPartition(sdb, "sdb1", "8:17");
    fake.AddPartition(sdb, "sdb2", "8:18");
    fake.AddLabel("MY\\x20STICK", "sdb1");
    // Behind a hub, without a serial string, formatted without partitions.
    fake.AddHub("usb1/1-2");
    const auto behindHub = fake.AddDevice("usb1/1-2/1-2.4", "058f", "6387", std::nullopt);
    fake.AddDisk(behindHub, "sdc", "8:32");
    // A reader with nothing mounted, and a mounted disk that is not on USB.
    const auto reader = fake.AddDevice("usb1/1-10", "0bda", "0129", "2010");
    fake.AddPartition(fake.AddDisk(reader, "sdd", "8:48"), "sdd1", "8:49");
    fake.AddOtherDisk("loop0", "7:0");
    fake.SetMountInfo("8:18 /backup /srv/bound\n"
                      "8:17 / /media/u/MY\\040STICK\n"
                      "8:18 / /media/u/DATA\n"
                      "8:18 / /mnt/again\n"
                      "8:32 / /media/u/CARD\n"
                      "7:0 / /mnt/loop\n");

    CEnumeratorSysfsImpl source(fake.sysfs, fake.mountInfo, fake.labels);
    CEnumeratorExImplDataList devices;
    ASSERT_TRUE(source.Enumerate(devices));
    EXPECT_EQ(Describe(devices),
              (std::vector<std::string>{
                  "0781:5581:4C530001 sdb1=/media/u/MY STICK[MY STICK] sdb2=/media/u/DATA",
                  "058f:6387: sdc=/media/u/CARD"}));

    // Unmounting the card leaves its memory out; a fresh pass over the same tree is equal.
    fake.SetMountInfo("8:17 / /media/u/MY\\040STICK\n8:18 / /media/u/DATA\n");
    CEnumeratorExImplDataList again;
    ASSERT_TRUE(source.Enumerate(again));
    EXPECT_EQ(Describe(again), (std::vector<std::string>{Describe(devices)[0]}));
    CEnumeratorExImplDataList same;
    ASSERT_TRUE(source.Enumerate(same));
    EXPECT_EQ(same, again);

    // Without a mount table or a sysfs tree the source cannot read the system at all.
    EXPECT_FALSE(
        CEnumeratorSysfsImpl(fake.sysfs, dir.Path() + "/none", fake.labels).Enumerate(devices));
    EXPECT_FALSE(
        CEnumeratorSysfsImpl(dir.Path() + "/none", fake.mountInfo, fake.labels).Enumerate(devices));
}

TEST(USBDeviceSource, MountTableLines) {
    CMountTable table;
    table.Parse("36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw\n"
                "garbage\n"
                "37 35 x:1 / /bad rw - ext3 /dev/x rw\n"
                "38 35 8:1 / /a\\011b\\134c\\012 rw - vfat /dev/sdb1 rw\n"
                "39 35 8:2 / /trailing\\04 rw - vfat /dev/sdb2 rw\n"
                "40 35 4294967296:1 / /big rw - vfat /dev/x rw\n");
    ASSERT_EQ(table.GetEntries().size(), 3u);
    EXPECT_EQ(table.GetEntries()[0].root, "/mnt1");
    EXPECT_EQ(table.GetEntries()[1].mountPoint, "/a\tb\\c\n");
    EXPECT_EQ(table.GetEntries()[2].mountPoint, "/trailing\\04");
    const auto mounts = table.GetRootMounts();
    EXPECT_EQ(mounts.count({98, 0}), 0u);
    EXPECT_EQ(mounts.at({8, 1}), "/a\tb\\c\n");
}

TEST(USBDeviceSource, NaturalOrder) {
    const std::vector<std::pair<std::string, std::string>> ordered = {
        {"sdb2", "sdb10"}, {"1-2", "1-10"},   {"1-2.4", "1-10"}, {"usb1/1-9", "usb2/1-1"},
        {"a", "a1"},       {"sdb01", "sdb2"}, {"nvme0n1", "sda"}};
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(NaturalLess(a, b)) << a << " < " << b;
        EXPECT_FALSE(NaturalLess(b, a)) << b << " < " << a;
    }
    EXPECT_FALSE(NaturalLess("sdb1", "sdb1"));
}

// Two mounted memories come in the natural order of their places in the tree (port 2 before
// port 10), not in the order their folders or disks sort as text.
TEST(USBDeviceSource, MemoriesInNaturalOrderOfTheirPorts) {
    CTempDir dir;
    CFakeSystem fake(dir.Path());
    fake.AddDisk(fake.AddDevice("usb1/1-10", "0781", "5581", "TEN"), "sdb", "8:16");
    fake.AddDisk(fake.AddDevice("usb1/1-2", "0781", "5581", "TWO"), "sdc", "8:32");
    fake.SetMountInfo("8:16 / /media/u/TEN\n8:32 / /media/u/TWO\n");

    CEnumeratorSysfsImpl source(fake.sysfs, fake.mountInfo, fake.labels);
    CEnumeratorExImplDataList devices;
    ASSERT_TRUE(source.Enumerate(devices));
    EXPECT_EQ(Describe(devices), (std::vector<std::string>{"0781:5581:TWO sdc=/media/u/TWO",
                                                           "0781:5581:TEN sdb=/media/u/TEN"}));
}
