/*
 * Reads a model file into a local vertex list and mesh, and checks its size before the target list
 * is touched. An object is appended only after the reader, the non-empty check, the bounds and the
 * scale factors have all succeeded. The new object is then sized so that its height becomes 30
 * while x and z keep their ratios to it.
 */
#include "engine/3d/model_import.h"

#include <cmath>

#include "engine/3d/mqo_file.h"
#include "engine/3d/obj_file.h"

namespace sarn {

namespace {

// Taking the part from the last dot, "Model.OBJ" gives ".obj". Only ASCII capitals are lowered,
// and a name without a dot gives an empty extension. Callers pass the bare file name, so a dot in
// a folder name is never taken for an extension.
std::u16string LowerExtensionOfModel(const std::u16string& name) {
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos) return {};
  std::u16string ext = name.substr(dot);
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ext;
}

bool ReadModelFile(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh) {
  const std::u16string ext = LowerExtensionOfModel(ModelFileName(path));
  if (ext == u".obj") return OpenMayaObj(path, vertices, mesh);
  if (ext == u".mqo") return OpenMqo(path, vertices, mesh);
  return false;
}

}  // namespace

std::u16string ModelFileName(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

TModelImport ImportModel3D(CObjects3DList* list, const std::u16string& path) {
  if (!list) return TModelImport::ListFull;
  CVertices3D vertices;
  CMesh3D mesh;
  if (!ReadModelFile(path, &vertices, &mesh)) return TModelImport::Unsupported;
  if (vertices.Count() == 0 || mesh.Count() == 0) return TModelImport::Unsupported;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  if (!vertices.GetBound(&xmin, &xmax, &ymin, &ymax, &zmin, &zmax)) return TModelImport::Unsupported;
  const double ex = xmax - xmin, ey = ymax - ymin, ez = zmax - zmin;
  // Scaled to a height of 30: a model without height cannot be, and extents that
  // overflow would give sizes no later edit could recover from.
  if (!(ey > 0) || !std::isfinite(ey)) return TModelImport::Unsupported;
  // For extents 20, 40 and 10, sx = 30 × 20 / 40 = 15 and sz = 7.5, so the proportions survive the
  // scaling to height 30.
  const double sx = kImportedModelHeight * ex / ey;
  const double sz = kImportedModelHeight * ez / ey;
  if (!std::isfinite(sx) || !std::isfinite(sz)) return TModelImport::Unsupported;
  // Checked before Add; Add can still return null, and that case is handled on the next line.
  if (list->Full()) return TModelImport::ListFull;
  CObject3D* o = list->Add(nullptr);
  if (!o) return TModelImport::ListFull;
  o->color = TBpp32(kImportedModelColor);
  o->color.a = 255;
  o->SetObj(&vertices, &mesh, 10, 30, 10);
  o->SetObj(sx, kImportedModelHeight, sz);
  o->SetBottom(0);
  o->name = ModelFileName(path);
  return TModelImport::Added;
}

}  // namespace sarn
