// The 3D guide's model readers and rasteriser against peers on the same work, in one
// run, with the ratios printed at the end:
// - OpenMayaObj of a 1,000,000-triangle .obj beside assimp's aiImportFile (no
//   post-processing), in triangles per second;
// - OpenMqo of the same mesh beside our own .obj reader, in MB per second (no Debian
//   library reads .mqo);
// - Rasterlize at 800 x 600 of the stage with four primitives and of the stage with a
//   100,000-triangle mesh filling the frame, beside OSMesa (llvmpipe on the calling
//   thread) drawing the same edges as GL_LINES through the same camera and near
//   plane, in frames per second; the mesh frame is also timed with shadows.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "best_rate_reporter.h"
#include "engine/3d/mqo_file.h"
#include "engine/3d/obj_file.h"
#include "engine/3d/scene_3d.h"
#include "engine/util/file_probe.h"

#ifdef TAVRIK_HAVE_ASSIMP
#include <assimp/cimport.h>
#include <assimp/scene.h>
#endif
#ifdef TAVRIK_HAVE_OSMESA
#include <GL/gl.h>
#include <GL/osmesa.h>
#endif

namespace {

using namespace sarn;

// A wavy grid of (n + 1)^2 vertices and 2 n^2 triangles in the x-y plane.
void Grid(int n, double w, double h, CVertices3D* v, CMesh3D* m) {
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const double x = w * i / n - w / 2, y = h * j / n;
      v->Add(x, y, 3 * std::sin(i * 0.3) * std::cos(j * 0.2));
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

struct TModelFiles {
  std::string obj, mqo;
  double objBytes = 0, mqoBytes = 0;
  int triangles = 0;
};

const TModelFiles& Files() {
  static const TModelFiles files = [] {
    TModelFiles f;
    CVertices3D v;
    CMesh3D m;
    Grid(707, 1000, 1000, &v, &m);  // 999,698 triangles
    f.triangles = m.Count();
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/";
    f.obj = dir + "tavrik_bench_1m.obj";
    f.mqo = dir + "tavrik_bench_1m.mqo";
    SaveMayaObj(std::u16string(f.obj.begin(), f.obj.end()), &v, &m);
    FILE* out = std::fopen(f.mqo.c_str(), "wb");
    if (out) {
      std::fprintf(out, "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nObject \"grid\" {\r\n\tvertex %d {\r\n",
                   v.Count());
      for (int i = 0; i < v.Count(); ++i) {
        const CVertex3D* p = v.Vertex(i);
        std::fprintf(out, "\t\t%.4f %.4f %.4f\r\n", p->x, p->y, p->z);
      }
      std::fprintf(out, "\t}\r\n\tface %d {\r\n", m.Count());
      for (int i = 0; i < m.Count(); ++i) {
        const CFace3D* t = m.Face(i);
        std::fprintf(out, "\t\t3 V(%d %d %d) M(0) UV(0 0 1 0 1 1)\r\n", t->indices[0], t->indices[1], t->indices[2]);
      }
      std::fprintf(out, "\t}\r\n}\r\nEof\r\n");
      std::fclose(out);
    }
    f.objBytes = GetFileSize(std::u16string(f.obj.begin(), f.obj.end()));
    f.mqoBytes = GetFileSize(std::u16string(f.mqo.begin(), f.mqo.end()));
    // One untimed read by each side first: the files come into the page cache and
    // the allocator's state is the same whichever side runs first.
    {
      CVertices3D wv;
      CMesh3D wm;
      OpenMayaObj(std::u16string(f.obj.begin(), f.obj.end()), &wv, &wm);
      CVertices3D qv;
      CMesh3D qm;
      OpenMqo(std::u16string(f.mqo.begin(), f.mqo.end()), &qv, &qm);
    }
#ifdef TAVRIK_HAVE_ASSIMP
    aiReleaseImport(aiImportFile(f.obj.c_str(), 0));
#endif
    return f;
  }();
  return files;
}

// Each timed read follows an untimed read by the other side, so that both sides
// meet the allocator and the page cache in the same state: on a loaded machine
// fresh memory costs more than the parsing, and whichever side ran second would
// otherwise win.
bool ReadObj(const TModelFiles& f) {
  CVertices3D v;
  CMesh3D m;
  return OpenMayaObj(std::u16string(f.obj.begin(), f.obj.end()), &v, &m) && m.Count() == f.triangles;
}
bool ReadMqo(const TModelFiles& f) {
  CVertices3D v;
  CMesh3D m;
  return OpenMqo(std::u16string(f.mqo.begin(), f.mqo.end()), &v, &m) && m.Count() == f.triangles;
}
#ifdef TAVRIK_HAVE_ASSIMP
bool ReadAssimp(const TModelFiles& f) {
  const aiScene* scene = aiImportFile(f.obj.c_str(), 0);
  const bool ok = scene && scene->mNumMeshes > 0;
  aiReleaseImport(scene);
  return ok;
}
#endif

template <bool (*Timed)(const TModelFiles&), bool (*Other)(const TModelFiles&)>
void ReadCase(benchmark::State& state, double unitsPerRead) {
  const TModelFiles& f = Files();
  for (auto _ : state) {
    state.PauseTiming();
    Other(f);
    state.ResumeTiming();
    if (!Timed(f)) state.SkipWithError("read failed");
  }
  state.counters["rate"] = benchmark::Counter(unitsPerRead, benchmark::Counter::kIsIterationInvariantRate);
}

#ifdef TAVRIK_HAVE_ASSIMP
void BM_OursObj(benchmark::State& state) { ReadCase<ReadObj, ReadAssimp>(state, Files().triangles); }
void BM_AssimpObj(benchmark::State& state) { ReadCase<ReadAssimp, ReadObj>(state, Files().triangles); }
#endif
void BM_OursMqoMBps(benchmark::State& state) { ReadCase<ReadMqo, ReadObj>(state, Files().mqoBytes / 1e6); }
void BM_OursObjMBps(benchmark::State& state) { ReadCase<ReadObj, ReadMqo>(state, Files().objBytes / 1e6); }

// The rasteriser's scenes: the editor's stage, then four primitives or the mesh.
struct TSceneCase {
  CObjects3DList list;
  CScene3D scene;
};

void AddStage(CObjects3DList* list) {
  int i;
  CObject3D* stage = list->Add(&i);
  stage->plane.stage = true;
  stage->SetPlaneXZ(364, 273, 1, 1);
  stage->divlong = 4;
  stage->divshort = 3;
}

void BuildScene(bool mesh, TSceneCase* c) {
  int i;
  AddStage(&c->list);
  if (mesh) {
    CVertices3D v;
    CMesh3D m;
    Grid(224, 1, 1, &v, &m);  // 100,352 triangles
    CObject3D* o = c->list.Add(&i);
    o->SetObj(&v, &m, 700, 520, 10);
    o->pz = -150;
    c->scene.camera.rx = 0;
    c->scene.camera.aim.Set(0, 230, 0);
  } else {
    c->list.Add(&i)->SetBox(80, 60, 70);
    CObject3D* plane = c->list.Add(&i);
    plane->SetPlaneXZ(60, 40, 1, 1);
    plane->px = 110;
    CObject3D* roof = c->list.Add(&i);
    roof->SetRoof(90, 40, 60, 0.5);
    roof->px = 90;
    roof->pz = -60;
    CObject3D* stairs = c->list.Add(&i);
    stairs->SetStairway(50, 12, 15, 5);
    stairs->px = -90;
    stairs->pz = -110;
  }
  c->list.SelectOnly(0);
  c->scene.Initialize(&c->list);
  c->scene.camera.SetAim();
}

constexpr int kW = 800, kH = 600;

void RasterCase(benchmark::State& state, bool mesh, bool shadows) {
  TSceneCase c;
  BuildScene(mesh, &c);
  c.scene.shadowing = shadows;
  CImage32 image(kW, kH), shadow(kW, kH);
  const NRECT rect(0, 0, kW, kH);
  for (auto _ : state) {
    image.Fill(TBpp32(0xFFFFFFFFu));
    if (shadows) shadow.Fill(TBpp32(0xFFFF0000u));
    c.scene.Rasterlize(&image, &shadow, &rect);
    benchmark::DoNotOptimize(image.pixels);
  }
  state.counters["rate"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OursStage4(benchmark::State& state) { RasterCase(state, false, false); }
void BM_OursMesh100k(benchmark::State& state) { RasterCase(state, true, false); }
void BM_OursMesh100kShadows(benchmark::State& state) { RasterCase(state, true, true); }

#ifdef TAVRIK_HAVE_OSMESA
// The same edges as GL_LINES: per object its vertices in object space, the object
// to camera matrix as modelview, and a projection of the scene's own scale and
// focal length with the near plane at the scene's; two-pixel lines for primitives.
void OsMesaCase(benchmark::State& state, bool mesh) {
  setenv("LP_NUM_THREADS", "0", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  TSceneCase c;
  BuildScene(mesh, &c);
  const NRECT rect(0, 0, kW, kH);
  c.scene.SetShowRect(&rect);
  std::vector<uint8_t> buffer(static_cast<size_t>(kW) * kH * 4);
  OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
  if (!ctx || !OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, kW, kH)) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  struct TObjectLines {
    std::vector<float> points;
    std::vector<GLuint> edges;
    C44Matrix toCamera;
    float width;
  };
  std::vector<TObjectLines> objects;
  C44Matrix world;
  c.scene.World2CameraMatrix(&world);
  for (int k = 0; k < c.list.Count(); ++k) {
    const CObject3D* o = c.list.At(k);
    TObjectLines lines;
    for (int i = 0; i < o->vertices.Count(); ++i) {
      const CVertex3D* p = o->vertices.Vertex(i);
      lines.points.insert(lines.points.end(), {float(p->x), float(p->y), float(p->z)});
    }
    for (int f = 0; f < o->mesh.Count(); ++f) {
      const CFace3D* face = o->mesh.Face(f);
      for (int i = 0; i < face->n; ++i) {
        lines.edges.push_back(face->indices[i]);
        lines.edges.push_back(face->indices[(i + 1) % face->n]);
      }
    }
    C44Matrix toWorld;
    c.scene.Object2WorldMatrix(o, &toWorld);
    lines.toCamera.GetMul(&toWorld, &world);
    lines.width = o->type == kPrimitive3DObj ? 1.0f : 2.0f;
    objects.push_back(std::move(lines));
  }
  const double n = c.scene.nearClip, f = 100000.0;
  const double a = c.scene.focal * c.scene.scale / (kW / 2.0), b = c.scene.focal * c.scene.scale / (kH / 2.0);
  const double projection[16] = {a, 0, 0, 0, 0, b, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
  glViewport(0, 0, kW, kH);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glClearColor(1, 1, 1, 1);
  glColor4f(1, 0, 0, 1);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    for (const TObjectLines& o : objects) {
      glLoadMatrixd(o.toCamera.m);
      glLineWidth(o.width);
      glVertexPointer(3, GL_FLOAT, 0, o.points.data());
      glDrawElements(GL_LINES, static_cast<GLsizei>(o.edges.size()), GL_UNSIGNED_INT, o.edges.data());
    }
    glFinish();
  }
  state.counters["rate"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  OSMesaDestroyContext(ctx);
}
void BM_OsMesaStage4(benchmark::State& state) { OsMesaCase(state, false); }
void BM_OsMesaMesh100k(benchmark::State& state) { OsMesaCase(state, true); }
#endif

}  // namespace

#ifdef TAVRIK_HAVE_ASSIMP
BENCHMARK(BM_OursObj)->Name("ours/obj_read_tri")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_AssimpObj)->Name("peer/obj_read_tri")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
#endif
BENCHMARK(BM_OursMqoMBps)->Name("ours/mqo_vs_obj_MBps")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_OursObjMBps)->Name("peer/mqo_vs_obj_MBps")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_OursStage4)->Name("ours/stage4")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_OursMesh100k)->Name("ours/mesh100k")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_OursMesh100kShadows)->Name("ours/mesh100k_shadows")->Unit(benchmark::kMillisecond)->Repetitions(3);
#ifdef TAVRIK_HAVE_OSMESA
BENCHMARK(BM_OsMesaStage4)->Name("peer/stage4")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_OsMesaMesh100k)->Name("peer/mesh100k")->Unit(benchmark::kMillisecond)->Repetitions(3);
#endif

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CBestRateReporter reporter("rate", "ours", "peer", "case", "ours/s", "peer/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
