// One pass of the USB device source over a fake tree of 20 memories with 40 partitions, beside a
// plain walk of the same tree; then how many passes a burst of 100 notifications costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/usb/CEnumeratorSysfsImpl.h"
#include "app/usb/CUSBEnumeratorImpl.h"

namespace fs = std::filesystem;

namespace {

constexpr int DEVICES = 20;
constexpr double BUDGET_MS = 50.0;

// The fake system: <base>/sys, <base>/mountinfo (with 200 unrelated mounts, as on a busy
// desktop) and <base>/by-label.
struct CTree {
    std::string base, sysfs, mountInfo, labels;

    CTree() {
        char pattern[] = "/tmp/tivorn-bench-usb-XXXXXX";
        base = ::mkdtemp(pattern);
        sysfs = base + "/sys";
        mountInfo = base + "/mountinfo";
        labels = base + "/by-label";
        fs::create_directories(sysfs + "/class/block");
        fs::create_directories(labels);
        std::ofstream table(mountInfo);
        for (int i = 0; i < 200; ++i) {
            table << i + 30 << " 1 0:" << i + 40 << " / /run/other" << i
                  << " rw - tmpfs tmpfs rw\n";
        }
        for (int d = 0; d < DEVICES; ++d) {
            const std::string port = std::to_string(d / 4 + 1) + "." + std::to_string(d % 4 + 1);
            const std::string device = sysfs + "/devices/pci0000:00/0000:00:14.0/usb1/1-" +
                                       std::to_string(d / 4 + 1) + "/1-" + port;
            fs::create_directories(device);
            std::ofstream(device + "/idVendor") << "0781\n";
            std::ofstream(device + "/idProduct") << "5581\n";
            std::ofstream(device + "/serial") << "SERIAL" << d << "\n";
            const std::string name = "sd" + std::string(1, static_cast<char>('b' + d));
            const std::string disk =
                device + "/1-" + port + ":1.0/host" + std::to_string(d) + "/block/" + name;
            Block(disk, 8, d * 16, false);
            for (int p = 1; p <= 2; ++p) {
                Block(disk + "/" + name + std::to_string(p), 8, d * 16 + p, true);
                table << 300 + d * 2 + p << " 1 8:" << d * 16 + p << " / /media/u/" << name << p
                      << " rw - vfat /dev/" << name << p << " rw\n";
            }
        }
        // The hubs are USB devices too.
        for (int h = 1; h <= DEVICES / 4; ++h) {
            const std::string hub =
                sysfs + "/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(h);
            std::ofstream(hub + "/idVendor") << "05e3\n";
            std::ofstream(hub + "/idProduct") << "0608\n";
        }
    }
    ~CTree() { fs::remove_all(base); }

    void Block(const std::string& folder, int major, int minor, bool partition) {
        fs::create_directories(folder);
        std::ofstream(folder + "/dev") << major << ":" << minor << "\n";
        if (partition) {
            std::ofstream(folder + "/partition") << "1\n";
        }
        fs::create_symlink(folder, sysfs + "/class/block/" + fs::path(folder).filename().string());
    }
};

CTree& Tree() {
    static CTree tree;
    return tree;
}

double g_passNs = 0, g_walkNs = 0, g_passCpuNs = 0, g_walkCpuNs = 0;

void Pass(benchmark::State& state) {
    VRAX::USB::CEnumeratorSysfsImpl source(Tree().sysfs, Tree().mountInfo, Tree().labels);
    VRAX::USB::CEnumeratorExImplDataList devices;
    for (auto _ : state) {
        source.Enumerate(devices);
        benchmark::DoNotOptimize(devices);
    }
    if (devices.size() != DEVICES) {
        state.SkipWithError("wrong device count");
    }
}

// The reference: listing every entry of the same tree and reading nothing.
void TreeWalk(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t entries = 0;
        for (const auto& entry : fs::recursive_directory_iterator(Tree().sysfs)) {
            entries += entry.is_directory() ? 1 : 2;
        }
        benchmark::DoNotOptimize(entries);
    }
}

BENCHMARK(Pass)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeWalk)->Unit(benchmark::kMicrosecond);

class CTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                // Reported in µs. CPU time as well: on a loaded machine the wall time mostly
                // measures waiting for a core.
                const bool pass = run.run_name.function_name == "Pass";
                (pass ? g_passNs : g_walkNs) = run.GetAdjustedRealTime() * 1000.0;
                (pass ? g_passCpuNs : g_walkCpuNs) = run.GetAdjustedCPUTime() * 1000.0;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Counts the watcher's passes for 100 notifications sent as fast as possible, once while idle
// and once while a pass runs.
void Burst() {
    VRAX::CUSBEnumeratorImpl::COptions options;
    options.mountInfoPath = Tree().mountInfo;
    options.watchUdev = false;
    VRAX::CUSBEnumeratorImpl watcher(std::make_shared<VRAX::USB::CEnumeratorSysfsImpl>(
                                         Tree().sysfs, Tree().mountInfo, Tree().labels),
                                     options);
    watcher.Start();
    std::uint64_t worst = 0;
    for (int round = 0; round < 20; ++round) {
        const std::uint64_t before = watcher.GetPassCount();
        for (int i = 0; i < 100; ++i) {
            watcher.RequestRescan();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        worst = std::max(worst, watcher.GetPassCount() - before);
    }
    watcher.Stop();
    std::printf("burst: 100 notifications -> at most %llu passes (20 rounds)\n",
                static_cast<unsigned long long>(worst));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_passNs > 0 && g_walkNs > 0) {
        std::printf("pass over %d devices / 40 partitions: %.3f ms wall (%.3f of the %.0f ms "
                    "budget), %.3f ms CPU; %.2fx a plain walk of the tree (wall), %.2fx (CPU)\n",
                    DEVICES, g_passNs / 1e6, g_passNs / 1e6 / BUDGET_MS, BUDGET_MS,
                    g_passCpuNs / 1e6, g_passNs / g_walkNs, g_passCpuNs / g_walkCpuNs);
    }
    Burst();
    benchmark::Shutdown();
    return 0;
}
