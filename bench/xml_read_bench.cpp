// Files that carry one element of very many attributes, as a file someone sends
// might: config.xml, shortcut.xml, a single-file document (opened, its thumbnail and
// its facts read), and a project file, each with one element of 10^4, 10^5 and 10^6
// attributes (the last about 16 MB). Beside each, TinyXML-2's own parse of the same
// file, which compares each attribute with every earlier one on its element: 10^5
// take it half a minute, so that one is run only with --with_slow_peer (once), and
// 10^6 (about an hour) never. Wanted: every read done or refused within 0.3 s at
// 10^5 and 2 s at 10^6, on two cores.
//
// Last, two texts of 20 MB read whole: one made only of elements at the most
// attributes a parse takes (frame polygons of the most points), the worst a file
// that is read can cost, and one of small polygons as documents hold them.
//
// The whole table runs on all the cores the caller allows, then on two of them.

#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings/tavrik_shortcut.h"
#include "bench/ms_ratio_reporter.h"
#include "bench/two_core_run.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_container.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_document_info.h"
#include "engine/files/yrv_thumb.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/code_page.h"
#include "engine/util/config_file.h"
#include "engine/util/xml_file.h"

namespace sarn {
namespace {

constexpr const char* kPinnedEnv = "TAVRIK_XML_BENCH_PINNED";
constexpr int kCounts[] = {10000, 100000, 1000000};

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavrik-xml-bench-" + std::to_string(::getpid()));
  return folder;
}

std::string Write(const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path path = Folder() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A frame polygon's element of n attributes: "type", "num", then x and y of each
// point, as the document writer lays them out.
std::string Polygon(const char* name, int n) {
  std::string text =
      std::string("<") + name + " type=\"framePoly\" num=\"" + std::to_string((n - 2) / 2) + "\"";
  for (int i = 0; i + 3 < n + 1; i += 2) {
    const std::string index = std::to_string(i / 2);
    text += " x" + index + "=\"" + std::to_string(i % 4000) + ".5\" y" + index + "=\"" +
            std::to_string(i % 3000) + "\"";
  }
  return text + "/>\n";
}

std::string Insert(std::string text, const char* before, const std::string& element) {
  const size_t at = text.rfind(before);
  return at == std::string::npos ? text : text.insert(at, element);
}

std::string ConfigFile(int n) {
  return Write("config" + std::to_string(n) + ".xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n    <MainWindow>\n"
               "        <Left type=\"num\" value=\"5\"/>\n" +
                   Polygon("        Top", n) + "    </MainWindow>\n</Config>\n");
}

std::string ShortcutFile(int n) {
  return Write("shortcut" + std::to_string(n) + ".xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shortcut>\n" + Polygon("    Action", n) +
                   "</Shortcut>\n");
}

std::string ProjectFile(int n) {
  return Write("book" + std::to_string(n) + ".vyps",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project begin=\"1\">\n" +
                   Polygon("    Page", n) + "</Project>\n");
}

// A 400 x 300 page of one layer, with the crowded material in its root.
std::string DocumentFile(int n) {
  const std::filesystem::path made = Folder() / ("doc" + std::to_string(n) + ".vyp");
  if (std::filesystem::exists(made)) return made.string();
  CMangaSystem system;
  CMangaEngine engine(nullptr, &system);
  engine.Initialize(400, 300, kLayer32bpp);
  std::string xml;
  std::vector<uint8_t> records;
  if (!BuildYRVProject(&engine, true, nullptr, &xml, &records, nullptr)) return std::string();
  xml = Insert(xml, "</Tavrik>", Polygon("    Material", n));
  std::vector<uint8_t> bytes;
  if (!BuildVYP(xml, records.data(), static_cast<int64_t>(records.size()), &bytes)) return std::string();
  return Write("doc" + std::to_string(n) + ".vyp", std::string(bytes.begin(), bytes.end()));
}

// 20 MB of elements of n attributes.
std::string Elements(const char* name, int n) {
  const std::string element = Polygon("  Material", n);
  std::string text = "<Layer>\n";
  while (text.size() < (20u << 20)) text += element;
  return Write(name, text + "</Layer>\n");
}

std::string AtLimitFile(int) { return Elements("at-limit.xml", static_cast<int>(kXmlMaxAttributes)); }
std::string SmallFile(int) { return Elements("small.xml", 10); }

// The XML of a file: the whole file, or a document's own part.
std::string XmlOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string xml;
  CPackerDecode records;
  int start = 0, end = 0;
  if (OpenVYPMem(bytes.data(), static_cast<int64_t>(bytes.size()), &xml, &records, &start, &end)) return xml;
  return bytes;
}

bool ReadConfig(const std::u16string& path) {
  CConfigFile config;
  return config.Load(path) == TSettingsFileState::Read;
}

bool ReadShortcut(const std::u16string& path) {
  CTavrikShortcut table;
  return table.Open(path) == TSettingsFileState::Read;
}

bool ReadProject(const std::u16string& path) {
  CMangaProjectView project;
  bool missing = false;
  return project.Open(path, &missing);
}

bool OpenDocument(const std::u16string& path) {
  static CMangaSystem system;
  CMangaEngine engine(nullptr, &system);
  engine.Initialize(16, 16, kLayer32bpp);
  CYRVOpenInfo info;
  return OpenVYPProject(&engine, path, nullptr, &info, nullptr);
}

bool ReadThumb(const std::u16string& path) {
  CImage32 thumb;
  int w = 0, h = 0;
  return OpenVYPThumb(&thumb, path, &w, &h);
}

bool ReadFacts(const std::u16string& path) {
  CYRVDocumentInfo info;
  return OpenVYPDocumentInfo(path, &info);
}

bool ParseText(const std::u16string& path) {
  tinyxml2::XMLDocument doc;
  return LoadXmlFile(path, &doc);
}

struct TCase {
  const char* name;
  std::string (*file)(int);
  bool (*read)(const std::u16string&);
  bool single;  // one file, not one a count
};

const TCase kCases[] = {
    {"Config", ConfigFile, ReadConfig, false},       {"Shortcut", ShortcutFile, ReadShortcut, false},
    {"Document", DocumentFile, OpenDocument, false}, {"Thumb", DocumentFile, ReadThumb, false},
    {"Facts", DocumentFile, ReadFacts, false},       {"Project", ProjectFile, ReadProject, false},
    {"AtLimit", AtLimitFile, ParseText, true},       {"Small", SmallFile, ParseText, true},
};

std::string Name(const char* side, const TCase& c, int n) {
  return std::string(side) + "/" + c.name + (c.single ? "" : "/" + std::to_string(n));
}

bool SlowPeer(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--with_slow_peer") == 0) return true;
  return false;
}

void Register(bool slowPeer) {
  for (const TCase& c : kCases) {
    for (const int n : kCounts) {
      if (c.single && n != kCounts[0]) continue;
      const std::string file = c.file(n);
      if (file.empty()) continue;
      const std::u16string path = utf8_to_unicode(file);
      const bool read = c.single;  // the crowded files are refused, the one at the limit read
      benchmark::RegisterBenchmark(Name("Ours", c, n).c_str(),
                                   [c, path, read](benchmark::State& s) {
                                     for (auto _ : s) {
                                       if (c.read(path) != read)
                                         s.SkipWithError(read ? "not read" : "not refused");
                                     }
                                   })
          ->Repetitions(3)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      // The library's parse of the same XML, at 10^5 only once on request.
      if (n > 100000 || (n == 100000 && !slowPeer)) continue;
      const std::string xml = XmlOf(file);
      benchmark::RegisterBenchmark(Name("TinyXML2", c, n).c_str(),
                                   [xml](benchmark::State& s) {
                                     for (auto _ : s) {
                                       tinyxml2::XMLDocument doc;
                                       if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
                                         s.SkipWithError("no parse");
                                     }
                                   })
          ->Iterations(1)
          ->Repetitions(n >= 100000 ? 1 : 3)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  std::vector<char*> given(argv, argv + argc);
  const bool pinned = std::getenv(sarn::kPinnedEnv) != nullptr;
  const bool slowPeer = sarn::SlowPeer(argc, argv);
  std::vector<char*> args;
  for (char* a : given)
    if (std::strcmp(a, "--with_slow_peer") != 0) args.push_back(a);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  sarn::Register(slowPeer);
  std::printf("== XML files with one crowded element, %s\n", sarn::bench::CoresLabel().c_str());
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTinyXML-2's parse / our read of the same file (%s)\n", sarn::bench::CoresLabel().c_str());
  for (const sarn::TCase& c : sarn::kCases) {
    for (const int n : sarn::kCounts) {
      if (c.single && n != sarn::kCounts[0]) continue;
      const std::string what = "  " + sarn::Name("", c, n).substr(1);
      const std::string peer = sarn::Name("TinyXML2", c, n) + "/iterations:1";
      PrintRatio(what.c_str(), reporter.ms, (sarn::Name("Ours", c, n) + "/real_time").c_str(),
                 (peer + "/real_time").c_str());
    }
  }
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(sarn::Folder(), ec);
  if (!pinned &&
      !sarn::bench::RunSelfOnTwoCores(static_cast<int>(given.size()), given.data(), sarn::kPinnedEnv)) {
    std::printf("(the run on two cores could not be made)\n");
  }
  return 0;
}
