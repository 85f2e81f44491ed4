// One whole frame of the 3D editor's view at 1000 x 700: checkerboard, the scene of
// the stage and a 100,000-triangle mesh with shadows, the shadow blend, the frame
// and the rotation tracks. Goal: under 20 ms a frame, so that orbiting follows the
// pointer.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/3d/scene_3d_view.h"

namespace {

using namespace sarn;

// A wavy grid of (n + 1)^2 vertices and 2 n^2 triangles in the x-y plane.
void ViewBenchGrid(int n, CVertices3D* v, CMesh3D* m) {
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      v->Add(static_cast<double>(i) / n - 0.5, static_cast<double>(j) / n,
             3 * std::sin(i * 0.3) * std::cos(j * 0.2));
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int k = j * (n + 1) + i;
      m->Add(k, k + 1, k + n + 2);
      m->Add(k, k + n + 2, k + n + 1);
    }
  }
}

void BM_ViewFrameMesh100k(benchmark::State& state) {
  CObjects3DList list;
  CScene3D scene;
  int i;
  CObject3D* stage = list.Add(&i);
  stage->plane.stage = true;
  stage->SetPlaneXZ(364, 273, 1, 1);
  stage->divlong = 4;
  stage->divshort = 3;
  CVertices3D v;
  CMesh3D m;
  ViewBenchGrid(224, &v, &m);  // 100,352 triangles
  CObject3D* mesh = list.Add(&i);
  mesh->SetObj(&v, &m, 700, 520, 10);
  mesh->pz = -150;
  scene.camera.rx = 0;
  scene.camera.aim.Set(0, 230, 0);
  list.SelectOnly(i);  // the mesh: the tracks are shown
  scene.Initialize(&list);
  CScene3DView view(&scene);
  view.tool = kTool3DRotate;
  view.OnResize(nullptr, 1000, 700);
  for (auto _ : state) {
    view.UpdateView(nullptr);
    benchmark::DoNotOptimize(view.window.pixels);
  }
  state.counters["rate"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ViewFrameMesh100k)->Name("ours/view_frame_mesh100k")->Unit(benchmark::kMillisecond)->Repetitions(3);

BENCHMARK_MAIN();
