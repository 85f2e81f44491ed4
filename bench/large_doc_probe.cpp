// Opens and saves large documents once, for measuring the whole process (wall time
// and peak resident size), on all cores or under taskset. Not a Google benchmark:
// each run does one thing and ends.
//
//   large_doc_probe make-psd FILE.psd [SIDE]  write a flat SIDE x SIDE RGB + alpha PSD
//                                       (30000 unless given), PackBits, every byte
//                                       zero (57 MB at 30000)
//   large_doc_probe psd FILE.psd        open a PSD as layers, as File > Open does
//   large_doc_probe make-page FILE.vyp  write the 30-layer A4 600 dpi page an artist
//                                       inked (bench/inked_page.h), about 36 MB
//   large_doc_probe open FILE.vyp       open a document
//   large_doc_probe show FILE.vyp [FRAME.png]  open a document and draw its first
//                                       frame as the canvas shows it: a full-HD
//                                       window, the view fitted to it, through the
//                                       view's update (the frame kept as a PNG when
//                                       asked, to look at)
//   large_doc_probe page FILE.vyp       what the artist waits for: makes FILE when
//                                       missing, then runs `show` in a fresh process
//                                       on every core this one may use and on the
//                                       first two of them, each with its goal
//   large_doc_probe open-save IN OUT    open a document, then save it elsewhere
//
// Each prints the seconds its own step took, so set-up is not counted in them.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/inked_page.h"
#include "bench/two_core_run.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/imageio/png_encoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/update_view_state.h"

namespace {

using namespace sarn;
using Clock = std::chrono::steady_clock;

constexpr int kPageW = bench::kInkedW;
constexpr int kPageH = bench::kInkedH;

std::u16string U16(const char* s) { return std::filesystem::path(s).u16string(); }

// Resident and peak resident size now, in MB, from /proc/self/status.
void PrintMemory(const char* when) {
  std::ifstream in("/proc/self/status");
  std::string line;
  long rss = 0, hwm = 0;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
  }
  std::printf("%s: resident %ld MB, peak %ld MB\n", when, rss / 1024, hwm / 1024);
}

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

int MakePage(const char* out) {
  CMangaSystem system;
  CMangaEngine e(nullptr, &system);
  if (!e.Initialize(kPageW, kPageH) || !bench::AddInkedLayers(&e)) return 2;
  const auto t = Clock::now();
  if (!SaveVYPProject(&e, U16(out), true, nullptr)) return 1;
  std::printf("save %.3f s, %d layers, %.1f MB\n", Since(t), e.layers.Count(),
              static_cast<double>(std::filesystem::file_size(out)) / 1e6);
  return 0;
}

// Peak resident size so far, in MB.
long PeakMB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  }
  return 0;
}

constexpr char kGoalEnv[] = "TAVRIK_LARGE_DOC_PROBE_GOAL";
constexpr double kGoalSeconds = 3.0;
constexpr long kGoalMB = 1024;

// Open, then the first frame the canvas shows: the application's view settings, the
// view fitted to a full-HD window (rulers shown) and one whole update.
int Show(const char* in, const char* framePng) {
  const auto start = Clock::now();
  CMangaSystem system;
  system.multiThread = true;
  system.scrollCache = true;
  system.rotFastPath = true;
  system.grid.gridShow = false;
  CMangaEngine e(nullptr, &system);
  CYRVOpenInfo info;
  if (!OpenVYPProject(&e, U16(in), nullptr, &info, nullptr)) return 1;
  const double open = Since(start);
  const long openPeak = PeakMB();
  const auto frameStart = Clock::now();
  CMangaView view;
  view.Initialize(&e);
  view.ResizeView(1920, 1080);
  view.event->OnZoomAdjust();
  view.UpdateView(nullptr);
  const double frame = Since(frameStart);
  const double total = Since(start);
  const long peak = PeakMB();
  std::printf(
      "%-12s open %.3f s (peak %ld MB), first fitted frame %.3f s at zoom %.3f (level %d), "
      "together %.3f s, peak %ld MB\n",
      bench::CoresLabel().c_str(), open, openPeak, frame, view.info->zoom, view.level, total, peak);
  if (std::getenv(kGoalEnv)) {
    const bool met = total <= kGoalSeconds && peak <= kGoalMB;
    std::printf("%-12s goal on two cores: at most %.0f s and %ld MB: %s\n", "", kGoalSeconds, kGoalMB,
                met ? "met" : "NOT MET");
  }
  if (framePng && !SavePng24(U16(framePng), *view.displayBuffer)) return 1;
  return 0;
}

