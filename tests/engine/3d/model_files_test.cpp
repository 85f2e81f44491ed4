/*
 * Checks the model text helpers and the MQO and OBJ readers from memory, then saving and reading
 * OBJ files in the test temporary directory, and the limits on file and model size. The readers
 * fill a CVertices3D and a CMesh3D. The tests check vertex and face counts and the order of face
 * indices. They also check which faces are dropped on their own and which input makes the whole
 * read fail. The fixture turns narrow temporary paths into the std::u16string paths that the file
 * functions take.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/3d/model_text.h"
#include "engine/3d/mqo_file.h"
#include "engine/3d/obj_file.h"
#include "engine/util/file_probe.h"

namespace sarn {
namespace {

// Writes an MQO vertex block of eight cube corners at ±s: bit 0 of i gives the sign of x, bit 1 of
// y and bit 2 of z, so vertex 0 is (−s, −s, −s) and vertex 7 is (s, s, s).
std::string Cube8(double s) {
  std::ostringstream o;
  o << "\tvertex 8 {\n";
  for (int i = 0; i < 8; ++i) o << "\t\t" << (i & 1 ? s : -s) << " " << (i & 2 ? s : -s) << " " << (i & 4 ? s : -s) << "\n";
  o << "\t}\n";
  return o.str();
}

bool ReadMqo(const std::string& text, CVertices3D* v, CMesh3D* m) { return OpenMqoMem(text.data(), text.size(), v, m); }
bool ReadObj(const std::string& text, CVertices3D* v, CMesh3D* m) {
  return OpenMayaObjMem(text.data(), text.size(), v, m);
}

TEST(ModelText, NumberPartAndRemoveTab) {
  // getNumberPart keeps only the digits, dropping a leading "V(" or "M(", a closing ')' and a
  // sign, so "-3" gives "3" and "V(" gives an empty string.
  EXPECT_EQ(getNumberPart("V(0"), "0");
  EXPECT_EQ(getNumberPart("2)"), "2");
  EXPECT_EQ(getNumberPart("M(3)"), "3");
  EXPECT_EQ(getNumberPart("V(12"), "12");
  EXPECT_EQ(getNumberPart("-3"), "3");
  EXPECT_EQ(getNumberPart("V("), "");
  EXPECT_EQ(removeTab("\t\t1.5\r"), "1.5");
}

TEST(ModelText, NumbersConvertOnlyWhole) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1.5", true, 1.5},   {"-2e3", true, -2000}, {"+4", true, 4},       {"", true, 0},
               {".5", true, 0.5},    {"1.5x", false, 0},    {"abc", false, 0},     {"1e999", false, 0},
               {"nan", false, 0},    {"inf", false, 0},     {"-", false, 0},       {"+-1", false, 0}};
  // ModelToDouble accepts only text that is a number from end to end. It turns an empty string
  // into 0, and it rejects trailing letters, values that overflow, nan and inf.
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(ModelToDouble(c.text, &v), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
  }
  int k = 0;
  // ModelToInt covers the int range, 2147483647 at most, and rejects a decimal point.
  // ModelDigitsToInt fails when the digits overflow and reads "V(" with no digits as 0.
  EXPECT_TRUE(ModelToInt("2147483647", &k));
  EXPECT_FALSE(ModelToInt("2147483648", &k));
  EXPECT_FALSE(ModelToInt("3.0", &k));
  EXPECT_FALSE(ModelDigitsToInt("V(99999999999", &k));
  EXPECT_TRUE(ModelDigitsToInt("V(", &k));
  EXPECT_EQ(k, 0);
}

TEST(MqoReader, SecondObjectIndexesItsOwnVertices) {
  std::string text = "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"a\" {\n" + Cube8(50) +
                     "\tface 1 {\n\t\t4 V(0 2 3 1) M(0) UV(0 0 1 0 1 1 0 1)\n\t}\n}\nObject \"b\" {\n"
                     "\tvertex 4 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t\t0 0 1\n\t}\n"
                     "\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n";
  CVertices3D v;
  CMesh3D m;
  ASSERT_TRUE(ReadMqo(text, &v, &m));
  // The second object's four vertices follow the first's eight, which makes 12.
  EXPECT_EQ(v.Count(), 12);
  ASSERT_EQ(m.Count(), 2);
  // The quad written as V(0 2 3 1) is stored as 0, 1, 3, 2.
  const int quad[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.Face(0)->indices[i], quad[i]);
  // The second object's V(0 1 2) is offset by the first object's 8 vertices to 8, 9, 10 and stored
  // in reverse order.
  EXPECT_EQ(m.Face(1)->indices[0], 10);
  EXPECT_EQ(m.Face(1)->indices[1], 9);
  EXPECT_EQ(m.Face(1)->indices[2], 8);
  EXPECT_EQ(v.Vertex(0)->color, TBpp32(0xFF808080u));
}

TEST(MqoReader, ObjectWithoutFacesDoesNotShiftTheNext) {
  std::string text = "Object \"empty\" {\n" + Cube8(1) + "}\nObject \"b\" {\n" + Cube8(2) +
                     "\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\n";
  CVertices3D v;
  CMesh3D m;
  ASSERT_TRUE(ReadMqo(text, &v, &m));
  ASSERT_EQ(m.Count(), 1);
  // The faceless first object still adds its eight vertices to the offset, so the second object's
  // V(0 1 2) is stored as 10, 9, 8.
  EXPECT_EQ(m.Face(0)->indices[2], 8);
  EXPECT_EQ(m.Face(0)->indices[0], 10);
}

TEST(MqoReader, CrLfAndBadContent) {
  const std::string good = Cube8(1) + "\tface 2 {\n\t\t3 V(0 1 7)\n\t\t5 V(0 1 2 3 4)\n\t\t4 V(0 1 2)\n\t}\n";
  std::string crlf;
  // Every LF becomes CRLF; the same content must then read as it would with LF.
  for (char c : good) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  CVertices3D v;
  CMesh3D m;
  ASSERT_TRUE(ReadMqo(crlf, &v, &m));
  EXPECT_EQ(v.Count(), 8);
  EXPECT_EQ(m.Count(), 1);  // the five-sided face and the short quad line are dropped

  struct Case {
    const char* name;
    std::string text;
  } bad[] = {
      {"vertex 8 of 8", Cube8(1) + "\tface 1 {\n\t\t3 V(0 1 8)\n\t}\n"},
      {"letters as a coordinate", "vertex 1 {\n1 two 3\n}\n"},
      {"huge index", Cube8(1) + "face 1 {\n3 V(0 1 99999999999)\n}\n"},
      {"face count not a number", Cube8(1) + "face 1 {\nx V(0 1 2) M(0)\n}\n"},
  };
  for (const Case& c : bad) {
    CVertices3D v2;
    CMesh3D m2;
    EXPECT_FALSE(ReadMqo(c.text, &v2, &m2)) << c.name;
  }
  CVertices3D v3;
  CMesh3D m3;
  EXPECT_FALSE(OpenMqoMem("", 0, &v3, &m3));
}

TEST(ObjReader, FacesTakeTheIndexBeforeTheSlash) {
  const std::string text =
      "# comment\nmtllib x.mtl\no thing\nv 0 0 0\nv 1 0 0\nv 1 1 0 1.0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
      "g group\nusemtl m\ns off\nf 1/1/1 2/2/2 3/3/3\nf 1 2 3 4 5\nf 0 1 2\nf 1//1 3//1 4//1\nf 1 2 3 4\n"
      "f 1 2 9\n";
  CVertices3D v;
  CMesh3D m;
  ASSERT_TRUE(ReadObj(text, &v, &m));
  EXPECT_EQ(v.Count(), 4);
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m.Face(0)->n, 3);
  EXPECT_EQ(m.Face(0)->indices[0], 0);
  EXPECT_EQ(m.Face(0)->indices[1], 1);
  EXPECT_EQ(m.Face(0)->indices[2], 2);
  EXPECT_EQ(m.Face(1)->indices[1], 2);
  EXPECT_EQ(m.Face(2)->n, 4);
  EXPECT_EQ(m.Face(2)->indices[3], 3);
}

TEST(ObjReader, CrLfReadsLikeLfAndBadLinesFail) {
  CVertices3D v;
  CMesh3D m;
  // A tab separates values as a space does.
  ASSERT_TRUE(ReadObj("v 1 2 3\r\nv\t4 5 6\r\nv 7 8 9\r\nf 1 2 3\r\n", &v, &m));
  EXPECT_EQ(v.Count(), 3);
  EXPECT_EQ(v.Vertex(2)->z, 9);
  EXPECT_EQ(m.Count(), 1);
  // Too few coordinates, letters, an overflowing or nan value, letters after a face index and an
  // index that overflows each fail the whole read. An index past the last vertex, as in "f 1 2 9"
  // above, only drops its face.
  const char* bad[] = {"v 1 2\n", "v 1 2 x\n", "v 1 2 1e999\n", "v 1 2 nan\n", "v 1 2 3\nf 1 2 3x\n",
                       "v 1 2 3\nf 1 2 99999999999\n"};
  for (const char* text : bad) {
    CVertices3D v2;
    CMesh3D m2;
    EXPECT_FALSE(ReadObj(text, &v2, &m2)) << text;
  }
  // The text ends at the first zero byte.
  const std::string zero("v 1 2 3\n\0v 1 2\n", 15);
  CVertices3D v3;
  CMesh3D m3;
  EXPECT_TRUE(ReadObj(zero, &v3, &m3));
  EXPECT_EQ(v3.Count(), 1);
}

class ModelFileTest : public ::testing::Test {
 protected:
  // Each byte of the narrow path is widened to a char16_t as it is; ReadAll narrows the path back
  // the same way.
  std::u16string Path(const char* name) {
    const std::string p = ::testing::TempDir() + name;
    return std::u16string(p.begin(), p.end());
  }
  std::string ReadAll(const std::u16string& path) {
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The saved file uses CRLF line ends and starts with a header comment. Coordinates are written
// with six significant digits, so 0.333333333 is written as 0.333333. Faces are written in one
// group, each index as i//i with the vertex index counting from 1. The face that names vertex 7 is
// left out, so no "8//8" appears. Reading the file back gives the 4 vertices and the 2 remaining
// faces, with the quad's third index still 3.
TEST_F(ModelFileTest, SaveWritesCrLfAndReadsBack) {
  CVertices3D v;
  v.Add(0, 0, 0);
  v.Add(1.5, 0, 0);
  v.Add(0, 1, 0.333333333);
  v.Add(1, 1, 0);
  CMesh3D m;
  m.Add(0, 1, 2);
  m.Add(0, 1, 3, 2);
  m.Add(0, 1, 7);  // names a missing vertex: left out
  const std::u16string path = Path("save_test.obj");
  ASSERT_TRUE(SaveMayaObj(path, &v, &m));
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.substr(0, 25), "# exported by open_obj\r\no");
  EXPECT_NE(text.find("\r\nv 1.5 0 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nv 0 1 0.333333\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nvn 1 0 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\ng Mesh-0\r\nf 1//1 2//2 3//3\r\nf 1//1 2//2 4//4 3//3\r\n"), std::string::npos);
  EXPECT_EQ(text.find("8//8"), std::string::npos);
  CVertices3D v2;
  CMesh3D m2;
  ASSERT_TRUE(OpenMayaObj(path, &v2, &m2));
  EXPECT_EQ(v2.Count(), 4);
  EXPECT_EQ(m2.Count(), 2);
  EXPECT_EQ(m2.Face(1)->indices[2], 3);
}

TEST_F(ModelFileTest, MissingOrEmptyFilesFail) {
  CVertices3D v;
  CMesh3D m;
  EXPECT_FALSE(OpenMayaObj(Path("no_such_file.obj"), &v, &m));
  EXPECT_FALSE(OpenMqo(Path("no_such_file.mqo"), &v, &m));
  const std::u16string empty = Path("empty.obj");
  { std::ofstream(std::string(empty.begin(), empty.end())); }
  EXPECT_FALSE(OpenMayaObj(empty, &v, &m));
  // Saving fails when the folder does not exist.
  EXPECT_FALSE(SaveMayaObj(Path("no_such_folder/x.obj"), &v, &m));
}

TEST_F(ModelFileTest, OversizedFilesAndModelsAreRefused) {
  // A sparse file just over the limit: refused before anything is read.
  const std::u16string big = Path("oversized.obj");
  {
    std::ofstream out(std::string(big.begin(), big.end()), std::ios::binary);
    out << "v 0 0 0\n";
    // Writing one byte at offset kModelFileMaxBytes makes the file kModelFileMaxBytes + 1 bytes
    // long.
    out.seekp(static_cast<std::streamoff>(kModelFileMaxBytes));
    out << '\n';
  }
  CVertices3D v;
  CMesh3D m;
  EXPECT_FALSE(OpenMayaObj(big, &v, &m));
  EXPECT_FALSE(OpenMqo(big, &v, &m));
  // Both readers refuse the file before adding anything to v.
  EXPECT_EQ(v.Count(), 0);
  std::remove(std::string(big.begin(), big.end()).c_str());

  // One vertex more than a model may hold.
  std::string text;
  text.reserve(static_cast<size_t>(kModelMaxElements + 1) * 6);
  for (int i = 0; i <= kModelMaxElements; ++i) text += "v 0 0 0\n";
  // kModelMaxElements + 1 vertex lines fail the read, and v keeps exactly kModelMaxElements
  // vertices, the ones read before the limit was reached.
  EXPECT_FALSE(ReadObj(text, &v, &m));
  EXPECT_EQ(v.Count(), kModelMaxElements);
}

}  // namespace
}  // namespace sarn
