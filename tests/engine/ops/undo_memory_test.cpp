// Undo and redo that run out of memory part-way. Each kind of step the history
// records is made on a small page of noise, then undone (or undone and redone)
// while allocations fail from the n-th call on: once, for good, and for good for
// large blocks only (the way an address-space ceiling bites). Every allocation of
// the process goes through the failing switch: the pixel allocator, the packers'
// scratch and byte streams, and, in this executable, operator new. After each run
// the undo or redo is either refused, with the page, the selection, the active layer
// and the history exactly as before and "Not enough memory" said once, or done, with
// the page exactly as the step left it or found it. With memory back, undo and redo
// go on over the same history and give back exactly the pages before and after.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_layer.h"
#include "engine/document/undo_redo_act.h"
#include "engine/filters/gauss_blur.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/document_commands.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_fill.h"
#include "engine/ops/event_fill_brush.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_material.h"
#include "engine/ops/event_mirror.h"
#include "engine/ops/event_select.h"
#include "engine/ops/filter_road.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/object_commands.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/refused_allocations.h"
#include "engine/view/manga_view_floating.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/ops/table_rows.h"

namespace sarn {
namespace {

using testing::COpsDoc;

constexpr int kPageWidth = 220;
constexpr int kPageHeight = 150;

// ---- what is compared

struct TObjectShot {
  int type = 0;
  std::vector<int> look;         // visible, colour, opacity, selected
  std::vector<double> geometry;  // rectangle, then points
  std::vector<unsigned char> pixels;  // an image object's picture, its size first
  bool operator==(const TObjectShot&) const = default;
};

struct TLayerShot {
  int type = 0;
  int width = 0;
  int height = 0;
  std::vector<int> props;  // offsets, mode, opacity, flags, folder and halftone
  std::u16string name;
  std::vector<unsigned char> pixels;
  std::vector<TObjectShot> objects;
  std::vector<double> materials;  // kind and placement of each
  bool operator==(const TLayerShot&) const = default;
};

struct TPageShot {
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::vector<int> paper;
  int active = -1;
  int selectKind = 0;
  std::vector<unsigned char> mask;
  std::vector<TLayerShot> layers;
  bool operator==(const TPageShot&) const = default;
};

// The pixels inside the image, row by row (the bytes of edge tiles beyond the image
// are not part of the picture; absent tiles read as 0). Whole tile-row segments are
// copied at once: the table takes these shots thousands of times.
template <class T>
std::vector<unsigned char> Pixels(const T& image) {
  constexpr int kSize = T::kTileSize;
  const int w = image.Width();
  const int h = image.Height();
  const size_t rowBytes = T::kIs1 ? (size_t(w) + 7) / 8 : size_t(w) * (T::kIs32 ? 4 : 1);
  std::vector<unsigned char> out(rowBytes * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; x += kSize) {
      const unsigned char* bits = image.TileBits(x / kSize, y / kSize);
      if (!bits) continue;
      const int n = std::min(kSize, w - x);
      if constexpr (T::kIs1) {
        for (int i = 0; i < n; ++i) {
          if (T::ReadPixel(bits, i, y % kSize).Bit()) out[size_t(y) * rowBytes + size_t(x + i) / 8] |= 1 << ((x + i) % 8);
        }
      } else {
        constexpr size_t kBytes = T::kIs32 ? 4 : 1;
        std::memcpy(out.data() + size_t(y) * rowBytes + size_t(x) * kBytes,
                    bits + (size_t(y % kSize) * kSize) * kBytes, size_t(n) * kBytes);
      }
    }
  }
  return out;
}

TLayerShot LayerShot(const CMangaLayer& layer) {
  TLayerShot s;
  s.type = layer.type;
  s.width = layer.Width();
  s.height = layer.Height();
  s.props = {layer.ofsx,     layer.ofsy,       layer.mode,          layer.alpha,        layer.visible,
             layer.clipping, layer.locked,     layer.protectAlpha,  layer.parentId,     layer.id,
             layer.masking,  layer.halftoneType, layer.halftoneLine, static_cast<int>(layer.color.Word()),
             layer.group};
  s.name = layer.name;
  if (layer.type == kLayer32bpp || layer.type == kLayerText) s.pixels = Pixels(layer.img32);
  if (layer.type == kLayer8bpp) s.pixels = Pixels(layer.img8);
  if (layer.type == kLayer1bpp) s.pixels = Pixels(layer.img1);
  for (int i = 0; i < layer.vectors.Count(); ++i) {
    const CMangaVector& v = *layer.vectors.At(i);
    TObjectShot o;
    o.type = v.prop.type;
    o.look = {v.prop.visible ? 1 : 0, static_cast<int>(v.prop.color.Word()), v.prop.alpha, layer.vectors.IsSelected(i)};
    o.geometry = {double(v.rect.x), double(v.rect.y), double(v.rect.width), double(v.rect.height)};
    // Points to a thousandth of a pixel: a turn and its turn back meet to rounding.
    const auto near = [](double x) { return std::round(x * 1000.0) / 1000.0; };
    for (const auto& p : v.points) o.geometry.insert(o.geometry.end(), {near(p.x), near(p.y)});
    if (v.prop.type == kVectorImage) {
      o.look.insert(o.look.end(), {v.bpp, v.img32.Width(), v.img32.Height(), v.img8.Width(), v.img8.Height(),
                                   v.img1.Width(), v.img1.Height()});
      for (const auto& bytes : {Pixels(v.img32), Pixels(v.img8), Pixels(v.img1)})
        o.pixels.insert(o.pixels.end(), bytes.begin(), bytes.end());
    }
    s.objects.push_back(std::move(o));
  }
  for (int i = 0; i < layer.overlay.items.Count(); ++i) {
    const CMangaLayerOverlayData& m = *layer.overlay.items.At(i);
    const CMangaLayerOverlayProp& p = m.prop;
    s.materials.insert(s.materials.end(), {double(m.kind), p.x, p.y, p.mulx, p.muly, p.rot, p.x0, p.y0, p.x1,
                                           p.y1, double(p.fw), double(m.image.Width()),
                                           double(m.image.Height())});
  }
  return s;
}

TPageShot Shot(const CMangaEngine& doc) {
  TPageShot s;
  s.width = doc.width;
  s.height = doc.height;
  s.dpi = doc.dpi;
  s.paper = {doc.checkerBG ? 1 : 0, static_cast<int>(doc.bgColor.Word())};
  s.active = doc.ActiveIndex();
  if (const CMangaSelect* sel = doc.ActiveSelect()) {
    s.selectKind = sel->kind;
    s.mask = Pixels(sel->mask);
  }
  for (int i = 0; i < doc.layers.Count(); ++i) s.layers.push_back(LayerShot(*doc.LayerAt(i)));
  return s;
}

void PrintTo(const TPageShot& s, std::ostream* os) {
  int selected = 0;
  for (unsigned char v : s.mask) selected += v != 0;
  *os << s.width << " x " << s.height << ", active " << s.active << ", selection kind " << s.selectKind << " ("
      << selected << " selected), layers";
  for (const TLayerShot& l : s.layers) {
    int inked = 0;
    uint64_t sum = 0;
    for (unsigned char b : l.pixels) {
      inked += b != 0;
      sum = sum * 31 + b;
    }
    *os << " [type " << l.type << ", " << l.width << " x " << l.height << " at " << l.props[0] << ", "
        << l.props[1] << ", mode " << l.props[2] << ", opacity " << l.props[3] << ", " << inked << " bytes inked, sum "
        << sum << ", " << l.objects.size() << " objects, " << l.materials.size() / 13 << " materials]";
    for (const TObjectShot& o : l.objects) {
      uint64_t picture = 0;
      for (unsigned char b : o.pixels) picture = picture * 31 + b;
      *os << " (object " << o.type << " at " << o.geometry[0] << ", " << o.geometry[1] << ", " << o.geometry[2]
          << " x " << o.geometry[3] << ", picture sum " << picture << ")";
    }
  }
}

// ---- the page

// A 32-bit layer of noise, a 32-bit layer of noise over its left half, an 8-bit
// layer of noise and a 1-bit layer with a few lines; the 32-bit layer at the
// bottom active.
void Page(COpsDoc& d) {
  CMangaEngine& e = d.doc;
  size_t at = 0;
  int index = 0;
  testing::NoiseTiles(e.LayerAt(0)->img32, 1 << 20, &at);
  e.SetActive(0);
  testing::NoiseTiles(e.AddLayer32(&index, false, false)->img32, 1, &at);
  testing::NoiseTiles(e.AddLayer8(&index, false)->img8, 1 << 20, &at);
  CImageTile1& i1 = e.AddLayer1(&index, false)->img1;
  for (int y = 10; y < 140; y += 17)
    for (int x = 5; x < 210; ++x) i1.PixelSet(x, y, TBpp1(1));
  for (int i = 0; i < e.layers.Count(); ++i) e.LayerAt(i)->OnUpdate();
  e.SetActive(0);
  e.UpdateCopy();
}

void Select(COpsDoc& d) { d.SelectRect(40, 30, 130, 90); }

// A vector layer on top, active, with a rectangle object.
void VectorLayer(COpsDoc& d) {
  EventLayerAdd(&d.hub, -1);
  EventFillRect(&d.hub, 30, 40, 120, 70, 120, 70, TBpp32(0xFF203040u), 255);
}

TFilterRun Gauss(double sigma) {
  TFilterRun run;
  run.run32 = [sigma](CFilterInfo* info, CImageTile32* img) { GaussBlur(info, *img, sigma); };
  run.run8 = [sigma](CFilterInfo* info, CImageTile8* img) { GaussBlur(info, *img, sigma); };
  return run;
}

void Stroke(COpsDoc& d) {
  MangaTool().Copy(CMangaTool());
  MangaTool().SetBrushNormal();
  d.control.normalInfo.width = 9.0;
  EventFillBrush(&d.hub, {{20, 30}, {110, 90}, {200, 60}}, false, true);
}

void FillRect(COpsDoc& d) { EventFillRect(&d.hub, 40, 30, 130, 90, 130, 90, TBpp32(0xFF1060C0u), 200); }

void Prop(COpsDoc& d, const char* label, const std::function<void(CMangaLayer*)>& change) {
  CMangaLayer* layer = d.Layer();
  d.undo.PushUndoLayerProp(d.doc.ActiveIndex(), layer->GetProp(), label);
  change(layer);
  layer->OnUpdate();
}

// A vector layer on top, active, holding two placed pictures of noise, one 32-bit
// and one 8-bit, sized so that no turn or flip gives either back.
void ImageObjects(COpsDoc& d) {
  EventLayerAdd(&d.hub, -1);
  const std::vector<unsigned char>& noise = testing::NoiseBytes(70 * 45 * 4);
  CImage32 picture;
  picture.Resize(70, 45);
  for (int y = 0; y < 45; ++y) std::memcpy(picture.PixelAddress(0, y), noise.data() + size_t(y) * 70 * 4, 70 * 4);
  CMangaVector* a = ObjectAddImage(&d.doc, nullptr, picture, u"a");
  ASSERT_NE(a, nullptr);
  a->SetOffset(20, 30);
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(33, 61));
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 33; ++x) grey.PixelSet(x, y, TBpp8(noise[size_t(y) * 33 + x]));
  CMangaVector* b = ObjectAddImage(&d.doc, nullptr, picture, u"b");
  ASSERT_NE(b, nullptr);
  b->SetImg8(grey, kVectorImage);
  b->SetOffset(140, 70);
  d.Layer()->OnUpdate();
}

