/*
 * Draws the layer palette into image, one row per entry of the document's UI layer list. It turns
 * mouse input on the palette into visibility changes, activation, folder toggles, requests for
 * clipping, masking or linking, and drag-and-drop reordering. Rows are drawn from the top starting
 * with the list's last entry, so list position p sits at screen row n - 1 - p; CurrentPos,
 * InsertPos and UpdateView all convert through this. OnMouseMove records hoverX, hoverY and
 * hoverPos, which the press, drop and drawing code read instead of their own coordinates. A plain
 * press on a row arms dragLayer, OnMouseUp inserts that layer at InsertPos through the event
 * stack, and every release clears the drag state.
 */
#include "engine/palettes/manga_view_layer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/raster/stretch.h"
#include "engine/util/manga_string.h"
#include "engine/util/system.h"
#include "engine/util/ui_mag.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"

namespace sarn {

namespace {

// Windows virtual-key codes for Shift, Control and Alt, read through IsKeydown at the moment each
// handler runs.
constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkMenu = 0x12;  // Alt

constexpr uint32_t kBackground = 0xFF808080u;
constexpr uint32_t kHighlight = 0xFF80C4F7u;
constexpr uint32_t kLinkedHighlight = 0xFF80E080u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kColourKey = 0xFF0000FFu;

// Scales a base pixel size by the UI magnification and truncates; at 1.5, UI(40) is 60.
int UI(int base) { return static_cast<int>(base * UIMag()); }

bool Shift() { return IsKeydown(kVkShift); }
bool Ctrl() { return IsKeydown(kVkControl); }
bool Alt() { return IsKeydown(kVkMenu); }

CMangaEngine* Doc(CMangaView* view) { return view ? view->document : nullptr; }

// A 1-pixel frame around (x0, y0)-(x1, y1), both corners inside it, each pixel
// blended once (through the fill kernel: rows here are opaque).
void FrameColour(CImage32* img, int x0, int y0, int x1, int y1, TBpp32 c, uint8_t op) {
  // w includes both corners. The bottom row is skipped when the frame is one row tall, and the
  // right column when it is one column wide.
  const int w = x1 - x0 + 1;
  img->Fill(x0, y0, w, 1, c, op);
  if (y1 > y0) img->Fill(x0, y1, w, 1, c, op);
  if (y1 - y0 > 1) {
    img->Fill(x0, y0 + 1, 1, y1 - y0 - 1, c, op);
    if (x1 > x0) img->Fill(x1, y0 + 1, 1, y1 - y0 - 1, c, op);
  }
}

void Frame(CImage32* img, int x0, int y0, int x1, int y1, uint8_t op) {
  FrameColour(img, x0, y0, x1, y1, TBpp32(kBlack), op);
}

// A colour-keyed blit, keyed on kColourKey, at the given opacity.
void BltKeyed(CImage32* dst, int x, int y, const CImage32* src, uint8_t opacity) {
  CBltInfo<TBpp32> info;
  info.type = kBltColorKey;
  info.key = TBpp32(kColourKey);
  info.opacity = opacity;
  dst->Blt(&info, x, y, src);
}

std::u16string Num(int64_t v) {
  // std::to_string yields only ASCII digits and a minus sign, so widening each char gives the same
  // text in UTF-16.
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// True only when the view has a floating selection that is still pending; visibility changes and
// drops wait while it is.
bool FloatingPending(const CMangaView* view) { return view && view->floating && view->floating->Pending(); }

CMangaViewLayer::CMangaViewLayer() = default;

void CMangaViewLayer::Initialize(TScrollBarState* bar, int topOffset) {
  scrollBar = bar;
  top = topOffset;
}

void CMangaViewLayer::SetLayerIcon(const CImage32* picture, int slot) {
  // Keeps the caller's pointer, unscaled; slots outside the table are ignored.
  if (slot >= 0 && slot < kLayerIcons) layerIcons[slot] = picture;
}

void CMangaViewLayer::SetPinIcon(const CImage32* picture, int slot) {
  if (slot >= 0 && slot < 2) pinIcons[slot] = picture;
}

void CMangaViewLayer::SetDraftIcon(const CImage32* picture) {
  // A null picture keeps the current icon but still passes it through ResizeIcon.
  if (picture) draftIcon.Copy(picture);
  ResizeIcon(&draftIcon);
}

void CMangaViewLayer::SetLockIcon(const CImage32* picture) {
  if (picture) lockIcon.Copy(picture);
  ResizeIcon(&lockIcon);
}

void CMangaViewLayer::SetClipIcon(const CImage32* picture) {
  if (picture) clipIcon.Copy(picture);
  ResizeIcon(&clipIcon);
}

void CMangaViewLayer::SetFolderIcon(const CImage32* picture, int slot) {
  if (slot < 0 || slot > 1) return;
  if (picture) folderIcons[slot].Copy(picture);
  ResizeIcon(&folderIcons[slot]);
}

void CMangaViewLayer::ResizeIcon(CImage32* picture) {
  const double m = UIMag();
  // At magnification 1, icons keep their size.
  if (m == 1.0) return;
  const CImage32 old(*picture);
  // Example: a 16 x 16 icon at 1.5 becomes 24 x 24, and never shrinks below 1 x 1. The copy in old
  // is the source of the averaging stretch, and a failed resize leaves the icon as it was.
  const int w = std::max(1, static_cast<int>(old.width * m));
  const int h = std::max(1, static_cast<int>(old.height * m));
  if (!picture->Resize(w, h)) return;
  Stretch32(picture, &old, 0, 0, w, h, kStretchAverage, nullptr);
}

void CMangaViewLayer::OnResize(CMangaView* view, int width, int height) {
  image.Resize(std::max(1, width), std::max(1, height));
  std::vector<CMangaLayer*> layers;
  std::vector<int> indexes;
  LayerList(view, layers, indexes);
  if (scrollBar) {
    // The scroll range is one row of H pixels per visible list entry.
    FitScrollBar(scrollBar, static_cast<int>(indexes.size()), H(), height);
    ForceScrollBar(scrollBar);
  }
}

// The row height and column widths have base sizes 40, 20, 10, 20, 16 and 41, each scaled by UI.
int CMangaViewLayer::H() { return UI(40); }
int CMangaViewLayer::INDENT_X() { return UI(20); }
int CMangaViewLayer::CLIP_W() { return UI(10); }
int CMangaViewLayer::VISIBLE_W() { return UI(20); }
int CMangaViewLayer::LINK_W() { return UI(16); }
int CMangaViewLayer::FOLDER_W() { return UI(41); }

void CMangaViewLayer::LayerList(CMangaView* view, std::vector<CMangaLayer*>& layers,
                                std::vector<int>& indexes) {
  // Leaves both vectors as they were when there is no document.
  if (CMangaEngine* doc = Doc(view)) doc->UILayerList(layers, indexes);
}

int CMangaViewLayer::CurrentPos(CMangaView* view, int* inRow) const {
  // Works from the last hover point, not from a passed position.
  if (!view || hoverY < 0 || hoverY >= image.height) return -1;
  std::vector<CMangaLayer*> layers;
  std::vector<int> indexes;
  LayerList(view, layers, indexes);
  const int n = static_cast<int>(indexes.size());
  const int y = hoverY + BarPos();
  if (y < 0) return -1;
  const int row = y / H();
  if (inRow) *inRow = y % H();
  if (row < 0 || row >= n) return -1;
  // Row 0 shows the list's last entry. Example: n 5, H 40, hoverY 50, scroll 30 gives y 80, row 2,
  // p 2.
  return n - 1 - row;
}

int CMangaViewLayer::RowLeft(CMangaView* view, int index, int* depth, bool* clipped) const {
  bool flag = false;
  const int d = Doc(view) ? Doc(view)->LayerIndent(index, &flag) : 0;
  if (depth) *depth = d;
  if (clipped) *clipped = flag;
  // The row starts after one INDENT_X per depth level, plus CLIP_W for a clipped layer; at
  // magnification 1, depth 2 and clipped give 50.
  return d * INDENT_X() + (flag ? CLIP_W() : 0);
}

int CMangaViewLayer::CurrentRegion(CMangaView* view) const {
  const int p = CurrentPos(view);
  if (p < 0) return -1;
  const int index = AbsIndex(view, p);
  const CMangaLayer* layer = Doc(view)->LayerAt(index);
  if (!layer) return -1;
  const int left = RowLeft(view, index, nullptr, nullptr);
  const int x = hoverX;
  // Regions: 4 is left of the row, 0 the eye column, 1 the link column, 2 a folder's icon, and 3
  // the rest of the row.
  if (x < left) return 4;
  if (x < left + VISIBLE_W()) return 0;
  if (x < left + VISIBLE_W() + LINK_W()) return 1;
  if (layer->type == kLayerFolder && x < left + VISIBLE_W() + LINK_W() + FOLDER_W()) return 2;
  return 3;
}

int CMangaViewLayer::AbsIndex(CMangaView* view, int p) {
  if (!Doc(view)) return 0;
  std::vector<CMangaLayer*> layers;
  std::vector<int> indexes;
  LayerList(view, layers, indexes);
  return AbsIndex(view, indexes, p);
}

int CMangaViewLayer::AbsIndex(CMangaView* view, const std::vector<int>& indexes, int p) {
  if (!Doc(view) || p < 0) return 0;
  // A position past the list maps to the layer count, the slot after the last layer; a negative
  // position maps to 0.
  if (p >= static_cast<int>(indexes.size())) return Doc(view)->layers.Count();
  return indexes[static_cast<size_t>(p)];
}

// Inverse of AbsIndex: returns -1 for an empty list or a negative layer, and the list size when
// the layer is not listed.
int CMangaViewLayer::UIIndex(const std::vector<int>& indexes, int layer) {
  if (indexes.empty() || layer < 0) return -1;
  for (size_t i = 0; i < indexes.size(); ++i)
    if (indexes[i] == layer) return static_cast<int>(i);
  return static_cast<int>(indexes.size());
}

int CMangaViewLayer::InsertPos(CMangaView* view, bool* intoFolder) const {
  if (intoFolder) *intoFolder = false;
  CMangaEngine* doc = Doc(view);
  // Only applies while a valid layer is being dragged and the pointer is inside the image.
  if (!doc || !doc->layers.Valid(dragLayer) || hoverY < 0 || hoverY >= image.height || hoverX < 0 ||
      hoverX >= image.width)
    return -1;
  std::vector<CMangaLayer*> layers;
  std::vector<int> indexes;
  LayerList(view, layers, indexes);
  const int n = static_cast<int>(indexes.size());
  const int y = hoverY + BarPos();
  if (y < 0) return -1;
  const int row = y / H();
  const int inRow = y % H();
  // row may equal n, so the strip just below the last row still takes a drop.
  if (row > n) return -1;
  int p;
  bool folder = false;
  // The top third of a row inserts above its entry, at p = n - row; lower down inserts below it,
  // and the middle third on a folder means into the folder. Example at magnification 1 with n 3: y
  // 85 is row 2 with inRow 5, so p is 1; y 100 has inRow 20, so p is 0, into the folder if entry 0
  // is one.
  if (inRow < H() / 3) {
    p = n - row;
  } else {
    p = n - row - 1;
    if (inRow <= 2 * (H() / 3) && p >= 0 && p < n)
      folder = layers[static_cast<size_t>(p)]->type == kLayerFolder;
  }
  if (p < 0 || p > n) return -1;
  if (intoFolder) *intoFolder = folder;
  return p;
}

// Returns whether dragged may move to target. refuse says whether the drop mark must be hidden;
// callers test it together with intoFolder.
bool CMangaViewLayer::CanInsert(CMangaView* view, int target, int dragged, bool* refuse) const {
  bool dummy = true;
  bool& r = refuse ? *refuse : dummy;
  r = true;
  CMangaEngine* doc = Doc(view);
  // The dragged index was kept from the press; the table may have changed since.
  if (!doc || !doc->layers.Valid(dragged)) return false;
  if (target == dragged) return false;
  // A press that has moved less than half a row vertically is not yet a drag.
  if (std::abs(hoverY - pressY) < H() / 2) return false;
  // Only target == dragged + 1 reaches this branch, because target == dragged returned above. It
  // returns false with refuse cleared, so only an into-folder drop still goes ahead there.
  if (std::abs(target - dragged) <= (target >= dragged ? 1 : 0)) {
    r = false;
    return false;
  }
  const CMangaLayer* moved = doc->LayerAt(dragged);
  // A non-folder layer can go to any other position.
  if (moved->type != kLayerFolder) {
    r = false;
    return true;
  }
  const CMangaLayer* t = doc->LayerAt(target);
  // A folder may not be dropped onto one of its own members. When the target sits in a folder,
  // each layer that BelongLayers lists for the dragged folder is compared with it by id.
  if (t && t->parentId != -1) {
    for (int member : doc->BelongLayers(dragged)) {
      const CMangaLayer* m = doc->LayerAt(member);
      if (m && m->id == t->id) return false;
    }
  }
  r = false;
  return true;
}

// Modifier combinations: Alt alone clips, Alt with Shift masks, Shift alone links, and no modifier
// activates.
bool CMangaViewLayer::KeyClipping() { return Alt() && !Ctrl() && !Shift(); }
bool CMangaViewLayer::KeyMasking() { return Alt() && Shift() && !Ctrl(); }
bool CMangaViewLayer::KeyLinking() { return Shift() && !Alt() && !Ctrl(); }
bool CMangaViewLayer::KeyActiving() { return !Shift() && !Alt() && !Ctrl(); }

// ---------------------------------------------------------------- drawing

void CMangaViewLayer::UpdateView(CMangaView* view) {
  CMangaEngine* doc = Doc(view);
  if (!doc) {
    image.Fill(TBpp32(kBackground));
    return;
  }
  std::vector<CMangaLayer*> layers;
  std::vector<int> indexes;
  LayerList(view, layers, indexes);
  const int n = static_cast<int>(indexes.size());
  const int active = doc->ActiveIndex();
  const CMangaLayer* activeLayer = doc->LayerAt(active);
  const int activeGroup = n > 0 && activeLayer ? activeLayer->group : -1;

  // hoverKind is 1 over the eye, 2 over the eye with Shift, 4 over the link column, 3 over a
  // folder's icon, and 0 elsewhere.
  int hoverKind = 0;
  if (hoverPos >= 0 && hoverPos < n) {
    const int index = indexes[static_cast<size_t>(hoverPos)];
    const int left = RowLeft(view, index, nullptr, nullptr);
    const int x = hoverX - left;
    if (x >= 0 && x < VISIBLE_W()) hoverKind = Shift() ? 2 : 1;
    if (x >= VISIBLE_W() && x < VISIBLE_W() + LINK_W()) hoverKind = 4;
    if (layers[static_cast<size_t>(hoverPos)]->type == kLayerFolder && x >= VISIBLE_W() + LINK_W() &&
        x < VISIBLE_W() + LINK_W() + FOLDER_W())
      hoverKind = 3;
  }

  const int h = H();
  const int W = image.width;
  // The grey shows left of each row's indentation and below the last row; the rows
  // cover the rest, so only those parts are filled.
  const int below = n * h - BarPos();
  // below is where the rows end on screen, clamped at 0 when scrolled past them; for example, n 3,
  // h 40 and scroll 20 leave grey from y 100.
  if (below < image.height)
    image.Fill(0, std::max(0, below), W, image.height - std::max(0, below), TBpp32(kBackground));
  for (int r = 0; r < n; ++r) {
    const int y = r * h - BarPos();
    // Rows that miss the image are skipped.
    if (!image.FillTest(0, y, W, h)) continue;
    // Screen row r shows list position n - 1 - r.
    const int p = n - 1 - r;
    const int left = RowLeft(view, indexes[static_cast<size_t>(p)], nullptr, nullptr);
    if (left > 0) image.Fill(0, y, left, h, TBpp32(kBackground));
    DrawRow(view, layers, indexes, p, y, hoverKind, active, activeGroup);
  }

  bool intoFolder = false;
  const int p = InsertPos(view, &intoFolder);
  if (p != -1) {
    const int target = AbsIndex(view, indexes, p);
    bool refuse = true;
    const bool can = CanInsert(view, target, dragLayer, &refuse);
    // The mark shows when the drop is accepted, either into a folder or where CanInsert allowed
    // it, and only when refuse is false.
    if ((intoFolder || can) && !refuse) {
      const CMangaLayer* t = doc->LayerAt(target);
      if (intoFolder && t && t->type == kLayerFolder) {
        const int y = (n - 1 - p) * h - BarPos();
        // An into-folder drop frames the folder's row twice in red.
        FrameColour(&image, 0, y, W - 1, y + h - 1, TBpp32(kRed), 162);
        FrameColour(&image, 1, y + 1, W - 2, y + h - 2, TBpp32(kRed), 162);
      } else {
        // Otherwise a 4-pixel red bar is centred on the lower edge of screen row n - 1 - p; p of n
        // gives the top edge and p of 0 the bottom of the last row.
        const int y = (n - p) * h - BarPos();
        image.Fill(0, y - 2, W, 4, TBpp32(kRed), 192);
      }
    }
  }
}

void CMangaViewLayer::DrawRow(CMangaView* view, const std::vector<CMangaLayer*>& layers,
                              const std::vector<int>& indexes, int p, int rowY, int hoverKind, int active,
                              int activeGroup) {
  CMangaEngine* doc = Doc(view);
  const CMangaLayer* L = layers[static_cast<size_t>(p)];
  const int index = indexes[static_cast<size_t>(p)];
  const double m = UIMag();
  const int h = H();
  int depth = 0;
  bool clipped = false;
  const int left = RowLeft(view, index, &depth, &clipped);
  const int W = image.width;
  const int rowW = std::max(1, W);
  // The row is composed in a scratch image kept between calls, resized only when its width or
  // height changes, and then blitted into image.
  if (row_.width != rowW || row_.height != h) row_.Resize(rowW, h);
  CImage32& row = row_;
  const int visW = UI(20);
  const int linkW = UI(16);

  row.Fill(TBpp32(kWhite));
  const bool isActive = index == active;
  if (isActive) {
    // The highlight starts after the eye column; an active layer that belongs to a link group gets
    // kLinkedHighlight.
    row.Fill(visW, 0, W, h, TBpp32(L->group != -1 ? kLinkedHighlight : kHighlight), 128);
  } else if (p == hoverPos && dragLayer == -1 && hoverKind == 0) {
    // A faint hover tint appears only when nothing is being dragged and the pointer is not over a
    // control.
    row.Fill(visW, 0, W, h, TBpp32(kHighlight), 24);
  }
  if (L->visible) {
    // The eye is the same on every row: drawn once per row height into a white cell.
    if (eye_.width != visW || eye_.height != h || eyeMag_ != m) {
      eyeMag_ = m;
      eye_.Resize(visW, h);
      eye_.Fill(TBpp32(kWhite));
      CCircleInfo<TBpp32> info;
      info.antialias = true;
      info.subsample = 5;
      info.stepX = 1;
      info.stepY = 1;
      info.destinationAlpha = true;
      info.colour = TBpp32(kBlack);
      info.opacity = 64;
      FillCircleAA(&eye_, visW / 2, h / 2, 5 * m, &info);
      info.colour = TBpp32(kWhite);
      info.opacity = 96;
      FillCircleAA(&eye_, visW / 2, h / 2, 2.5 * m, &info);
    }
    row.Blt(0, 0, &eye_);
  }
  Frame(&row, 0, 0, visW - 1, h - 1, 128);
  // The linked pin shows for the active layer and for every layer sharing its group.
  const bool linked = isActive || (activeGroup != -1 && L->group == activeGroup);
  if (const CImage32* pin = pinIcons[linked ? 0 : 1]) row.Blt(visW, 0, pin);
  Frame(&row, visW - 1, 0, visW + linkW, h - 1, 128);
  if (p == hoverPos) {
    if (hoverKind == 1) row.Fill(0, 0, visW, h, TBpp32(kRed), 12);
    if (hoverKind == 4 && !isActive && doc->CanSetGroup(index)) row.Fill(visW, 0, linkW, h, TBpp32(kRed), 12);
  } else if (hoverKind == 2) {
    // Shift over an eye tints the eye column of every other row, matching the Shift press that
    // toggles all layers except the clicked one.
    row.Fill(0, 0, visW, h, TBpp32(kRed), 12);
  }

  // Text starts after the system's thumbnail width, or after one row height when there is no
  // system.
  const int thumb = doc->system ? doc->system->LayerThumb() : h;
  if (L->type == kLayerFolder) {
    const CImage32& pic = folderIcons[L->OpenFolder() ? 0 : 1];
    // The folder pictures carry their own alpha.
    row.Blt(visW + linkW, h / 2 - pic.height / 2, &pic, p == hoverPos && hoverKind == 3 ? 196 : 255);
  } else {
    const int tw = L->thumb32.width;
    const int th = L->thumb32.height;
    // The thumbnail is centred in a square of row height placed after the link column.
    const int tx = visW + linkW + h / 2 + 2 - tw / 2;
    const int ty = h / 2 - th / 2;
    row.FillChecker(tx, ty, tw, th, TBpp32(kWhite), TBpp32(0xFFE0E0E0u), 8, 0, 0);
    // 1- and 8-bit layers show thumb8 blitted with the layer's colour; other layers show thumb32.
    if (L->type == kLayer1bpp || L->type == kLayer8bpp) {
      CBltInfo<TBpp32> info;
      info.type = kBltNormal;
      info.color = L->color;
      row.Blt(&info, tx, ty, &L->thumb8);
    } else {
      CBltInfo<TBpp32> info;
      info.type = kBltNormal;
      row.Blt(&info, tx, ty, &L->thumb32);
    }
    Frame(&row, tx, ty, tx + tw - 1, ty + th - 1, 128);
  }

  std::u16string name = L->name;
  // Layers with an overlay show its item count after @.
  if (L->overlay.Exists()) name += u" @" + Num(L->overlay.items.Count());
  const int tx = visW + thumb + linkW + UI(14);
  const int size = UI(40) / 3;
  if (detailView) {
    // Opacity is shown as a whole percent: alpha 128 gives 50.
    std::u16string line1 = name + u" [" + Num(L->alpha * 100 / 255) + u"%";
    if (L->type == kLayer8bpp && L->halftoneType != kHalftoneNone)
      line1 += u" " + Num(L->halftoneLine) + u"L";
    line1 += u"]";
    // Text width is capped at W - left - tx because only the first W - left columns of the row
    // reach image.
    texts_.Draw(&row, tx, UI(6), line1, size, isActive, W - left - tx);
    std::u16string line2;
    // The second line is a string-table entry: one of two entries for masks, otherwise an entry
    // offset by the blend mode clamped to 0..11.
    if (L->masking)
      line2 = S(TMangaString(L->maskingType == 1 ? 111 : 110));
    else
      line2 = S(TMangaString(98 + std::clamp(static_cast<int>(L->mode), 0, 11)));
    if (L->TypeBitmap()) line2 += u" " + Num(L->SizeView()) + u"KB";
    const int iy = UI(6) + UI(18);
    int slot = -1;
    switch (L->type) {
      case kLayer32bpp:
        slot = 0;
        break;
      case kLayer8bpp:
        slot = 1;
        break;
      case kLayer1bpp:
        slot = 2;
        break;
      case kLayerVector:
        slot = 3;
        break;
      case kLayerText:
        slot = 6;
        break;
      default:
        break;
    }
    // The type icon is chosen by slot, and a masking layer's mask icon is drawn over it.
    if (slot >= 0 && layerIcons[slot]) row.Blt(tx, iy, layerIcons[slot]);
    if (slot >= 0 && L->masking && layerIcons[L->maskingType == 1 ? 5 : 4])
      row.Blt(tx, iy, layerIcons[L->maskingType == 1 ? 5 : 4]);
    // Folders get no icon space, so their second line starts at tx.
    const int x2 = L->type == kLayerFolder ? tx : tx + 18;
    texts_.Draw(&row, x2, iy + 1, line2, static_cast<int>(size * 0.9), false, W - left - x2);
  } else {
    std::u16string line = name;
    if (L->masking) {
      line += u" (Mask)";
    } else {
      switch (L->type) {
        case kLayer32bpp:
          line += u" (32bpp)";
          break;
        case kLayer8bpp:
          line += L->halftoneType != kHalftoneNone ? u" (8bpp/" + Num(L->halftoneLine) + u"L)" : u" (8bpp)";
          break;
        case kLayer1bpp:
          line += u" (1bpp)";
          break;
        case kLayerVector:
          line += u" (Vector)";
          break;
        default:
          break;
      }
    }
    texts_.Draw(&row, tx, UI(13), line, size, isActive, W - left - tx);
  }
  Frame(&row, 0, 0, W - left - 1, h - 1, 255);
  // Coloured 1- and 8-bit layers get a swatch of their colour with a grey rim at the bottom right.
  if ((L->type == kLayer1bpp || L->type == kLayer8bpp) && L->color.Word() != kBlack) {
    const int s = UI(10);
    const int x = W - 4 - s - left;
    const int y = UI(40) - s - 4;
    row.Fill(x - 1, y - 1, s + 2, s + 2, TBpp32(kBackground));
    row.Fill(x, y, s, s, L->color);
  }
  if (L->draft) row.Blt(W - UI(15) - left, UI(2), &draftIcon);
  // The lock icon is colour-keyed on kColourKey.
  if (L->locked) BltKeyed(&row, visW + linkW - UI(3), UI(14), &lockIcon, 255);
  // The row is placed at the indent and cut to W - left columns, so the indent area keeps the grey
  // fill.
  image.Blt(left, rowY, &row, 0, 0, W - left, h);
  if (clipped) {
    CBltInfo<TBpp32> info;
    info.type = kBltMul;
    // A clipped layer's icon is multiplied onto the indent area left of the row, at depth × 20
    // pixels at magnification 1.
    image.Blt(&info, depth * UI(20) - UI(10) / 2 + UI(5), rowY + UI(18), &clipIcon);
  }
}

// ---------------------------------------------------------------- events

TFormUpdateFlag CMangaViewLayer::OnMouseMove(CMangaView* view, int x, int y) {
  hoverX = x;
  hoverY = y;
  hoverPos = CurrentPos(view);
  CMangaEngine* doc = Doc(view);
  // Apart from recording the hover, a move acts only during a visibility drag begun on an eye.
  if (!visibilityDrag || !doc || hoverPos < 0) return 0;
  const int index = AbsIndex(view, hoverPos);
  CMangaLayer* layer = doc->LayerAt(index);
  if (!layer || static_cast<size_t>(index) >= visited.size() || visited[static_cast<size_t>(index)]) return 0;
  if (FloatingPending(view)) return 0;
  // Each layer swept over gets the opposite of its visibility at the press, once only, so moving
  // back over it does not flip it again.
  layer->visible = !visibleAtPress[static_cast<size_t>(index)];
  visited[static_cast<size_t>(index)] = true;
  return fuNaviResize | fuCanvasResize;
}

TFormUpdateFlag CMangaViewLayer::OnMouseDown(CMangaView* view, int x, int y, TButtonType button,
                                             CMangaViewLayerEvent* request) {
  pressX = x;
  pressY = y;
  pressed = true;
  CMangaViewLayerEvent scratch;
  CMangaViewLayerEvent& req = request ? *request : scratch;
  // The request is cleared first, so a press that sets nothing leaves it empty.
  req = CMangaViewLayerEvent{};
  // Presses with Ctrl held do nothing here.
  if (Ctrl()) return 0;
  // Set by OnDoubleClick, so the next press after a double click is consumed once.
  if (swallowPress) {
    swallowPress = false;
    pressed = false;
    return 0;
  }
  // The row comes from the last hover point; x only picks the column below.
  const int p = CurrentPos(view);
  CMangaEngine* doc = Doc(view);
  if (p < 0 || button != kButtonLeft || !doc) {
    UpdateView(view);
    return 0;
  }
  const int i = AbsIndex(view, p);
  CMangaLayer* L = doc->LayerAt(i);
  if (!L) {
    UpdateView(view);
    return 0;
  }
  TFormUpdateFlag flags = 0;
  const bool alt = Alt();
  const bool shift = Shift();
  // Alt alone, on a layer that clips or can clip, requests a clipping toggle; Alt with Shift, on
  // one that masks or can mask, requests masking.
  if (alt && !shift && !L->masking && (L->clipping || doc->Clippable(i))) {
    req = CMangaViewLayerEvent{i, 0};
    flags |= fuNaviResize;
  }
  if (alt && shift && !L->clipping && (L->masking || doc->Maskable(i))) {
    req = CMangaViewLayerEvent{i, 1};
    flags |= fuNaviResize;
  }
  int depth = 0;
  const int left = RowLeft(view, i, &depth, nullptr);
  const int xr = x - left;
  // Without Alt, the link column requests a link toggle and the eye column changes visibility.
  if (xr >= 0 && xr < VISIBLE_W() + LINK_W() && !alt) {
    if (xr >= VISIBLE_W()) {
      req = CMangaViewLayerEvent{i, 2};
      return fuLayerView | fuNaviResize | fuObjectResize;
    }
    // Lifted pixels belong to the layer they came from; visibility waits for them.
    if (FloatingPending(view)) return 0;
    const int count = doc->layers.Count();
    // Shift-clicking an eye flips every layer except the clicked one.
    if (shift) {
      for (int k = 0; k < count; ++k)
        if (k != i) doc->LayerAt(k)->visible = !doc->LayerAt(k)->visible;
    } else {
      // A plain eye click snapshots every layer's visibility and starts a drag sweep, with the
      // clicked layer already marked visited.
      visibleAtPress.assign(static_cast<size_t>(count), false);
      visited.assign(static_cast<size_t>(count), false);
      for (int k = 0; k < count; ++k) visibleAtPress[static_cast<size_t>(k)] = doc->LayerAt(k)->visible;
      visited[static_cast<size_t>(i)] = true;
      visibilityDrag = true;
      L->visible = !L->visible;
      doc->Edit();
    }
    view->AddDirty();
    UpdateView(view);
    return fuNaviResize | fuCanvasView;
  }
  bool folderToggled = false;
  // Clicks in the eye and link columns returned above unless Alt is held, so this test covers the
  // folder icon.
  if (L->type == kLayerFolder && xr - VISIBLE_W() - LINK_W() < FOLDER_W()) {
    L->SetOpenFolder(!L->OpenFolder());
    // Opening or closing a folder changes the list, so the hover position is recomputed.
    hoverPos = CurrentPos(view);
    CursorHandle cursor = BeginWaitCursor();
    doc->SetActive(i);
    EndWaitCursor(cursor);
    flags |= fuLayerResize;
    folderToggled = true;
  }
  // Shift on the rest of the row requests a link toggle.
  if (shift && !alt && !folderToggled) {
    req = CMangaViewLayerEvent{i, 2};
    flags |= fuLayerView | fuNaviResize | fuObjectResize;
  }
  // Modified presses and folder toggles stop here, with no activation and no drag.
  if (shift || alt || folderToggled) {
    flags |= fuCanvasView;
    UpdateView(view);
    return flags;
  }
  if (i != doc->ActiveIndex()) {
    CursorHandle cursor = BeginWaitCursor();
    doc->SetActive(i);
    EndWaitCursor(cursor);
  }
  // With animation enabled, the scroll cache is also dropped and the navigator resized.
  if (doc->animation && doc->animation->enabled) {
    view->DisposeScrollCache();
    flags |= fuLayerView | fuNaviResize | fuObjectResize;
  } else {
    flags |= fuLayerView | fuObjectResize;
  }
  // The press arms a drag of this layer, which OnMouseUp drops.
  dragLayer = i;
  flags |= fuCanvasView;
  UpdateView(view);
  return flags;
}

TFormUpdateFlag CMangaViewLayer::OnMouseUp(CMangaView* view, CMangaEvent* hub, int /*x*/, int /*y*/,
                                           TButtonType /*button*/) {
  TFormUpdateFlag flags = 0;
  CMangaEngine* doc = Doc(view);
  bool intoFolder = false;
  const int p = InsertPos(view, &intoFolder);
  // A drop needs an insert position, a valid dragged layer, the event hub and no pending floating
  // selection.
  if (p != -1 && doc && hub && doc->layers.Valid(dragLayer) && !FloatingPending(view)) {
    std::vector<CMangaLayer*> layers;
    std::vector<int> indexes;
    LayerList(view, layers, indexes);
    int target = AbsIndex(view, indexes, p);
    int parent = -1;
    const CMangaLayer* t = doc->LayerAt(target);
    if (intoFolder && t) {
      parent = t->id;
    } else if (t && t->type == kLayerFolder && !t->OpenFolder()) {
      // Dropping on a closed folder without going into it inserts one past the index of the entry
      // listed below it, or at 0 when the folder is at the bottom.
      target = p == 0 ? 0 : AbsIndex(view, indexes, p - 1) + 1;
    }
    bool refuse = true;
    const bool can = CanInsert(view, target, dragLayer, &refuse);
    // Uses the same acceptance rule as the drop mark in UpdateView.
    if ((intoFolder || can) && !refuse) flags = EventLayerInsert(hub, target, dragLayer, parent);
  }
  // Every release ends any drag and visibility sweep, whether or not anything moved.
  dragLayer = -1;
  pressed = false;
  visibilityDrag = false;
  return flags;
}

int CMangaViewLayer::OnDoubleClick(CMangaView* view) {
  // The next press will be consumed.
  swallowPress = true;
  const int p = CurrentPos(view);
  // A double click on the name region returns that layer's index; anywhere else the result is -1.
  if (p >= 0 && CurrentRegion(view) == 3 && !Alt()) return AbsIndex(view, p);
  CMangaViewLayerEvent scratch;
  OnMouseDown(view, hoverX, hoverY, kButtonLeft, &scratch);
  return -1;
}

}  // namespace sarn
