// The settings store on files of many values: reading and writing the REGEDIT4 text alone,
// one value written through the store, and the window's start (open the settings key, read its
// eight values) and close (write them), as the window runs them. Every step must stay linear
// in the size of the file: 100,000 values take well under a second.
//
//   build/<folder>/bench/reg_store_bench [--benchmark_filter=REGEX]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/reg_ini_file.h"
#include "platform/reg_store.h"
#include "platform/reg_text.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "\\Software\\Drevalk";
constexpr const char* kSection = "Tallisk";

// A store's text: the window's eight values and `count` more in its section.
std::string BigText(std::int64_t count) {
  std::string text =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
      "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\n"
      "\"Pfad\"=\"/home/benutzer/quellen/\"\n\"Zeichenfolge\"=\"class\"\n"
      "\"Parsen\"=\"1\"\n\"Unterverzeichnisse\"=\"1\"\n\"Kommentare\"=\"0\"\n"
      "\"Leerzeilen\"=\"1\"\n\"Dateitypen\"=\"*.cpp;*.h;*.pas;\"\n\"Selected\"=\"*.cpp;\"\n";
  for (std::int64_t i = 0; i < count; ++i) {
    text += "\"Wert" + std::to_string(i) + "\"=\"C:\\\\Quellen\\\\Projekt\\\\" +
            std::to_string(i * 7919) + "\"\n";
  }
  return text + '\n';
}

// A temporary folder holding a store of BigText(count), removed when the benchmark ends.
class BigStore {
 public:
  explicit BigStore(std::int64_t count) {
    std::string pattern = (fs::temp_directory_path() / "tallisk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    file_ = root_ / "Tallisk.reg";
    std::ofstream(file_, std::ios::binary) << BigText(count);
  }
  BigStore(const BigStore&) = delete;
  BigStore& operator=(const BigStore&) = delete;
  ~BigStore() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& file() const { return file_; }

 private:
  fs::path root_;
  fs::path file_;
};

void BM_ParseText(benchmark::State& state) {
  const std::string text = BigText(state.range(0));
  for (auto _ : state) {
    RegDocument doc;
    benchmark::DoNotOptimize(ParseRegText(text, &doc));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_FormatText(benchmark::State& state) {
  RegDocument doc;
  ParseRegText(BigText(state.range(0)), &doc);
  for (auto _ : state) benchmark::DoNotOptimize(FormatRegText(doc));
}

// One changed value: re-read under the lock, write, flush to disk, rename.
void BM_SetOneValue(benchmark::State& state) {
  const BigStore big(state.range(0));
  RegStore store(big.file());
  RegKey key{};
  if (store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key) != ERROR_SUCCESS) {
    state.SkipWithError("cannot open the section");
    return;
  }
  char digit = '0';
  for (auto _ : state) {
    digit = digit == '0' ? '1' : '0';
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(digit), 0};
    benchmark::DoNotOptimize(store.SetValueEx(key, "Parsen", REG_SZ, data, 2));
  }
}

void BM_WindowStart(benchmark::State& state) {
  const BigStore big(state.range(0));
  for (auto _ : state) {
    RegStore store(big.file());
    RegIniFile ini(store, kKey);
    benchmark::DoNotOptimize(ini.ReadString(kSection, "Pfad", "/"));
    benchmark::DoNotOptimize(ini.ReadString(kSection, "Zeichenfolge", "class"));
    for (const char* name : {"Parsen", "Unterverzeichnisse", "Kommentare", "Leerzeilen"}) {
      benchmark::DoNotOptimize(ini.ReadBool(kSection, name, true));
    }
    benchmark::DoNotOptimize(ini.ReadString(kSection, "Dateitypen", ""));
    benchmark::DoNotOptimize(ini.ReadString(kSection, "Selected", ""));
  }
}

void BM_WindowClose(benchmark::State& state) {
  const BigStore big(state.range(0));
  bool tick = false;
  for (auto _ : state) {
    // Every close changes every value, so each of the eight writes replaces the file.
    tick = !tick;
    RegStore store(big.file());
    RegIniFile ini(store, kKey);
    ini.WriteString(kSection, "Pfad", tick ? "/a/" : "/b/");
    ini.WriteString(kSection, "Zeichenfolge", tick ? "class" : "struct");
    for (const char* name : {"Unterverzeichnisse", "Parsen", "Kommentare", "Leerzeilen"}) {
      ini.WriteBool(kSection, name, tick);
    }
    ini.WriteString(kSection, "Dateitypen", tick ? "*.cpp;" : "*.h;");
    ini.WriteString(kSection, "Selected", tick ? "*.cpp;" : "");
  }
}

BENCHMARK(BM_ParseText)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatText)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetOneValue)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStart)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowClose)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallisk

BENCHMARK_MAIN();