// The move tool's drop of the selected pixels lifted from the active layer, moved
// (cut) or copied by (dx, dy).
void DropLifted(COpsDoc& d, bool cut, double dx, double dy) {
  CMangaViewFloating f(nullptr);
  f.document = &d.doc;
  f.BeginMovePart(cut);
  f.AddMovePartOfs(dx, dy);
  EventLayerMovePart(&d.hub, &f);
}

// The transform tool's commit on the active layer or folder: moved, turned and
// stretched.
void Transformed(COpsDoc& d) {
  CMangaViewFloating f(nullptr);
  f.document = &d.doc;
  f.BeginTransform();
  f.transformOfsX = 17;
  f.transformOfsY = -9;
  f.transformRot = 0.3;
  f.transformZoomX = 1.2;
  EventLayerTransform(&d.hub, &f, 1);
}

struct TStep {
  const char* name;
  std::function<void(COpsDoc&)> prepare;  // after the page is made; may be empty
  std::function<void(COpsDoc&)> run;      // records one step
};

const TStep kSteps[] = {
    {"stroke 32", nullptr, Stroke},
    {"rect 32", nullptr, FillRect},
    {"stroke 8", [](COpsDoc& d) { d.doc.SetActive(2); }, Stroke},
    {"rect 8", [](COpsDoc& d) { d.doc.SetActive(2); }, FillRect},
    {"rect 1", [](COpsDoc& d) { d.doc.SetActive(3); }, FillRect},
    {"select inverse", Select, [](COpsDoc& d) { EventSelectInverse(&d.hub); }},
    {"select all", Select, [](COpsDoc& d) { EventSelectAll(&d.hub); }},
    {"select clear", Select, [](COpsDoc& d) { EventSelectClear(&d.hub); }},
    {"layer add", nullptr, [](COpsDoc& d) { EventLayerAdd(&d.hub, 32); }},
    {"layer duplicate", nullptr, [](COpsDoc& d) { EventLayerDuplicate(&d.hub); }},
    {"layer delete", [](COpsDoc& d) { d.doc.SetActive(1); }, [](COpsDoc& d) { EventLayerRemove(&d.hub); }},
    {"layer order", nullptr, [](COpsDoc& d) { EventLayerInsert(&d.hub, 2, 0, -1); }},
    {"layer move", [](COpsDoc& d) { d.doc.SetActive(1); },
     [](COpsDoc& d) {
       d.Layer()->SetMoving(37.2, -23);
       EventLayerMove(&d.hub, false);
     }},
    {"merge down", [](COpsDoc& d) { d.doc.SetActive(1); }, [](COpsDoc& d) { EventLayerMergeDown(&d.hub); }},
    {"merge down 1 into 8", [](COpsDoc& d) { d.doc.SetActive(3); }, [](COpsDoc& d) { EventLayerMergeDown(&d.hub); }},
    {"flatten", nullptr, [](COpsDoc& d) { CombineLayers(&d.doc, &d.undo, TRenderRequest{}, nullptr); }},
    {"layer rotate", [](COpsDoc& d) { d.doc.SetActive(1); },
     [](COpsDoc& d) { RotateLayerAngle(&d.doc, &d.undo, 0.4, true, nullptr); }},
    {"layer turn", [](COpsDoc& d) { d.doc.SetActive(2); },
     [](COpsDoc& d) { RotateLayerQuarter(&d.doc, &d.undo, 0); }},
    {"opacity", nullptr,
     [](COpsDoc& d) { Prop(d, "Layer Property (Opacity)", [](CMangaLayer* l) { l->alpha = 90; }); }},
    {"mode", [](COpsDoc& d) { d.doc.SetActive(1); },
     [](COpsDoc& d) { Prop(d, "Layer Property (Mode)", [](CMangaLayer* l) { l->mode = kModeMultiply; }); }},
    {"gaussian blur", [](COpsDoc& d) { d.doc.SetActive(1); },
     [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(4.0)); }},
    {"gaussian blur 8 selected",
     [](COpsDoc& d) {
       d.doc.SetActive(2);
       Select(d);
     },
     [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(4.0)); }},
    {"image size", nullptr,
     [](COpsDoc& d) { ResampleDocument(&d.doc, &d.undo, 150, 100, d.doc.dpi, true, false, nullptr); }},
    {"canvas size", nullptr, [](COpsDoc& d) { ResizeDocument(&d.doc, &d.undo, 260, 170, 4, nullptr); }},
    {"rotate page", Select, [](COpsDoc& d) { EventRotate(&d.hub, 0); }},
    {"mirror page", nullptr, [](COpsDoc& d) { EventRotate(&d.hub, 2); }},
    {"object add", [](COpsDoc& d) { EventLayerAdd(&d.hub, -1); },
     [](COpsDoc& d) { EventFillRect(&d.hub, 30, 40, 120, 70, 120, 70, TBpp32(0xFF203040u), 255); }},
    {"object stretch", VectorLayer, [](COpsDoc& d) { ObjectStretch(&d.doc, &d.undo, 150, 120, true); }},
    {"object delete", VectorLayer, [](COpsDoc& d) { ObjectDelete(&d.doc, &d.undo); }},
    {"object move", VectorLayer,
     [](COpsDoc& d) {
       d.Layer()->SetMoving(21, 13);
       EventLayerMove(&d.hub, false);
     }},
    {"object property", VectorLayer,
     [](COpsDoc& d) {
       CMangaVector* v = d.Layer()->vectors.At(d.Layer()->vectors.current);
       d.undo.PushUndoVectorProp(v->prop, d.doc.ActiveIndex(), d.Layer()->vectors.current, "Vector Property");
       v->prop.color = TBpp32(0xFFC02040u);
       v->prop.alpha = 120;
     }},
    {"object rotate",
     [](COpsDoc& d) {
       EventLayerAdd(&d.hub, -1);
       std::vector<CVector2<double>> points = {{30, 20}, {150, 40}, {120, 130}, {40, 110}};
       EventFillPolygon(&d.hub, points, TBpp32(0xFF203040u), 255);
     },
     [](COpsDoc& d) {
       CMangaLayer* layer = d.Layer();
       d.undo.PushUndoVectorRotates(layer, d.doc.ActiveIndex(), 0.5, 80, 70, "Rotate Layer");
       for (int i : SelectedVisibleVectors(layer)) layer->vectors.At(i)->AddRoting(0.5, 80, 70);
     }},
    {"object order",
     [](COpsDoc& d) {
       VectorLayer(d);
       EventFillRect(&d.hub, 90, 20, 60, 90, 60, 90, TBpp32(0xFF804020u), 255);
     },
     [](COpsDoc& d) {
       auto& list = d.Layer()->vectors;
       d.undo.PushUndoVectorInsert(d.doc.ActiveIndex(), 0, 1, "Vector (Insert)");
       list.insert(0, 1);
       list.selected.insert(0, 1);
     }},
    {"layer resize", [](COpsDoc& d) { d.doc.SetActive(2); },
     [](COpsDoc& d) {
       CMangaLayer* layer = d.Layer();
       d.undo.PushUndoLayer(layer, d.doc.ActiveIndex(), "Layer (Resize)");
       layer->Resample(1.4, 0.7, false, nullptr);
       CMangaAfter::LayerEdit(&d.hub, layer);
     }},
    {"link group", nullptr,
     [](COpsDoc& d) {
       d.undo.PushUndoGroup(&d.doc, "Link");
       d.doc.LayerAt(0)->group = 3;
       d.doc.LayerAt(2)->group = 3;
     }},
    {"material frame", nullptr,
     [](COpsDoc& d) { EventAddMaterialKoma(&d.hub, 20, 20, 120, 90, 3, true, "Koma"); }},
    {"material image", nullptr,
     [](COpsDoc& d) {
       CImage32 picture;
       picture.Resize(40, 30);
       picture.Fill(TBpp32(0xFF40A020u));
       EventAddMaterial(&d.hub, &picture, 60, 50, "Image");
     }},
    {"material delete", [](COpsDoc& d) { EventAddMaterialKoma(&d.hub, 20, 20, 120, 90, 3, true, "Koma"); },
     [](COpsDoc& d) { EventDeleteMaterial(&d.hub, "Delete Material"); }},
    // A handle drag of the frame: its record first, then the new placement.
    {"material move", [](COpsDoc& d) { EventAddMaterialKoma(&d.hub, 20, 20, 120, 90, 3, true, "Koma"); },
     [](COpsDoc& d) {
       CMangaLayer* layer = d.Layer();
       d.undo.PushUndoMatMove(layer, d.doc.ActiveIndex(), "Material");
       layer->overlay.items.At(layer->overlay.items.current)->SetFrameRectPos(30, 25, 150, 120, 5);
       layer->overlay.Update();
     }},
    {"material order",
     [](COpsDoc& d) {
       EventAddMaterialKoma(&d.hub, 20, 20, 120, 90, 3, true, "Koma");
       EventAddMaterialKoma(&d.hub, 60, 50, 100, 80, 2, true, "Koma");
     },
     [](COpsDoc& d) { EventLowerMaterial(&d.hub, "Lower Material"); }},
    {"layer mirror", [](COpsDoc& d) { d.doc.SetActive(2); }, [](COpsDoc& d) { EventLayerMirror(&d.hub); }},
    {"layer mirror selected", Select, [](COpsDoc& d) { EventLayerMirror(&d.hub); }},
    // The move tool's release after a drag of a folder holding two layers.
    {"folder move", testing::FolderOfTheLowerTwo, [](COpsDoc& d) { testing::DragReleased(d, 3, -45, 19.4); }},
    {"rotate page with pictures", ImageObjects, [](COpsDoc& d) { EventRotate(&d.hub, 0); }},
    {"mirror page with pictures", ImageObjects, [](COpsDoc& d) { EventRotate(&d.hub, 2); }},
    {"move selected", Select, [](COpsDoc& d) { DropLifted(d, true, 23, -11); }},
    {"move selected 8",
     [](COpsDoc& d) {
       d.doc.SetActive(2);
       Select(d);
     },
     [](COpsDoc& d) { DropLifted(d, true, -31, 17); }},
    {"move selected 1",
     [](COpsDoc& d) {
       d.doc.SetActive(3);
       Select(d);
     },
     [](COpsDoc& d) { DropLifted(d, true, 12, 9); }},
    {"copy selected", Select, [](COpsDoc& d) { DropLifted(d, false, 23, -11); }},
    {"folder transform", testing::FolderOfTheLowerTwo, Transformed},
    {"folder transform selected",
     [](COpsDoc& d) {
       testing::FolderOfTheLowerTwo(d);
       Select(d);
     },
     Transformed},
    {"resolution", nullptr,
     [](COpsDoc& d) { ResampleDocument(&d.doc, &d.undo, kPageWidth, kPageHeight, 350, true, false, nullptr); }},
    {"paper colour", nullptr,
     [](COpsDoc& d) {
       d.undo.PushUndoBG(&d.doc, "BG Color");
       d.doc.bgColor = TBpp32(0xFF80C0E0u);
       d.doc.checkerBG = true;
     }},
};

