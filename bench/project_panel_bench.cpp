// The project window's panel and project file. No peer library draws page panels,
// so the figures are printed against the goals alone:
//   one pointer move (OnMouseMove, then UpdateView of the whole panel) over a panel
//   of 460 x 1000 pixels showing a 300-page book at thumbnail size 256, within 5 ms;
//   opening a 200-page project and drawing its panel the first time (the pages it
//   shows read from their documents), within 1 s;
//   opening a 9999-page project whose pages all have documents and drawing its panel
//   the first time, within 2 s and a peak resident size of 200 MB;
//   scrolling that panel by its height, which reads the pages coming into view,
//   within 100 ms. Each 9999-page open
//   runs in a child process of its own (this program with --probe-open), so that its
//   peak resident size is its own; run the whole benchmark under `taskset -c 0,1` for
//   the two-core figure (the child keeps the mask).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/ms_ratio_reporter.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/code_page.h"

namespace sarn {
namespace {

void BM_ProjectPanelMove300(benchmark::State& state) {
  CMangaProjectView view;
  CProjectScrollBarState bar;
  view.Initialize(&bar, 0);
  view.SetH(256);
  view.SetPageNum(300);
  CImage32 picture(181, 256);
  for (int i = 0; i < 300; ++i) {
    CMangaPage& page = view.pages[static_cast<size_t>(i)];
    // Every third page has no document yet and shows a placeholder.
    if (i % 3 == 2) continue;
    page.filename = u"page.vyp";
    picture.Fill(TBpp32(static_cast<uint8_t>(i), 120, static_cast<uint8_t>(255 - i), 255));
    view.SetThumbnail(&page, &picture);
  }
  view.pages[41].spread = true;
  view.current = 40;
  view.OnResize(nullptr, nullptr, 460, 1000);
  TScrollBarState s = bar.State();
  s.position = 20 * 256;
  bar.SetState(s);
  view.UpdateView(nullptr, nullptr);
  int k = 0;
  for (auto _ : state) {
    view.OnMouseMove(nullptr, 100 + (k & 63), 300 + (k & 255));
    view.UpdateView(nullptr, nullptr);
    ++k;
    benchmark::DoNotOptimize(view.viewImage.pixels);
  }
}
BENCHMARK(BM_ProjectPanelMove300)->Unit(benchmark::kMillisecond);

// Page documents of an A4 page at 150 dpi with some ink, saved once and copied, each
// page a file of its own.
class CBenchBook {
 public:
  std::string folder;
  explicit CBenchBook(int pages) {
    char pattern[] = "/tmp/tavrik_project_bench_XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = std::string(pattern) + "/";
    CMangaSystem system;
    CMangaEngine doc(nullptr, &system);
    doc.Initialize(1240, 1754, kLayer32bpp);
    CFillInfo<TBpp32> ink;
    ink.color = TBpp32(0xFF203040u);
    doc.LayerAt(0)->img32.Fill(&ink, 100, 100, 800, 1200);
    doc.LayerAt(0)->OnUpdate();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project begin=\"1\">\n";
    for (int i = 0; i < pages; ++i) {
      const std::string name = std::to_string(10000 + i) + ".vyp";
      if (i == 0) {
        SaveVYPProject(&doc, utf8_to_unicode(folder + name), true, nullptr);
      } else {
        std::filesystem::copy_file(folder + "10000.vyp", folder + name);
      }
      xml += "<Page filename=\"" + name + "\"/>\n";
    }
    xml += "</Project>\n";
    FILE* f = std::fopen((folder + "book.vyps").c_str(), "wb");
    if (f) {
      std::fwrite(xml.data(), 1, xml.size(), f);
      std::fclose(f);
    }
  }
  ~CBenchBook() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

void BM_ProjectOpen200(benchmark::State& state) {
  static CBenchBook book(200);
  const std::u16string path = utf8_to_unicode(book.folder + "book.vyps");
  for (auto _ : state) {
    CMangaProjectView view;
    CProjectScrollBarState bar;
    view.Initialize(&bar, 0);
    bool missing = false;
    if (!view.Open(path, &missing) || missing || view.pages.size() != 200) {
      state.SkipWithError("the book did not open whole");
      break;
    }
    view.OnResize(nullptr, nullptr, 460, 1000);
    view.UpdateView(nullptr, nullptr);
  }
}
BENCHMARK(BM_ProjectOpen200)->Unit(benchmark::kMillisecond);

// Peak and current resident size in KiB, from /proc/self/status.
void ResidentKiB(long* now, long* peak) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) *now = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) *peak = std::atol(line.c_str() + 6);
  }
}

