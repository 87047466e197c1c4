// The settings store on generated settings files of 10,000 and 20,000 mixed keys (integers, some
// negative, flags, texts, reals, dates, data, small arrays and dictionaries), against libplist's
// own work on the same bytes, in one run:
//   SettingsLoad: a new store over the file answering its first key (the file read and parsed),
//   against SettingsParseFloor, libplist parsing the same bytes: goal at most 1.3 times;
//   SettingsSync: 100 keys changed, then synchronize (lock, the file read again, the changes
//   applied, the XML written to a temporary file, flushed and renamed), against SettingsSyncFloor,
//   libplist parsing and serialising the same bytes: goal at most 1.3 times;
//   SettingsLoadReadAll: the load followed by every key read as an object, for information.
// Growth (twice the keys, at most 2.2 times the instructions) is measured with callgrind, counting
// inside the benchmark functions, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*settingsSyncBench*'
//       bench_settings_store_bench --benchmark_filter='^SettingsSync/10000$'
#include <benchmark/benchmark.h>

#include <plist/plist.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/foundation/Foundation.h"
#include "platform/store/PlatformUserDefaults.h"

namespace {

using namespace tsr;
namespace PS = tsr::platformstore;

std::string settingsBenchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-settings-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

std::string settingsBenchKey(int i) { return "Setting." + std::to_string(i % 97) + ".key" + std::to_string(i); }

// The XML of a settings file of count keys, written by libplist itself.
const std::string& settingsBenchBytes(int count) {
    static std::map<int, std::string> made;
    std::string& bytes = made[count];
    if (!bytes.empty()) return bytes;
    plist_t root = plist_new_dict();
    for (int i = 0; i < count; ++i) {
        plist_t value = nullptr;
        switch (i % 8) {
            case 0: value = plist_new_uint(static_cast<uint64_t>(int64_t{i} * 7919 - 40000)); break;
            case 1: value = plist_new_bool(i % 3 == 0); break;
            case 2:
                value = plist_new_string(("value of setting " + std::to_string(i) + " with some text").c_str());
                break;
            case 3: value = plist_new_real(i / 7.0); break;
            case 4: value = plist_new_date(400000000 + i, 0); break;
            case 5: {
                const std::string bytes(24 + i % 40, static_cast<char>(i));
                value = plist_new_data(bytes.data(), bytes.size());
                break;
            }
            case 6:
                value = plist_new_array();
                for (int j = 0; j < 3; ++j)
                    plist_array_append_item(value, plist_new_string(("item" + std::to_string(j)).c_str()));
                break;
            default:
                value = plist_new_dict();
                plist_dict_set_item(value, "name", plist_new_string("account"));
                plist_dict_set_item(value, "port", plist_new_uint(8080 + i % 10));
                break;
        }
        plist_dict_set_item(root, settingsBenchKey(i).c_str(), value);
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    bytes.assign(xml, length);
    plist_to_xml_free(xml);
    plist_free(root);
    return bytes;
}

std::string settingsBenchFile(int count) {
    const std::string path = settingsBenchFolder() + "/settings-" + std::to_string(count) + ".plist";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << settingsBenchBytes(count);
    return path;
}

void settingsParseFloorBench(benchmark::State& state) {
    const std::string& bytes = settingsBenchBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}

void settingsLoadBench(benchmark::State& state) {
    const std::string path = settingsBenchFile(static_cast<int>(state.range(0)));
    const Ref<String> key = String::fromUTF8(settingsBenchKey(0));
    for (auto _ : state) {
        PS::PlatformUserDefaults store(path);
        benchmark::DoNotOptimize(store.objectForKey(key.get()));
    }
}

void settingsLoadReadAllBench(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = settingsBenchFile(count);
    std::vector<Ref<String>> keys;
    for (int i = 0; i < count; ++i) keys.push_back(String::fromUTF8(settingsBenchKey(i)));
    for (auto _ : state) {
        PS::PlatformUserDefaults store(path);
        for (const Ref<String>& key : keys) benchmark::DoNotOptimize(store.objectForKey(key.get()));
    }
}

void settingsSyncFloorBench(benchmark::State& state) {
    const std::string& bytes = settingsBenchBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        benchmark::DoNotOptimize(xml);
        plist_to_xml_free(xml);
        plist_free(root);
    }
}

void settingsSyncBench(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = settingsBenchFile(count);
    PS::PlatformUserDefaults store(path);
    std::vector<Ref<String>> keys;
    for (int i = 0; i < 100; ++i) keys.push_back(String::fromUTF8(settingsBenchKey(i * (count / 100))));
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const Ref<String>& key : keys) store.setInteger(round, key.get());
        if (!store.synchronize()) state.SkipWithError("synchronize failed");
    }
}

BENCHMARK(settingsParseFloorBench)->Name("SettingsParseFloor")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(settingsLoadBench)->Name("SettingsLoad")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(settingsLoadReadAllBench)->Name("SettingsLoadReadAll")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(settingsSyncFloorBench)->Name("SettingsSyncFloor")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(settingsSyncBench)->Name("SettingsSync")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"load 10,000 keys / libplist parse", "SettingsLoad/10000", "SettingsParseFloor/10000", 1.3},
        {"load 20,000 keys / libplist parse", "SettingsLoad/20000", "SettingsParseFloor/20000", 1.3},
        {"synchronize 100 of 10,000 / parse+write", "SettingsSync/10000", "SettingsSyncFloor/10000", 1.3},
        {"synchronize 100 of 20,000 / parse+write", "SettingsSync/20000", "SettingsSyncFloor/20000", 1.3},
        {"load and read all 10,000 / libplist parse", "SettingsLoadReadAll/10000", "SettingsParseFloor/10000", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::filesystem::remove_all(settingsBenchFolder());
    return 0;
}
