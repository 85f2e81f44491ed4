// The settings files read at start-up, grown far past their usual size as a
// damaged or hand-edited file can be: shortcut.xml read through
// CTavrikShortcut::Open, config.xml with many keys in section "MainWindow" merged
// into the store and read by CMainConfig::LoadConfig (whole, and cut short), and a
// brush list read by OpenBrush. Beside each, TinyXML-2's own LoadFile of the same
// file: our read on top of the parse should cost a small multiple of it, not grow
// with the square of the entries.
//
// Each file is read in 10,000, 30,000 and 100,000 entries, once cold ("First", its
// first read in the process) and then warm. Wanted: the 100,000 bindings in well
// under a second.

#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings/main_config.h"
#include "app/settings/tavrik_shortcut.h"
#include "bench/ms_ratio_reporter.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/brush_list_file.h"
#include "engine/util/code_page.h"

namespace sarn {
namespace {

// Entries of each file: the sizes for shortcut.xml, and the same growth for
// the others.
constexpr int kSizes[] = {10000, 30000, 100000};

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavrik-settings-bench-" + std::to_string(::getpid()));
  return folder;
}

std::string Write(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path path = Folder() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every command bound many times over (the last binding of each wins), with a few
// ids no command has, as a file merged by hand from several machines might be.
std::string ShortcutFile(int n) {
  CTavrikShortcut table;
  const char* keys[] = {"A", "B", "F5", "Del", "PgUp", ";", "5", "Left"};
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shortcut>\n";
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i) % (table.Patterns.size() + 3);
    const std::string id =
        k < table.Patterns.size() ? unicode_to_utf8(table.Patterns[k].Id) : "Unknown" + std::to_string(k);
    text += "    <Action id=\"" + id + "\" key=\"" + keys[i % 8] + "\" ctrl=\"" + (i % 3 ? "true" : "false") +
            "\" shift=\"false\" alt=\"" + (i % 5 ? "false" : "true") + "\"/>\n";
  }
  text += "</Shortcut>\n";
  return Write("shortcut" + std::to_string(n) + ".xml", text);
}

// The keys the main window writes, then many it does not know in the same section,
// and a few other sections.
std::string ConfigFile(int n) {
  CMainConfig config;
  CMangaSystem system;
  config.SaveConfig(system);
  for (const char* section : {"FormLayer", "FormBrush", "FormColor"}) ConfigSetNum(config.ConfigStore, section, "Left", 10);
  const std::string file = Write("config" + std::to_string(n) + ".xml", "");
  config.ConfigStore.Save(utf8_to_unicode(file));
  std::string text = ReadText(file);
  std::string extra;
  for (int i = 0; i < n; ++i)
    extra += "        <Extra" + std::to_string(i) + " type=\"num\" value=\"" + std::to_string(i) + "\"/>\n";
  text.insert(text.find("    </MainWindow>"), extra);
  return Write("config" + std::to_string(n) + ".xml", text);
}

// The same file cut short at nine tenths, as a crash while writing it leaves it: the
// store keeps what came before the damage.
std::string ConfigCutFile(int n) {
  const std::string text = ReadText(ConfigFile(n));
  return Write("config-cut" + std::to_string(n) + ".xml", text.substr(0, text.size() / 10 * 9));
}

std::string BrushFile(int n) {
  std::vector<CBrushInfo> brushes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    brushes[static_cast<size_t>(i)].name = u"Brush " + utf8_to_unicode(std::to_string(i));
    brushes[static_cast<size_t>(i)].group = i % 50;
  }
  std::vector<CBrushListGroup> groups(50);
  return Write("brush" + std::to_string(n) + ".xml", BrushListText(brushes, groups, 3));
}

void ShortcutOpen(benchmark::State& state, const std::string& file) {
  const std::u16string path = utf8_to_unicode(file);
  CTavrikShortcut table;
  for (auto _ : state) {
    if (table.Open(path) != TSettingsFileState::Read) state.SkipWithError("shortcut.xml not read");
    benchmark::DoNotOptimize(table.Patterns.data());
  }
}

