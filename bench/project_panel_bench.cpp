// The project window's panel and project file. No peer library draws page panels,
// so the figures are printed against the goals alone:
//   one pointer move (OnMouseMove, then UpdateView of the whole panel) over a panel
//   of 460 x 1000 pixels showing a 300-page book at thumbnail size 256, within 5 ms;
//   opening a 200-page project, every page's thumbnail and information read from
//   its document, within 1 s.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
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

// 200 page documents of an A4 page at 150 dpi with some ink, saved once.
class CBenchBook {
 public:
  std::string folder;
  CBenchBook() {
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
    for (int i = 0; i < 200; ++i) {
      const std::string name = std::to_string(1000 + i) + ".vyp";
      if (i == 0) {
        SaveVYPProject(&doc, utf8_to_unicode(folder + name), true, nullptr);
      } else {
        std::filesystem::copy_file(folder + "1000.vyp", folder + name);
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
  static CBenchBook book;
  CMangaProjectView view;
  const std::u16string path = utf8_to_unicode(book.folder + "book.vyps");
  for (auto _ : state) {
    bool missing = false;
    if (!view.Open(path, &missing) || missing || view.pages.size() != 200) {
      state.SkipWithError("the book did not open whole");
      break;
    }
  }
}
BENCHMARK(BM_ProjectOpen200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ngoals\n");
  auto show = [&](const char* what, const char* name, double goal) {
    auto it = reporter.ms.find(name);
    if (it != reporter.ms.end()) std::printf("  %s: %.3f ms (at most %.0f)\n", what, it->second, goal);
  };
  show("300-page panel move at size 256", "BM_ProjectPanelMove300", 5.0);
  show("opening a 200-page project", "BM_ProjectOpen200", 1000.0);
  benchmark::Shutdown();
  return 0;
}