// The page made when missing, then shown on all cores and on two.
int Page(char** argv) {
  const char* file = argv[2];
  if (!std::filesystem::exists(file)) {
    std::printf("making %s\n", file);
    if (const int made = MakePage(file); made != 0) return made;
  }
  std::printf("== open and first fitted frame of the inked 30-layer A4 page (%.1f MB)\n",
              static_cast<double>(std::filesystem::file_size(file)) / 1e6);
  std::vector<char*> show{argv[0], const_cast<char*>("show"), argv[2]};
  const bool all = bench::RunSelfOn({}, 3, show.data(), "TAVRIK_LARGE_DOC_PROBE_ALL");
  const bool two = bench::RunSelfOnTwoCores(3, show.data(), kGoalEnv);
  return all && two ? 0 : 1;
}

int Open(const char* in, const char* out) {
  CMangaSystem system;
  CMangaEngine e(nullptr, &system);
  CYRVOpenInfo info;
  auto t = Clock::now();
  if (!OpenVYPProject(&e, U16(in), nullptr, &info, nullptr)) return 1;
  std::printf("open %.3f s, %d layers\n", Since(t), e.layers.Count());
  PrintMemory("after open");
  if (!out) return 0;
  t = Clock::now();
  if (!SaveVYPProject(&e, U16(out), true, nullptr)) return 1;
  std::printf("save %.3f s\n", Since(t));
  return 0;
}

void PutBE(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int MakePsd(const char* out, uint32_t kSide) {
  constexpr uint32_t kChannels = 4;
  // One row of zeros in PackBits: runs of 128, then the rest.
  std::vector<char> row;
  for (uint32_t left = kSide; left > 0;) {
    const uint32_t n = left < 128 ? left : 128;
    row.push_back(static_cast<char>(257 - n));
    row.push_back(0);
    left -= n;
  }
  std::ofstream f(out, std::ios::binary);
  f.write("8BPS", 4);
  PutBE(f, 1, 2);
  for (int i = 0; i < 6; ++i) f.put(0);
  PutBE(f, kChannels, 2);
  PutBE(f, kSide, 4);
  PutBE(f, kSide, 4);
  PutBE(f, 8, 2);
  PutBE(f, 3, 2);  // RGB
  PutBE(f, 0, 4);  // colour mode data
  PutBE(f, 0, 4);  // resources
  PutBE(f, 0, 4);  // layers: none, the merged image only
  PutBE(f, 1, 2);  // PackBits
  for (uint32_t i = 0; i < kChannels * kSide; ++i) PutBE(f, static_cast<uint32_t>(row.size()), 2);
  for (uint32_t i = 0; i < kChannels * kSide; ++i)
    f.write(row.data(), static_cast<std::streamsize>(row.size()));
  return f.good() ? 0 : 1;
}

int Psd(const char* in) {
  CMangaSystem system;
  CMangaEngine e(nullptr, &system);
  TPSDOpenInfo info;
  const auto t = Clock::now();
  const bool ok = OpenPSD(U16(in), &e, true, false, nullptr, &info);
  std::printf("psd %s %.3f s, %d layers%s\n", ok ? "opened" : "failed", Since(t), e.layers.Count(),
              info.layersUnread ? " (merged image only)" : "");
  PrintMemory("after open");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make-psd" && (argc == 3 || argc == 4))
    return MakePsd(argv[2], argc == 4 ? static_cast<uint32_t>(std::atoi(argv[3])) : 30000);
  if (mode == "psd" && argc == 3) return Psd(argv[2]);
  if (mode == "make-page" && argc == 3) return MakePage(argv[2]);
  if (mode == "open" && argc == 3) return Open(argv[2], nullptr);
  if (mode == "show" && (argc == 3 || argc == 4)) return Show(argv[2], argc == 4 ? argv[3] : nullptr);
  if (mode == "page" && argc == 3) return Page(argv);
  if (mode == "open-save" && argc == 4) return Open(argv[2], argv[3]);
  std::fprintf(
      stderr,
      "usage: %s make-psd FILE | psd FILE | make-page FILE | open FILE | show FILE [PNG] | page FILE | "
      "open-save IN OUT\n",
      argv[0]);
  return 2;
}