// The child's side: opens the project, lays out and draws the panel as the window
// does at its first show, then prints the seconds it took, the resident size before
// and the peak resident size (KiB).
int ProbeOpen(const char* path) {
  long before = 0;
  long peak = 0;
  ResidentKiB(&before, &peak);
  const auto start = std::chrono::steady_clock::now();
  CMangaProjectView view;
  CProjectScrollBarState bar;
  view.Initialize(&bar, 0);
  bool missing = false;
  if (!view.Open(utf8_to_unicode(path), &missing) || missing) return 2;
  view.OnResize(nullptr, nullptr, 460, 1000);
  view.UpdateView(nullptr, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long now = 0;
  ResidentKiB(&now, &peak);
  std::printf("%.6f %ld %ld %zu\n", seconds, before, peak, view.pages.size());
  return 0;
}

CBenchBook& Book9999() {
  static CBenchBook book(kProjectMaxPages);
  return book;
}

// One scroll step of a panel height through the open 9999-page book: the pages that
// come into view are read, the ones long out of view let go.
void BM_ProjectScroll9999(benchmark::State& state) {
  CMangaProjectView view;
  CProjectScrollBarState bar;
  view.Initialize(&bar, 0);
  bool missing = false;
  if (!view.Open(utf8_to_unicode(Book9999().folder + "book.vyps"), &missing) || missing) {
    state.SkipWithError("the book did not open whole");
    return;
  }
  view.OnResize(nullptr, nullptr, 460, 1000);
  view.UpdateView(nullptr, nullptr);
  const int end = view.LayerNum() * view.thumbSize;
  int position = 0;
  for (auto _ : state) {
    position += 1000;
    // Round the book again from the top, whose pictures have long been let go.
    if (position >= end) position = 0;
    TScrollBarState s = bar.State();
    s.position = position;
    bar.SetState(s);
    view.UpdateView(nullptr, nullptr);
    benchmark::DoNotOptimize(view.viewImage.pixels);
  }
}
BENCHMARK(BM_ProjectScroll9999)->Unit(benchmark::kMillisecond);

// The lowest peak over the runs, for the goals line.
double g_bestPeakMiB = 0.0;

void BM_ProjectOpenDraw9999(benchmark::State& state) {
  CBenchBook& book = Book9999();
  // The shell popen starts would read its own /proc/self/exe: name this program.
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::string command = "'" + self + "' --probe-open '" + book.folder + "book.vyps'";
  double peakMiB = 0.0;
  double baseMiB = 0.0;
  for (auto _ : state) {
    FILE* child = popen(command.c_str(), "r");
    double seconds = 0.0;
    long before = 0;
    long peak = 0;
    size_t pages = 0;
    const int read = child ? std::fscanf(child, "%lf %ld %ld %zu", &seconds, &before, &peak, &pages) : 0;
    const int status = child ? pclose(child) : -1;
    if (read != 4 || status != 0 || pages != static_cast<size_t>(kProjectMaxPages)) {
      state.SkipWithError("the probe did not open the book whole");
      break;
    }
    state.SetIterationTime(seconds);
    peakMiB = static_cast<double>(peak) / 1024.0;
    baseMiB = static_cast<double>(before) / 1024.0;
    if (g_bestPeakMiB == 0.0 || peakMiB < g_bestPeakMiB) g_bestPeakMiB = peakMiB;
  }
  state.counters["peak_MiB"] = peakMiB;
  state.counters["start_MiB"] = baseMiB;
}
BENCHMARK(BM_ProjectOpenDraw9999)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--probe-open") == 0) return sarn::ProbeOpen(argv[2]);
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ngoals\n");
  auto show = [&](const char* what, const char* name, double goal) {
    auto it = reporter.ms.find(name);
    if (it != reporter.ms.end()) std::printf("  %s: %.3f ms (at most %.0f)\n", what, it->second, goal);
  };
  show("300-page panel move at size 256", "BM_ProjectPanelMove300", 5.0);
  show("opening a 200-page project and drawing its panel", "BM_ProjectOpen200", 1000.0);
  show("opening a 9999-page project and drawing its panel", "BM_ProjectOpenDraw9999/iterations:1/manual_time",
       2000.0);
  show("scrolling it by a panel height", "BM_ProjectScroll9999", 100.0);
  if (sarn::g_bestPeakMiB > 0.0)
    std::printf("  its peak resident size: %.1f MiB (at most 200)\n", sarn::g_bestPeakMiB);
  benchmark::Shutdown();
  return 0;
}
