#include "engine/3d/mqo_file.h"

#include <algorithm>

#include "engine/3d/model_text.h"

namespace sarn {

bool OpenMqo(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh) {
  CModelFile file;
  if (!file.Open(path)) return false;
  return OpenMqoMem(file.Data(), file.Size(), vertices, mesh);
}

bool OpenMqoMem(const void* data, uint64_t size, CVertices3D* vertices, CMesh3D* mesh) {
  if (!data || size == 0 || !vertices || !mesh) return false;
  CModelLines lines(data, size);
  {
    // Room for what the text can hold, counted from the text itself (the counts the
    // chunks declare are not trusted): lines opening with "3 " or "4 " may be faces,
    // other lines opening with a number may be vertices.
    int64_t faces = 0, numbers = 0;
    const char* p = static_cast<const char*>(data);
    const char* end = p + lines.Size();
    bool lineStart = true;
    for (; p < end; ++p) {
      const char c = *p;
      if (c == '\n') {
        lineStart = true;
      } else if (lineStart && c != ' ' && c != '\t' && c != '\r') {
        lineStart = false;
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
          ++numbers;
          if ((c == '3' || c == '4') && p + 1 < end && (p[1] == ' ' || p[1] == '\t')) ++faces;
        }
      }
    }
    vertices->Reserve(vertices->Count() + static_cast<int>(std::min<int64_t>(numbers - faces, kModelMaxElements)));
    mesh->Reserve(mesh->Count() + static_cast<int>(std::min<int64_t>(faces, kModelMaxElements)));
  }
  TModelLine line;
  bool vertexMode = false;
  bool faceMode = false;
  // Faces index the vertices of their own object: the base is the number of
  // vertices read before the object's vertex chunk.
  int base = 0;
  const int firstVertex = vertices->Count();
  while (lines.Next(&line)) {
    const std::string_view* t = line.tokens;
    if (vertexMode && line.count == 3) {
      double x, y, z;
      if (!ModelToDouble(t[0], &x) || !ModelToDouble(t[1], &y) || !ModelToDouble(t[2], &z)) return false;
      if (vertices->Count() - firstVertex >= kModelMaxElements) return false;
      vertices->Add(x, y, z);
    } else if (faceMode && line.count > 3) {
      int n = 0;
      if (!ModelToInt(t[0], &n)) return false;
      if ((n == 3 || (n == 4 && line.count >= 5))) {
        int idx[4];
        for (int i = 0; i < n; ++i) {
          int k = 0;
          if (!ModelDigitsToInt(t[1 + i], &k)) return false;
          const int64_t v = int64_t{k} + base;
          if (v < 0 || v >= vertices->Count()) return false;
          idx[i] = static_cast<int>(v);
        }
        if (mesh->Count() >= kModelMaxElements) return false;
        if (n == 3) {
          mesh->Add(idx[0], idx[1], idx[2]);
        } else {
          mesh->Add(idx[0], idx[1], idx[2], idx[3]);
        }
      }
    }
    const std::string_view first = t[0];
    if (first == "vertex") {
      vertexMode = true;
      base = vertices->Count();
    } else if (first == "face") {
      faceMode = true;
    } else if (first == "}") {
      vertexMode = false;
      faceMode = false;
    }
  }
  mesh->Inverse();
  return true;
}

}  // namespace sarn
