// The settings store on a file of many values: the window's start (open the settings key and
// read its eight values) and its close (write the eight values), as the window runs them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/reg_ini_file.h"
#include "platform/reg_store.h"
#include "platform/reg_text.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "\\Software\\Drevalk";
constexpr const char* kSection = "Tallisk";

// A store folder holding a file of `count` text values besides the window's own, removed when
// the benchmark ends.
class BigStore {
 public:
  explicit BigStore(std::int64_t count) {
    std::string pattern = (fs::temp_directory_path() / "tallisk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    file_ = root_ / "Tallisk.reg";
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
    std::ofstream(file_, std::ios::binary) << text << '\n';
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

// The text of a store of `count` values, as BigStore writes it.
std::string BigText(std::int64_t count) {
  const BigStore big(count);
  std::ifstream in(big.file(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

BENCHMARK(BM_ParseText)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatText)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStart)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowClose)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallisk

BENCHMARK_MAIN();