void ConfigRead(benchmark::State& state, const std::string& file, TSettingsFileState expected) {
  const std::u16string path = utf8_to_unicode(file);
  for (auto _ : state) {
    CMainConfig config;
    CMangaSystem system;
    if (config.ConfigStore.Load(path) != expected) state.SkipWithError("config.xml not read as expected");
    config.LoadConfig(system);
    benchmark::DoNotOptimize(&system);
  }
}

void ConfigOpen(benchmark::State& state, const std::string& file) { ConfigRead(state, file, TSettingsFileState::Read); }

void ConfigCutOpen(benchmark::State& state, const std::string& file) {
  ConfigRead(state, file, TSettingsFileState::Damaged);
}

void BrushOpen(benchmark::State& state, const std::string& file) {
  const std::u16string path = utf8_to_unicode(file);
  for (auto _ : state) {
    std::vector<CBrushInfo> brushes;
    std::vector<CBrushListGroup> groups;
    int active = 0;
    if (!OpenBrush(path, brushes, groups, &active) || brushes.empty()) state.SkipWithError("brush list not read");
    benchmark::DoNotOptimize(brushes.data());
  }
}

// The parse of a damaged file fails at its end, having read it all.
void TinyXmlLoad(benchmark::State& state, const std::string& path, bool damaged) {
  for (auto _ : state) {
    tinyxml2::XMLDocument doc;
    if ((doc.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS) == damaged) state.SkipWithError("parse unexpected");
    benchmark::DoNotOptimize(doc.RootElement());
  }
}

struct TCase {
  const char* name;
  void (*ours)(benchmark::State&, const std::string&);
  std::string (*file)(int);
  bool damaged;
};

constexpr TCase kCases[] = {
    {"Shortcut", ShortcutOpen, ShortcutFile, false},
    {"Config", ConfigOpen, ConfigFile, false},
    {"ConfigCut", ConfigCutOpen, ConfigCutFile, true},
    {"Brush", BrushOpen, BrushFile, false},
};

// Names as "[First/]Ours/<file>/<entries>" and "[First/]TinyXML2/<file>/<entries>".
std::string Name(const char* when, const char* side, const TCase& c, int n) {
  return std::string(when) + side + "/" + c.name + "/" + std::to_string(n);
}

// The files are written before anything is timed; each size's first reads come
// before any of its warm ones.
void Register() {
  for (const TCase& c : kCases) {
    for (const int n : kSizes) {
      const std::string file = c.file(n);
      auto ours = [ours = c.ours, file](benchmark::State& s) { ours(s, file); };
      auto peer = [file, damaged = c.damaged](benchmark::State& s) { TinyXmlLoad(s, file, damaged); };
      benchmark::RegisterBenchmark(Name("First/", "Ours", c, n).c_str(), ours)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("First/", "TinyXML2", c, n).c_str(), peer)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("", "Ours", c, n).c_str(), ours)->Repetitions(5)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("", "TinyXML2", c, n).c_str(), peer)->Repetitions(5)->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sarn::Register();
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTinyXML-2's parse / our read of the same file (1/ratio: our read in parses)\n");
  for (const sarn::TCase& c : sarn::kCases) {
    for (const int n : sarn::kSizes) {
      for (const char* when : {"First/", ""}) {
        const std::string what = std::string("  ") + when + c.name + "/" + std::to_string(n);
        // A single run keeps its "/iterations:1" in the name.
        const std::string suffix = *when ? "/iterations:1" : "";
        PrintRatio(what.c_str(), reporter.ms, (sarn::Name(when, "Ours", c, n) + suffix).c_str(),
                   (sarn::Name(when, "TinyXML2", c, n) + suffix).c_str());
      }
    }
  }
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(sarn::Folder(), ec);
  return 0;
}
