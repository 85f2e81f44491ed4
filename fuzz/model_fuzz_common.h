#pragma once
// What both model-reader fuzz targets do with a model that read: make it the current
// mesh of a small scene, then draw and pick it, so that whatever a file can hold
// also goes through the projection and the rasteriser.

#include "engine/3d/scene_3d.h"

namespace fuzz3d {

inline void DrawModel(const sarn::CVertices3D& vertices, const sarn::CMesh3D& mesh) {
  sarn::CObjects3DList list;
  int index = 0;
  sarn::CObject3D* stage = list.Add(&index);
  stage->plane.stage = true;
  stage->SetPlaneXZ(364, 273, 1, 1);
  sarn::CObject3D* model = list.Add(&index);
  model->SetObj(&vertices, &mesh, 100, 100, 100);
  model->SetBottom(0);
  sarn::CScene3D scene;
  scene.Initialize(&list);
  scene.culling = true;
  sarn::CImage32 image(64, 48), shadow(64, 48);
  const sarn::NRECT rect(0, 0, 64, 48);
  scene.Rasterlize(&image, &shadow, &rect);
  scene.ObjectIndex(&rect, 32, 24);
}

}  // namespace fuzz3d
