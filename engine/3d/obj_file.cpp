/*
 * Reads Wavefront vertex and face lines from memory, and writes vertices, per-vertex normals and
 * faces back as text. A path is first loaded whole through CModelFile. Reading goes through
 * CModelLines, which first counts the 'v' and 'f' lines so both lists are reserved once, then
 * hands out tokenised lines that are parsed in file order. Writing builds the whole text in one
 * string, then streams it to a CAtomicFile, so the target is replaced only after every chunk is
 * written.
 */
#include "engine/3d/obj_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "engine/3d/model_text.h"
#include "engine/util/atomic_file.h"

namespace sarn {

namespace {

// The index part of a face token: what stands before its first '/'.
std::string_view IndexPart(std::string_view token) {
  // Only the vertex index of a "v/vt/vn" form counts: "7/2/5" and "7//5" both give "7", and a
  // token without '/' is returned whole.
  const size_t slash = token.find('/');
  return slash == std::string_view::npos ? token : token.substr(0, slash);
}

// "%g": six significant digits in the C locale.
void AppendNumber(std::string& out, double v) {
  char buf[32];
  // Precision 6 in general format matches printf "%g": 123.4567 gives "123.457" and 1234567 gives
  // "1.23457e+06". Such output always fits in 32 bytes.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  out.append(buf, r.ptr);
}

void AppendInt(std::string& out, int v) {
  char buf[16];
  // A 32-bit int with its sign takes at most 11 characters, so sixteen bytes are enough.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

bool OpenMayaObj(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh) {
  CModelFile file;
  // A failed open returns false before either list is touched.
  if (!file.Open(path)) return false;
  return OpenMayaObjMem(file.Data(), file.Size(), vertices, mesh);
}

bool OpenMayaObjMem(const void* data, uint64_t size, CVertices3D* vertices, CMesh3D* mesh) {
  if (!data || size == 0 || !vertices || !mesh) return false;
  CModelLines lines(data, size);
  {
    // Bounds from the text itself, never from a number written in it.
    int64_t all, vLines, fLines;
    lines.CountLines(&all, 'v', &vLines, 'f', &fLines);
    // Reservations are capped at kModelMaxElements, so a text of many short 'v' lines cannot
    // request an unbounded allocation. Lines beyond the cap fail below anyway.
    vertices->Reserve(vertices->Count() + static_cast<int>(std::min<int64_t>(vLines, kModelMaxElements)));
    mesh->Reserve(mesh->Count() + static_cast<int>(std::min<int64_t>(fLines, kModelMaxElements)));
  }
  TModelLine line;
  // The limits count only elements added by this call. Face indices are checked against
  // vertices->Count(), which includes any vertices already in the list.
  const int firstVertex = vertices->Count();
  const int firstFace = mesh->Count();
  while (lines.Next(&line)) {
    const std::string_view* t = line.tokens;
    if (t[0] == "v") {
      if (line.count < 4) return false;
      double x, y, z;
      if (!ModelToDouble(t[1], &x) || !ModelToDouble(t[2], &y) || !ModelToDouble(t[3], &z)) return false;
      // The check comes after the numbers convert, so this call never adds more than
      // kModelMaxElements vertices.
      if (vertices->Count() - firstVertex >= kModelMaxElements) return false;
      vertices->Add(x, y, z);
    } else if (t[0] == "f" && (line.count == 4 || line.count == 5)) {
      const int n = line.count - 1;
      const int count = vertices->Count();
      int idx[4];
      bool inside = true;
      for (int i = 0; i < n; ++i) {
        int k = 0;
        if (!ModelToInt(IndexPart(t[1 + i]), &k)) return false;
        // Computed in 64 bits so that k at the int minimum does not overflow when made 0-based. "f
        // 1 2 3" gives 0, 1, 2, while a relative index such as -1 gives -2, which is out of range.
        const int64_t v = int64_t{k} - 1;
        if (v < 0 || v >= count) inside = false;
        idx[i] = static_cast<int>(v);
      }
      // A face naming any vertex not yet read is dropped without failing the load; only an index
      // that does not convert returns false.
      if (!inside) continue;
      if (mesh->Count() - firstFace >= kModelMaxElements) return false;
      if (n == 3) {
        mesh->Add(idx[0], idx[1], idx[2]);
      } else {
        mesh->Add(idx[0], idx[1], idx[2], idx[3]);
      }
    }
  }
  return true;
}

bool SaveMayaObj(const std::u16string& path, const CVertices3D* vertices, const CMesh3D* mesh) {
  if (!vertices || !mesh) return false;
  // The whole document is built in memory first, so nothing reaches the file until the text is
  // complete.
  std::string text = "# exported by open_obj\r\no \r\n";
  const int nv = vertices->Count();
  for (int i = 0; i < nv; ++i) {
    const CVertex3D* v = vertices->Vertex(i);
    text += "v ";
    AppendNumber(text, v->x);
    text += ' ';
    AppendNumber(text, v->y);
    text += ' ';
    AppendNumber(text, v->z);
    text += "\r\n";
  }
  // Normals are written one per vertex in the same order, so index i + 1 names both a vertex and
  // its normal in the "i//i" face groups.
  for (int i = 0; i < nv; ++i) {
    const CVertex3D* v = vertices->Vertex(i);
    text += "vn ";
    AppendNumber(text, v->normal.x);
    text += ' ';
    AppendNumber(text, v->normal.y);
    text += ' ';
    AppendNumber(text, v->normal.z);
    text += "\r\n";
  }
  text += "g Mesh-0\r\n";
  for (int f = 0; f < mesh->Count(); ++f) {
    const CFace3D* face = mesh->Face(f);
    // The same rule as reading: only triangles and quads whose every index lies in 0 .. nv - 1 are
    // written, and the rest are left out.
    if (face->n != 3 && face->n != 4) continue;
    bool usable = true;
    for (int i = 0; i < face->n; ++i) usable = usable && face->indices[i] >= 0 && face->indices[i] < nv;
    if (!usable) continue;
    text += 'f';
    for (int i = 0; i < face->n; ++i) {
      text += ' ';
      AppendInt(text, face->indices[i] + 1);
      text += "//";
      AppendInt(text, face->indices[i] + 1);
    }
    text += "\r\n";
  }
  CAtomicFile file;
  if (!file.Open(path)) return false;
  // Written in pieces: a model's text may exceed what one write call takes.
  constexpr size_t kChunk = size_t{1} << 30;
  for (size_t at = 0; at < text.size(); at += kChunk) {
    const size_t n = std::min(kChunk, text.size() - at);
    if (!file.seek.Write(text.data() + at, static_cast<int>(n))) {
      // On a failed write, Discard drops what was written so far instead of committing it.
      file.Discard();
      return false;
    }
  }
  // Commit is what replaces the target, and its result is the function's result.
  return file.Commit();
}

}  // namespace sarn
