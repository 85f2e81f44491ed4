// Runs the real executable's stroke replay with no display: the picture it saves,
// the layers of a document it edits, and a bad script that writes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/vyp_project.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/imageio/png_decoder.h"
#include "engine/raster/image32.h"
#include "platform/utf16_text.h"

namespace sarn {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named by the pid and the test name, emptied before and removed
// after, so files from one run never reach another.
class ReplayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tavrik_replay_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  void Write(const char* name, const std::string& text) const { std::ofstream(Path(name), std::ios::binary) << text; }

  // The executable with no display to reach; its exit code, stderr in *err.
  int Run(const std::string& args, std::string* err = nullptr) const {
    const std::string errPath = Path("stderr.txt");
    // Display variables are unset so the replay must run headless; stdout goes to stdout.txt,
    // where the timings test reads it.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(TAVRIK_APP_BIN) +
                            "' " + args + " >'" + Path("stdout.txt") + "' 2>'" + errPath + "'";
    const int status = std::system(cmd.c_str());
    if (err) {
      std::ifstream in(errPath);
      std::stringstream ss;
      ss << in.rdbuf();
      *err = ss.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

// Header lines for brush, width, colour and stroke, then one "x y" line per point with six
// decimals, closed by "end".
std::string StrokeScript(const std::vector<CVector2<double>>& points) {
  std::string s = "brush pen\nwidth 500\ncolor 0xFFFF0000\nstroke\n";
  char line[64];
  for (const auto& p : points) {
    std::snprintf(line, sizeof line, "%.6f %.6f\n", p.x, p.y);
    s += line;
  }
  return s + "end\n";
}

TEST_F(ReplayCommandTest, ARedStrokeOnANewPageSavedAsPng) {
  std::vector<CVector2<double>> path;
  SetStroke(path, 200);
  Write("s.txt", StrokeScript(path));
  std::string err;
  ASSERT_EQ(Run("--replay " + Path("s.txt") + " --new 3000 3000 --out " + Path("o.png"), &err), 0) << err;
  // An outside checker validates the file's structure before the app's own loader decodes it.
  EXPECT_EQ(std::system(("pngcheck -q '" + Path("o.png") + "' >/dev/null").c_str()), 0);
  CImage32 image;
  ASSERT_TRUE(LoadPng32(Utf8ToUtf16(Path("o.png").c_str()), &image, nullptr));
  ASSERT_EQ(image.width, 3000);
  ASSERT_EQ(image.height, 3000);
  // Each sampled point lies under the 500-wide stroke, so it must be fully opaque red.
  for (const auto& p : {path[0], path[60], path[120], path[199]}) {
    const TBpp32 px = image.PixelGet(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(px.r, 255) << p.x << "," << p.y;
    EXPECT_EQ(px.g, 0);
    EXPECT_EQ(px.b, 0);
    EXPECT_EQ(px.a, 255);
  }
  // Inside the open quarter of the circle the page is untouched.
  for (int y = 2300; y <= 2400; y += 10)
    for (int x = 600; x <= 700; x += 10) EXPECT_EQ(image.PixelGet(x, y).a, 0) << x << "," << y;
}

TEST_F(ReplayCommandTest, OpeningADocumentChangesOnlyTheActiveLayer) {
  {
    CMangaMobile m;
    m.CanvasNew(400, 300);
    m.AddLayer32();
    m.AddLayer32();
    ASSERT_EQ(m.Engine->layers.Count(), 3);
    for (int i = 0; i < 3; ++i) m.Engine->LayerAt(i)->img32.PixelSet(10 + i, 10, TBpp32(0xFF00FF00u + i));
    m.Engine->SetActive(1);
    // The saved document records layer 1 as active, and the replay must draw only there.
    ASSERT_TRUE(SaveVYPProject(m.Engine, Utf8ToUtf16(Path("in.vyp").c_str()), true, nullptr));
  }
  std::string script = "width 40\ncolor 0xFF0000FF\nstroke\n";
  // Points run from (100, 100) to (300, 200), each line with a third number 0.5 after x and y.
  for (int x = 100; x <= 300; x += 10) script += std::to_string(x) + " " + std::to_string(100 + (x - 100) / 2) + " 0.5\n";
  Write("s.txt", script + "end\n");
  std::string err;
  ASSERT_EQ(Run("--replay " + Path("s.txt") + " --open " + Path("in.vyp") + " --out " + Path("out.vyp"), &err), 0)
      << err;
  CMangaMobile before, after;
  CYRVOpenInfo info1, info2;
  ASSERT_TRUE(OpenVYPProject(before.Engine, Utf8ToUtf16(Path("in.vyp").c_str()), nullptr, &info1, nullptr));
  ASSERT_TRUE(OpenVYPProject(after.Engine, Utf8ToUtf16(Path("out.vyp").c_str()), nullptr, &info2, nullptr));
  ASSERT_EQ(after.Engine->layers.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const CImageTile32& a = before.Engine->LayerAt(i)->img32;
    const CImageTile32& b = after.Engine->LayerAt(i)->img32;
    int differing = 0;
    // Every second pixel each way is compared, 200 x 150 samples per layer; only layer 1 may
    // differ.
    for (int y = 0; y < 300; y += 2)
      for (int x = 0; x < 400; x += 2) differing += a.PixelGet(x, y).Word() != b.PixelGet(x, y).Word();
    if (i == 1) {
      EXPECT_GT(differing, 100) << "the active layer holds the stroke";
      // At x = 200 the line has y = 100 + 100 / 2 = 150, and the colour 0xFF0000FF gives blue 255.
      EXPECT_EQ(b.PixelGet(200, 150).b, 255);
    } else {
      EXPECT_EQ(differing, 0) << "layer " << i;
    }
  }
}

// With --timings, stdout holds 17 lines, from "draw " to "wc:upd ". The --bpp and --dpi options
// must also reach the saved document.
TEST_F(ReplayCommandTest, TimingsPrintEverySlot) {
  Write("s.txt", "width 8\nstroke\n1 1\n5 5\n9 9\n13 13\n17 17\n21 21\nend\n");
  std::string err;
  ASSERT_EQ(Run("--replay " + Path("s.txt") + " --new 64 64 --bpp 8 --dpi 350 --timings --out " + Path("o.vyp"), &err),
            0)
      << err;
  std::ifstream in(Path("stdout.txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0].rfind("draw ", 0), 0u);
  EXPECT_EQ(lines[16].rfind("wc:upd ", 0), 0u);
  CMangaMobile m;
  CYRVOpenInfo info;
  ASSERT_TRUE(OpenVYPProject(m.Engine, Utf8ToUtf16(Path("o.vyp").c_str()), nullptr, &info, nullptr));
  EXPECT_EQ(m.Engine->Dpi(), 350);
  EXPECT_EQ(m.GetLayerBpp(0), 8);
}

TEST_F(ReplayCommandTest, ABadLineWritesNothing) {
  Write("s.txt", "brush pen\nwidth 10\nstroke 1 2\n");
  std::string err;
  EXPECT_NE(Run("--replay " + Path("s.txt") + " --new 100 100 --out " + Path("o.png"), &err), 0);
  EXPECT_NE(err.find(Path("s.txt") + ":3:"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("o.png")));
}

// The cases are a zero width, 4 bpp, a height of 40000, neither --new nor --open, and a missing
// document. Each must exit non-zero, write to stderr and leave no output file.
TEST_F(ReplayCommandTest, BadArgumentsWriteNothing) {
  Write("s.txt", "width 10\n");
  for (const std::string& args : {std::string(" --new 0 100"), std::string(" --new 100 100 --bpp 4"),
                                  std::string(" --new 100 40000"), std::string(""),
                                  std::string(" --open ") + Path("missing.vyp")}) {
    std::string err;
    EXPECT_NE(Run("--replay " + Path("s.txt") + args + " --out " + Path("o.png"), &err), 0) << args;
    EXPECT_FALSE(err.empty()) << args;
    EXPECT_FALSE(fs::exists(Path("o.png"))) << args;
  }
}

}  // namespace
}  // namespace sarn