// ---- running an undo or redo under a shortage


void Act(COpsDoc& d, int mode) {
  int kind = 0;
  UndoRedoAct(mode, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
}

void Make(COpsDoc& d, const TStep& s) {
  Page(d);
  if (s.prepare) s.prepare(d);
  d.undo.Clear();
}

using testing::TSchedule;

const TSchedule kSchedules[] = {
    {"OneCall", 1, 0},
    {"EveryLaterCall", -1, 0},
    {"Blocks18K", -1, 18 << 10},
    {"Blocks72K", -1, 72 << 10},
    {"Blocks1M", -1, 1 << 20},
};

enum TDirection { kUndoShort = 0, kRedoShort = 1 };

class UndoMemory : public ::testing::TestWithParam<std::tuple<size_t, int, size_t>> {
 protected:
  void TearDown() override { RefuseAllocations(0); }
};

TEST_P(UndoMemory, AShortUndoOrRedoIsRefusedWholeOrDoneExactly) {
  const TStep& step = kSteps[std::get<0>(GetParam())];
  const int direction = std::get<1>(GetParam());
  const TSchedule& schedule = kSchedules[std::get<2>(GetParam())];

  // The pages before and after the step, with memory there.
  TPageShot before, after, stepped;
  {
    COpsDoc d(kPageWidth, kPageHeight);
    Make(d, step);
    before = Shot(d.doc);
    step.run(d);
    after = Shot(d.doc);
    ASSERT_EQ(d.undo.steps, 1) << "the step records one undo step";
    ASSERT_NE(before, after);
    // With memory there the step undoes to exactly the page before it, and redoes
    // to the page it made; a redo may choose another active layer or selection kind
    // than the command did (a deleted layer's lower neighbour, a selection of every
    // pixel as a shape), so the page a redo gives is the one compared from here on.
    Act(d, 0);
    ASSERT_EQ(Shot(d.doc), before);
    Act(d, 1);
    TPageShot redone = Shot(d.doc);
    redone.active = after.active;
    redone.selectKind = after.selectKind;
    ASSERT_EQ(redone, after);
    stepped = after;
    after = Shot(d.doc);
  }

  bool ended = false;
  // Every call at first, then calls further and further apart: a lasting shortage
  // is started more densely than a passing one, since where it starts decides what
  // the step back finds missing too.
  const int64_t dense = schedule.count == 1 ? 4 : 10;
  const int64_t spread = schedule.count == 1 ? 1 : 2;
  for (int64_t n = 0; !ended && n < 200000; n += n < dense ? 1 : 1 + n / spread) {
    SCOPED_TRACE("failing from allocation " + std::to_string(n));
    COpsDoc d(kPageWidth, kPageHeight);
    Make(d, step);
    step.run(d);
    if (direction == kRedoShort) {
      Act(d, 0);
      ASSERT_EQ(Shot(d.doc), before);
    }
    const TPageShot& from = direction == kUndoShort ? stepped : before;
    const TPageShot& to = direction == kUndoShort ? before : after;
    const int offset = d.undo.redoOffset;
    const int changes = d.undo.changeCount;

    RefuseAllocations(schedule.count, n, schedule.minBytes);
    Act(d, direction == kUndoShort ? 0 : 1);
    const int64_t refused = AllocationsRefused();
    const int64_t seen = AllocationsSeen();
    RefuseAllocations(0);
    ended = refused == 0;
    if (ended) RecordProperty("allocations", static_cast<int>(seen));

    const TPageShot now = Shot(d.doc);
    if (now == from && d.undo.redoOffset == offset) {
      // Refused: the history as it was, and the shortage said once.
      ASSERT_GT(refused, 0) << "refused with memory there";
      EXPECT_EQ(d.undoView.messages, 1);
      EXPECT_EQ(d.undoView.otherMessages, 0);
      EXPECT_EQ(d.undo.changeCount, changes);
    } else {
      ASSERT_TRUE(now == to) << "the page after a short " << (direction == kUndoShort ? "undo" : "redo")
                             << " is neither the page before it nor the one it gives: "
                             << ::testing::PrintToString(now);
      ASSERT_EQ(d.undo.redoOffset, offset + (direction == kUndoShort ? -1 : 1)) << "done, yet said refused";
      EXPECT_EQ(d.undoView.messages, 0);
    }
    // With memory back the same history goes on, both ways, to exactly the pages
    // of the step.
    const bool atAfter = Shot(d.doc) != before;
    for (int k = 0; k < 2; ++k) {
      const bool undo = (k % 2 == 0) == atAfter;
      ASSERT_TRUE(undo ? d.undo.CanUndo() : d.undo.CanRedo()) << "step " << k << " after the short run";
      Act(d, undo ? 0 : 1);
      ASSERT_TRUE(Shot(d.doc) == (undo ? before : after))
          << (undo ? "undo" : "redo") << " with memory back gave " << ::testing::PrintToString(Shot(d.doc));
    }
    if (HasFailure()) return;
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
}


std::string CaseName(const ::testing::TestParamInfo<std::tuple<size_t, int, size_t>>& info) {
  return testing::CamelName(kSteps[std::get<0>(info.param)].name) + (std::get<1>(info.param) == kUndoShort ? "_Undo_" : "_Redo_") +
         kSchedules[std::get<2>(info.param)].name;
}

std::vector<std::tuple<size_t, int, size_t>> Cases() {
  std::vector<std::tuple<size_t, int, size_t>> out;
  for (size_t s = 0; s < std::size(kSteps); ++s)
    for (int dir : {kUndoShort, kRedoShort})
      for (size_t k = 0; k < std::size(kSchedules); ++k) out.emplace_back(s, dir, k);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoMemory, ::testing::ValuesIn(Cases()), CaseName);

// The switch itself: a one-call failure hands out one failure and counts the calls.
TEST(RefusedAllocations, FailFromTheNthCallOnceOrForGood) {
  // Nothing here allocates while the switch is armed.
  bool once[5];
  RefuseAllocations(1, 2);
  for (bool& b : once) b = AllocationRefused(64);
  const int64_t seen = AllocationsSeen();
  RefuseAllocations(0);
  EXPECT_EQ(std::vector<bool>(once, once + 5), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(seen, 5);
  const size_t sizes[4] = {4096, 16, 4096, 2048};
  bool large[4];
  RefuseAllocations(-1, 1, 1024);
  for (int i = 0; i < 4; ++i) large[i] = AllocationRefused(sizes[i]);
  RefuseAllocations(0);
  EXPECT_EQ(std::vector<bool>(large, large + 4), (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(AllocationRefused(1 << 20));
}

}  // namespace
}  // namespace sarn
