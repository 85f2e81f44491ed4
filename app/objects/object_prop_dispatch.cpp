// TFormObject::PopupProp: the editor that fits the object or raster panel the user
// pointed at, applied with one undo record on OK and undone on Cancel.
#include "app/objects/object_prop_dispatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_3d.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_links.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/rect.h"
#include "engine/util/config_file.h"
#include "engine/util/font_list.h"
#include "engine/util/manga_string.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/view/manga_view.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

namespace sarn {

// Opens the property editor that fits what the user double-clicked in the object palette or on the
// canvas. PopupProp gathers the active child, engine, layer, layer index, object index and
// selection state into a TPropTarget. On raster layers, RasterPanels uses the pointer's height to
// pick a panel dialog, reached through the hooks. On vector layers, PopupProp brings the object
// into view when it is alone and passes the target to the editor for the object's type. The image,
// comic, 3D and shape editors run their dialog from Dialogs through RunObjectDialog and push one
// undo record before the accepted values are written back; the text editor does the same for a
// single object and pushes one layer record for several. ObjectPropHooks is a function-local
// static, so every caller shares the same hooks.
TObjectPropHooks& ObjectPropHooks() {
  static TObjectPropHooks hooks;
  return hooks;
}

bool RunObjectDialog(QDialog& dialog) {
  // The hook is looked up on each call, so installing or clearing it affects the next dialog
  // shown.
  if (ObjectPropHooks().run) return ObjectPropHooks().run(dialog);
  return dialog.exec() == QDialog::Accepted;
}

// All five dialogs are built at once with the same Qt parent. The text dialog also takes the
// host's recent fonts and, when present, its config.
CObjectDialogs::CObjectDialogs(IPaletteHost* host, QWidget* parent) {
  Img = new TFormObjectImg(host, parent);
  Comic = new TFormObjectComic(parent);
  Property = new TFormObjectProperty(host, parent);
  Object3D = new TFormObject3D(host, parent);
  Text = new TFormObjectText(host, parent);
  if (host) {
    Text->SetRecentFonts(host->RecentFonts());
    if (const CConfigFile* config = host->Config()) Text->LoadConfig(*config);
  }
}

namespace {

// The undo caption shared by the image, shape and text editors.
constexpr const char* kVectorProperty = "Vector Property";


// What one call works on.
struct TPropTarget {
  TFormObject* form;
  CPaletteLinks* links;
  TMDIChild* child;
  CMangaEngine* engine;
  CMangaLayer* layer;
  int layerIndex;
  int index;
  // Null until PopupProp finds the vector object at the index. The raster panels never read it.
  CMangaVector* object;
  // True when more than one object of the layer is selected. The text editor then edits every
  // selected text object.
  bool multi;
};

// After an accepted edit: the document marked, then the palettes and views.
void Refresh(const TPropTarget& t) {
  t.engine->Edit();
  t.form->Refresh(t.child, t.layer);
}

void LockedMessage(QWidget* owner) {
  ShowDialog(ToViewWindow(owner), S(TMangaString(59)), kDialogWarning, kDialogOk);
}

// The pointer's height in the palette list picks a panel in rows of 70 pixels: 0..69 is the first
// row and 70..139 the second.
void RasterPanels(const TPropTarget& t, int mouseY) {
  const TObjectPropHooks& hooks = ObjectPropHooks();
  switch (t.layer->type) {
    case kLayer1bpp:
      // A 1bpp layer has one panel: only the first row opens binarisation, and only when that hook
      // is installed.
      if (mouseY > 69 || !hooks.binarize) break;
      hooks.binarize(t.engine);
      // The panel shows the screen of the rebuilt dither.
      if (t.form->isVisible()) t.form->UpdateView();
      break;
    case kLayer32bpp:
      // mouseY / 70 gives the histogram preset, for example 30 -> 0 and 100 -> 1. Anything below
      // 139 opens nothing.
      if (mouseY <= 139 && hooks.levels) hooks.levels(mouseY / 70);
      break;
    case kLayer8bpp:
      // On an 8bpp layer the first row opens Levels with preset 0 and the second row opens the
      // halftone popup through the palette links.
      if (mouseY <= 69 && hooks.levels) hooks.levels(0);
      // The Levels dialog may have moved the pointer's record: read it again.
      mouseY = t.form->objectList->mouseY;
      if (mouseY >= 70 && mouseY <= 139 && t.links) t.links->LayerPopupHalftone(t.layerIndex);
      break;
    default:
      break;
  }
}

// The object's centre into the view when it lies outside.
void BringIntoView(const TPropTarget& t) {
  const NRECT r = t.object->RegionRect();
  const double ix = r.x + r.width / 2;
  const double iy = r.y + r.height / 2;
  CMangaView& view = t.child->view;
  double cx = 0.0;
  double cy = 0.0;
  view.ImageToClient(ix, iy, &cx, &cy);
  // Nothing moves while the centre's client position lies within [0, width) x [0, height).
  if (cx >= 0 && cx < view.ClientWidth() && cy >= 0 && cy < view.ClientHeight()) return;
  CursorHandle cursor = BeginWaitCursor();
  view.SetViewCenter(ix, iy);
  t.child->FormResize();
  EndWaitCursor(cursor);
}

void PreviewOf(CMangaVector* object, TFormObjectImg* form) {
  // Starts at 1 x 1, which stays for a depth other than 32, 8 or 1.
  int w = 1;
  int h = 1;
  if (object->bpp == 32) {
    w = object->img32.Width();
    h = object->img32.Height();
  } else if (object->bpp == 8) {
    w = object->img8.Width();
    h = object->img8.Height();
  } else if (object->bpp == 1) {
    w = object->img1.Width();
    h = object->img1.Height();
  }
  NRECT fit;
  FitRect(TFormObjectImg::kPreviewWidth, TFormObjectImg::kPreviewHeight, w, h, &fit);
  // At least one pixel each way, so an image squeezed to less than a pixel by FitRect still gets a
  // thumbnail.
  const int fw = std::max(1, fit.width);
  const int fh = std::max(1, fit.height);
  CImage32 thumb32;
  CImage8 thumb8;
  thumb32.Resize(fw, fh);
  thumb8.Resize(fw, fh);
  object->UpdateThumb(&thumb32, &thumb8);
  CImage32& preview = form->PreviewImage;
  preview.Resize(fw, fh);
  if (object->bpp == 32) {
    preview.Copy(thumb32);
  } else {
    preview.Fill(TBpp32(0xFFFFFFFFu));
    CBltInfo<TBpp32> info;
    info.type = kBltNormal;
    info.color = object->prop.color;
    preview.Blt(&info, 0, 0, &thumb8);
  }
  // For example, a 640 x 480 8-bit image shows "640 * 480 (8bpp)". Any depth other than 1 or 8
  // reads 32bpp.
  const char* depth = object->bpp == 1 ? " (1bpp)" : object->bpp == 8 ? " (8bpp)" : " (32bpp)";
  form->StatusBar->showMessage(QStringLiteral("%1 * %2%3").arg(w).arg(h).arg(QLatin1String(depth)));
}

void PopupImg(const TPropTarget& t, TFormObjectImg* form) {
  CMangaVector* o = t.object;
  form->GetStyle(o);
  form->Prop = o->prop;
  PreviewOf(o, form);
  const bool ok = RunObjectDialog(*form);
  // The saved properties go back in both cases, so the undo record pushed on OK holds the
  // properties from before the dialog, and SetStyle then applies the new ones.
  o->prop = form->Prop;
  if (!ok) {
    t.child->FormResize();
    return;
  }
  t.child->undo.PushUndoVector(o, t.layerIndex, t.index, kVectorProperty);
  o->prop.name = form->EditName->text().toStdU16String();
  form->SetStyle(o->prop);
  Refresh(t);
}

void PopupComic(const TPropTarget& t, TFormObjectComic* form) {
  CMangaVector* o = t.object;
  form->GetStyle(o);
  form->Prop = o->prop;
  form->EditName->setText(Q(o->prop.name));
  const bool ok = RunObjectDialog(*form);
  if (!ok) {
    // Cancel puts back the properties saved before the dialog.
    o->prop = form->Prop;
    t.child->FormResize();
    return;
  }
  t.child->undo.PushUndoVector(o, t.layerIndex, t.index, "Comic Template");
  o->prop.name = form->EditName->text().toStdU16String();
  form->SetStyle(o->prop);
  o->ResizeThumb();
  o->UpdateThumb();
  Refresh(t);
}

void Popup3D(const TPropTarget& t, TFormObject3D* form) {
  CMangaVector* o = t.object;
  form->GetStyle(o);
  // The dialog works on copies; the object's own stay untouched until OK.
  const bool ok = RunObjectDialog(*form);
  if (!ok) {
    t.child->FormResize();
    return;
  }
  t.child->undo.PushUndoVector(o, t.layerIndex, t.index, "Vector(3D)");
  form->SetStyle(o);
  o->ResizeThumb();
  o->UpdateThumb();
  // The 3D editor also redraws the layer's thumbnail, not just the object's.
  t.layer->UpdateThumb();
  Refresh(t);
}

void PopupShape(const TPropTarget& t, TFormObjectProperty* form) {
  CMangaVector* o = t.object;
  form->Prop = o->prop;
  form->GetStyle(o);
  const bool ok = RunObjectDialog(*form);
  // Only the properties are recorded, taken from the copy made before the dialog, and they are
  // written back to the object before the record is pushed.
  const TMangaVectorProp before = form->Prop;
  o->prop = before;
  if (!ok) {
    t.child->FormResize();
    return;
  }
  t.child->undo.PushUndoVectorProp(before, t.layerIndex, t.index, kVectorProperty);
  o->prop.name = form->EditName->text().toStdU16String();
  form->SetStyle(o->prop);
  o->UpdateThumb();
  // Unlike the other editors, this one updates the palette, child and navigator itself and marks
  // the document last, instead of calling Refresh.
  if (t.form->isVisible()) t.form->UpdateView();
  t.child->FormResize();
  if (t.links) t.links->NaviFormResize();
  t.engine->Edit();
}

void PopupText(const TPropTarget& t, TFormObjectText* form, IPaletteHost* host) {
  CMangaVector* o = t.object;
  CFontList* fonts = host ? host->Fonts() : nullptr;
  const std::u16string& face = o->balloon.font;
  // A font missing from the host's list asks first. Cancel there returns before anything is saved
  // or changed.
  if (fonts && !fonts->FontExists(face)) {
    const std::u16string text = S(TMangaString(30)) + u"\n\n" + face;
    if (ShowDialog(ToViewWindow(t.child), text, kDialogWarning, kDialogOkCancel) != kDialogResultOk) return;
  }
  // What Cancel puts back: the image of the text and where it stood.
  const int bpp = o->bpp;
  CImageTile32 img32;
  CImageTile8 img8;
  CImageTile1 img1;
  img32.Copy(o->img32);
  img8.Copy(o->img8);
  img1.Copy(o->img1);
  const int ox = o->rect.x;
  const int oy = o->rect.y;

  CursorHandle cursor = BeginWaitCursor();
  if (fonts) form->UpdateFontList(*fonts);
  form->GetStyle(o);
  // Backup holds a copy of the object with its parent. It is put back on Cancel, and also before
  // the undo record on OK.
  form->Backup.Copy(o, o->parent);
  // For a multi-selection the preview is disabled, the memo is hidden and emptied, and the title
  // uses a different string.
  form->CheckBoxPreview->setEnabled(!t.multi);
  form->SpeedButton->setEnabled(form->EnabledRecentFont());
  if (t.multi) {
    form->Memo->hide();
    form->Memo->clear();
    form->setWindowTitle(Q(S(TMangaString(95))));
  } else {
    form->Memo->show();
    form->setWindowTitle(Q(S(TMangaString(93))));
  }
  EndWaitCursor(cursor);
  // The dialog's timer runs only while the dialog is open.
  form->Timer->start();
  const bool ok = RunObjectDialog(*form);
  form->Timer->stop();
  if (!ok) {
    // Nothing is put back for a multi-selection, where the preview was disabled.
    if (t.multi) return;
    o->Copy(&form->Backup, o->parent);
    // The rendered image is set again at its saved depth, then the saved position. A depth other
    // than 1, 8 or 32 keeps the image Copy left.
    if (bpp == 1)
      o->SetImg1(img1, kVectorText);
    else if (bpp == 8)
      o->SetImg8(img8, kVectorText);
    else if (bpp == 32)
      o->SetImg32(img32, kVectorText);
    o->SetOffset(ox, oy);
    t.child->FormResize();
    return;
  }
  cursor = BeginWaitCursor();
  if (t.multi) {
    // One layer-wide undo record covers every change. Unselected and non-text objects are skipped.
    t.child->undo.PushUndoLayer(t.layer, t.layerIndex, kVectorProperty);
    for (int i = 0; i < t.layer->vectors.Count(); ++i) {
      CMangaVector* each = t.layer->vectors.At(i);
      if (!each || !t.layer->vectors.IsSelected(i) || each->prop.type != kVectorText) continue;
      form->SetStyle(each, false);
      UpdateText(each, each->balloon);
    }
  } else {
    // Restoring from Backup first makes the undo record hold the state from before the dialog.
    // SetStyle then applies the dialog's values and UpdateText rebuilds the text.
    o->Copy(&form->Backup, o->parent);
    t.child->undo.PushUndoVector(o, t.layerIndex, t.index, kVectorProperty);
    form->SetStyle(o, true);
    UpdateText(o, o->balloon);
  }
  Refresh(t);
  // The font shown in the combo box when OK was pressed goes into the palette's recent fonts.
  t.form->UpdateRecentFont(form->ComboBoxFont->currentText().toStdU16String());
  EndWaitCursor(cursor);
}

}  // namespace

CObjectDialogs& TFormObject::Dialogs() {
  // Built on first use with this palette as parent, then reused.
  if (!dialogs) dialogs = std::make_unique<CObjectDialogs>(Host(), this);
  return *dialogs;
}

void TFormObject::PopupProp(int index) {
  TMDIChild* c = AC();
  if (!c) return;
  CMangaEngine* e = c->Engine();
  CMangaLayer* layer = e->ActiveLayer();
  if (!layer) return;
  TPropTarget t{this, links_, c, e, layer, e->ActiveIndex(), index, nullptr, false};

  // On raster layers the index is not used. A locked layer only shows the warning.
  if (layer->type != kLayerVector) {
    if (layer->locked) {
      LockedMessage(this);
      return;
    }
    RasterPanels(t, objectList->mouseY);
    return;
  }
  // -1 means no object was hit. It is tested before the lock, so a double click on empty space
  // gives no warning.
  if (index == -1) return;
  if (layer->locked) {
    LockedMessage(this);
    return;
  }
  t.object = layer->vectors.At(index);
  if (!t.object) return;
  t.multi = layer->vectors.SelectedCount() > 1;
  // Only a lone object is scrolled into view.
  if (!t.multi) BringIntoView(t);

  CObjectDialogs& d = Dialogs();
  switch (t.object->prop.type) {
    case kVectorImage:
      PopupImg(t, d.Img);
      break;
    case kVectorText:
      PopupText(t, d.Text, Host());
      break;
    case kVectorComic:
      PopupComic(t, d.Comic);
      break;
    case kVector3D:
      Popup3D(t, d.Object3D);
      break;
    // Every other type uses the shape dialog.
    default:
      PopupShape(t, d.Property);
      break;
  }
  // Runs after every vector editor, whether it returned through OK or Cancel. It is skipped for
  // raster layers, for -1 and for a missing object.
  if (links_) links_->LayerUpdateView();
}

}  // namespace sarn
