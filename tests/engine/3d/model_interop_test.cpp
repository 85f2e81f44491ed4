// Our .obj reader and writer against the assimp tool (assimp-utils): files assimp
// writes, with LF and with CR LF line ends, read with the counts `assimp info`
// reports, and `assimp info` reads what we write with our counts. Skipped where the
// tool is not installed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/3d/obj_file.h"

namespace sarn {
namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

bool HaveAssimp() { return RunCommand("command -v assimp").find("assimp") != std::string::npos; }

// The "Vertices:" and "Faces:" lines of `assimp info`; -1 when missing.
void AssimpCounts(const std::string& path, long* vertices, long* faces) {
  *vertices = *faces = -1;
  std::istringstream in(RunCommand("assimp info '" + path + "'"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Vertices:", 0) == 0) *vertices = std::stol(line.substr(9));
    if (line.rfind("Faces:", 0) == 0) *faces = std::stol(line.substr(6));
  }
}

// A UV sphere of triangles, every vertex distinct.
void Sphere(CVertices3D* v, CMesh3D* m, int stacks, int slices) {
  v->Add(0, 1, 0);
  for (int i = 1; i < stacks; ++i) {
    const double t = 3.141592653589793 * i / stacks;
    for (int j = 0; j < slices; ++j) {
      const double p = 2 * 3.141592653589793 * j / slices;
      v->Add(std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p));
    }
  }
  v->Add(0, -1, 0);
  for (int j = 0; j < slices; ++j) m->Add(0, 1 + (j + 1) % slices, 1 + j);
  for (int i = 0; i < stacks - 2; ++i) {
    for (int j = 0; j < slices; ++j) {
      const int a = 1 + i * slices + j, b = 1 + i * slices + (j + 1) % slices;
      m->Add(a, b, b + slices);
      m->Add(a, b + slices, a + slices);
    }
  }
  const int last = v->Count() - 1, base = 1 + (stacks - 2) * slices;
  for (int j = 0; j < slices; ++j) m->Add(last, base + j, base + (j + 1) % slices);
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(ModelInterop, AssimpFilesReadWithTheCountsAssimpReports) {
  if (!HaveAssimp()) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  const std::string dir = ::testing::TempDir();
  const std::string ours = dir + "interop_ours.obj", theirs = dir + "interop_assimp.obj",
                    crlf = dir + "interop_assimp_crlf.obj";
  CVertices3D v;
  CMesh3D m;
  Sphere(&v, &m, 24, 32);
  ASSERT_TRUE(SaveMayaObj(Wide(ours), &v, &m));

  // assimp reads our file with our counts.
  long av = 0, af = 0;
  AssimpCounts(ours, &av, &af);
  EXPECT_EQ(av, v.Count());
  EXPECT_EQ(af, m.Count());

  // assimp writes it anew; we read that with the counts it reports.
  RunCommand("assimp export '" + ours + "' '" + theirs + "'");
  AssimpCounts(theirs, &av, &af);
  ASSERT_GT(av, 0);
  CVertices3D v2;
  CMesh3D m2;
  ASSERT_TRUE(OpenMayaObj(Wide(theirs), &v2, &m2));
  EXPECT_EQ(v2.Count(), av);
  EXPECT_EQ(m2.Count(), af);

  // The same file with CR LF line ends.
  std::ifstream in(theirs, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string converted;
  for (char c : text.str()) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  std::ofstream(crlf, std::ios::binary) << converted;
  CVertices3D v3;
  CMesh3D m3;
  ASSERT_TRUE(OpenMayaObj(Wide(crlf), &v3, &m3));
  EXPECT_EQ(v3.Count(), av);
  EXPECT_EQ(m3.Count(), af);
}

}  // namespace
}  // namespace sarn
