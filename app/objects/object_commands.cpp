// The object palette's add commands: shapes through the add dialogs, images from
// files, texts through the text dialog; and the plumbing the commands share.

#include "app/objects/object_commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTimer>

#include <algorithm>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_3d.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/object_prop_dispatch.h"
#include "app/objects/form_object_text.h"
#include "app/objects/object_add_origin.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_links.h"
#include "app/l10n/object_str.h"
#include "engine/brush/manga_control.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/shape.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/ops/event_fill.h"
#include "engine/ops/region_grow.h"
#include "engine/ops/object_commands.h"
#include "engine/util/manga_string.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

namespace sarn {
namespace {


// The lower-case extension with its dot, as the image loader picks its reader by.
std::string LowerExtension(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  const size_t dot = path.find_last_of(u'.');
  // Empty when there is no dot, or when the last dot comes before the last slash; "a/B.PNG" gives
  // ".png".
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::string ext;
  for (size_t i = dot; i < path.size(); ++i) {
    const char16_t c = path[i];
    // ASCII upper case is folded to lower case, and each character from 0x80 up becomes '?'.
    ext.push_back(c < 0x80 ? static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c) : '?');
  }
  return ext;
}

std::u16string FileName(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  // The text after the last slash, or the whole path when there is no slash.
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// message is the string id for the add dialog's title; flags are the updates sent after the shape
// is added.
struct TAddKind {
  int message;
  int flags;
};

// Indexed by AddShape's kind 0 to 3. Rectangle and ellipse refresh the layer and navigator views,
// while the two frame kinds resize them.
constexpr TAddKind kAddKinds[4] = {
    {11, fuLayerView | fuNaviView | fuObjectResize},
    {13, fuLayerView | fuNaviView | fuObjectResize},
    {19, fuLayerResize | fuNaviResize | fuObjectResize},
    {20, fuLayerResize | fuNaviResize | fuObjectResize},
};

}  // namespace

CObjectCommands::CObjectCommands(TFormObject* form)
    : QObject(form), form_(form), add_(new TFormObjectAdd(form)), addPolygon_(new TFormObjectAddPolygon(form)) {}

CObjectCommands::~CObjectCommands() = default;

TMDIChild* CObjectCommands::AC() const { return form_->Host() ? form_->Host()->AC() : nullptr; }

bool CObjectCommands::VectorCanvas(TMDIChild** canvas, CMangaLayer** layer) const {
  *canvas = AC();
  *layer = *canvas && (*canvas)->Engine() ? (*canvas)->Engine()->ActiveLayer() : nullptr;
  // Both outputs are written even when the result is false; layer is null when there is no canvas
  // or no engine.
  return *layer && (*layer)->type == kLayerVector;
}

bool CObjectCommands::RunDialog(QDialog* dialog) {
  // A set runDialog seam replaces the modal exec.
  if (runDialog) return runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

void CObjectCommands::Tell(const std::u16string& text) {
  if (tellMessage) {
    tellMessage(text);
    return;
  }
  TMDIChild* c = AC();
  // The warning is parented to the canvas when there is one, and to the palette form otherwise.
  ShowDialog(ToViewWindow(c ? static_cast<QWidget*>(c) : form_), text, kDialogWarning, kDialogOk);
}

void CObjectCommands::AfterEdit(TMDIChild* canvas, int flags) {
  if (form_->Host()) form_->Host()->FormUpdate(flags);
  // The host is updated before the canvas is resized.
  if (canvas) canvas->FormResize();
}

void CObjectCommands::ViewCentre(TMDIChild* canvas, int* x, int* y) const {
  double cx = 0, cy = 0;
  canvas->view.GetViewCenter(&cx, &cy);
  const CMangaEngine* doc = canvas->Engine();
  *x = std::clamp(TruncInt(cx), 0, doc->width);
  *y = std::clamp(TruncInt(cy), 0, doc->height);
}

void CObjectCommands::ClientCentre(TMDIChild* canvas, int* x, int* y) const {
  double cx = 0, cy = 0;
  const CMangaView& v = canvas->view;
  // Maps the midpoint of the client area into image pixels, then truncates and clamps it the same
  // way as ViewCentre.
  v.ClientToImage(v.ClientWidth() / 2.0, v.ClientHeight() / 2.0, &cx, &cy);
  const CMangaEngine* doc = canvas->Engine();
  *x = std::clamp(TruncInt(cx), 0, doc->width);
  *y = std::clamp(TruncInt(cy), 0, doc->height);
}

TFormObjectAdd* CObjectCommands::FormObjectAdd() { return add_; }

TFormObjectAddPolygon* CObjectCommands::FormObjectAddPolygon() { return addPolygon_; }

TFormObjectText* CObjectCommands::FormObjectText() { return form_->Dialogs().Text; }

// ---------------------------------------------------------------- shapes

void CObjectCommands::AddShape(int kind) {
  TMDIChild* c = AC();
  // A kind outside 0 to 3 returns before any dialog opens.
  if (!c || kind < 0 || kind > 3) return;
  const TAddKind& k = kAddKinds[kind];
  CMangaEngine* doc = c->Engine();
  TFormObjectAdd* d = FormObjectAdd();
  d->TabSheet->setTitle(Q(S(static_cast<TMangaString>(k.message))));
  d->Initialize(doc->dpi);
  if (!RunDialog(d)) return;
  // The dialog's pixel sizes are truncated, so 99.9 px gives 99.
  const int w = TruncInt(d->SizeUnits.widthPx);
  const int h = TruncInt(d->SizeUnits.heightPx);
  double vx = 0, vy = 0;
  c->view.GetViewCenter(&vx, &vy);
  // The position combo's index picks the origin rule; the typed position comes from PositionUnits.
  const TObjectAddOrigin o = ObjectAddOrigin(d->ComboBoxPos->currentIndex(), d->PositionUnits.widthPx,
                                             d->PositionUnits.heightPx, vx, vy, w, h, doc->width, doc->height);
  // The event's own control is preferred; the host's control is used only when the event has none.
  const CMangaControl* control = c->event.control ? c->event.control : CanvasHost().Control();
  const TBpp32 colour = control->Color();
  // Out-of-range fill alpha is clamped to one byte: 300 gives 255 and -5 gives 0.
  const auto alpha = static_cast<unsigned char>(std::clamp(control->fillAlpha, 0, 255));
  const CursorHandle cursor = BeginWaitCursor();
  switch (kind) {
    case 0:
      EventFillRect(&c->event, o.x, o.y, w, h, w, h, colour, alpha);
      break;
    case 1:
      EventFillEllipse(&c->event, o.x, o.y, w, h, w, h, colour, alpha);
      break;
    case 2: {
      // The frame's four corners run clockwise from the origin in image coordinates, for example
      // (10,10), (110,10), (110,60), (10,60) for 100 x 50 at (10,10).
      std::vector<CVector2<double>> pts{{double(o.x), double(o.y)},
                                        {double(o.x + w), double(o.y)},
                                        {double(o.x + w), double(o.y + h)},
                                        {double(o.x), double(o.y + h)}};
      EventFillFrame(&c->event, pts, colour, alpha);
      break;
    }
    default:
      EventFillFrameRect(&c->event, o.x, o.y, w, h, w, h, colour, alpha);
      break;
  }
  EndWaitCursor(cursor);
  AfterEdit(c, k.flags);
}

void CObjectCommands::ObjectAddPolygonItemClick() {
  TMDIChild* c = AC();
  if (!c) return;
  CMangaEngine* doc = c->Engine();
  TFormObjectAddPolygon* d = FormObjectAddPolygon();
  d->setWindowTitle(Q(S(static_cast<TMangaString>(14))));
  // A document dpi of 0 or less falls back to 600 for the diameter units.
  d->Dpi = doc->dpi > 0 ? doc->dpi : 600;
  d->DiameterUnits.SetDpi(d->Dpi);
  if (!RunDialog(d)) return;
  double radius = 0, ratio = 0;
  int count = 0;
  // When GetGear returns false, the command ends with no message.
  if (!d->GetGear(&radius, &ratio, &count)) return;
  int cx = 0, cy = 0;
  ClientCentre(c, &cx, &cy);
  CShape gear;
  gear.Gear(cx, cy, radius, ratio, count);
  const CMangaControl* control = c->event.control ? c->event.control : CanvasHost().Control();
  const CursorHandle cursor = BeginWaitCursor();
  EventFillPolygon(&c->event, gear.points, control->Color(),
                   static_cast<unsigned char>(std::clamp(control->fillAlpha, 0, 255)));
  EndWaitCursor(cursor);
  c->FormResize();
  // Unlike AfterEdit, the canvas is resized before the host is updated.
  if (form_->Host()) form_->Host()->FormUpdate(fuLayerResize | fuNaviResize | fuObjectResize);
}

// ---------------------------------------------------------------- images

void CObjectCommands::ObjectAddImageItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  std::u16string path;
  // The seam comes first, then the host; with neither, the path stays empty and the command ends.
  if (chooseOpenFile)
    path = chooseOpenFile(QString());
  else if (form_->Host())
    path = form_->Host()->ChooseImageFile();
  if (path.empty()) return;
  CImage32 image;
  int fileDpi = 0;
  const CursorHandle cursor = BeginWaitCursor();
  // The wait cursor covers only the load, so it is already gone when the failure message appears.
  const bool loaded = LoadImageAuto(&image, path, LowerExtension(path), &fileDpi);
  EndWaitCursor(cursor);
  if (!loaded) {
    // The failure text is followed by a blank line and then the path.
    Tell(ObjectStr(5) + u"\n\n" + path);
    return;
  }
  // The new object is named after the file's last path part; a false return refreshes nothing.
  if (!ObjectAddImage(c->Engine(), &c->undo, image, FileName(path))) return;
  form_->Refresh(c, layer);
}

// ---------------------------------------------------------------- texts

void CObjectCommands::ObjectAddTextItemClick() {
  TMDIChild* c = AC();
  if (!c) return;
  int x = 0, y = 0;
  ViewCentre(c, &x, &y);
  AddText(x, y);
}

void CObjectCommands::AddText(int x, int y) {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  CMangaEngine* doc = c->Engine();
  auto& list = layer->vectors;
  TFormObjectText* d = FormObjectText();
  const CMangaControl* control = c->event.control ? c->event.control : CanvasHost().Control();
  CursorHandle cursor = BeginWaitCursor();
  // Without palette links, anti-aliasing defaults to on.
  const bool aa = form_->Links() ? form_->Links()->ControlTextAA() : true;
  d->CheckBoxAA->setChecked(aa);
  d->Memo->show();
  d->Memo->clear();
  d->setWindowTitle(Q(S(static_cast<TMangaString>(94))));
  if (form_->Host() && form_->Host()->Fonts()) d->UpdateFontList(*form_->Host()->Fonts());
  d->UpdateColumnCheck();
  d->SetColors(control->Color(), control->ColorBG());
  d->SpeedButton->setEnabled(d->EnabledRecentFont());

  // A stand-in shows where the text goes while the dialog is open.
  const int remembered = list.current;
  CMangaVector* temp = doc->AddVector(layer, layer->VectorAddIndex());
  if (!temp) {
    EndWaitCursor(cursor);
    return;
  }
  temp->SetText(S(static_cast<TMangaString>(2)));
  temp->SetParent(doc);
  temp->prop.aa = aa;
  temp->prop.color = control->Color();
  d->SetStyle(temp, false);
  temp->balloon.lines = {S(static_cast<TMangaString>(2))};
  temp->rect.x = x;
  temp->rect.y = y;
  UpdateText(temp, temp->balloon);
  // The dialog's Backup holds a copy of the placeholder as it was before the dialog opened.
  d->Backup.Copy(temp, doc);
  EndWaitCursor(cursor);
  form_->FormResize();
  c->FormResize();
  d->Timer->start();
  const bool ok = RunDialog(d);

  // The placeholder is removed whether the dialog was accepted or cancelled; if it is already
  // gone, IndexOf gives -1 and this step is skipped.
  const int at = list.IndexOf(temp);
  if (at >= 0) {
    list.SetSelected(at, false);
    list.erase(at);
    list.selected.erase(at);
    list.select_adjust();
  }
  // The earlier current object is selected again only if its index is still valid after the
  // removal.
  if (list.Valid(remembered)) {
    list.ClearSelection();
    list.SetSelected(remembered, true);
    list.current = remembered;
    list.selected.current = remembered;
  }
  if (!ok) {
    form_->Refresh(c, layer);
    return;
  }
  // The index is read again because the placeholder's removal changed the list.
  const int index = layer->VectorAddIndex();
  CMangaVector* object = doc->AddVector(layer, index);
  if (!object) {
    form_->Refresh(c, layer);
    return;
  }
  // The undo step is pushed before the object is filled in, with the layer and index it was added
  // at.
  c->undo.PushUndoVectorAdd(doc->ActiveIndex(), index, "Vector (Add Text)");
  // Only the text up to the first line break becomes the object's text.
  const std::u16string first = d->Memo->toPlainText().section(QLatin1Char('\n'), 0, 0).toStdU16String();
  object->SetText(first);
  object->SetParent(doc);
  d->SetStyle(object, true);
  object->rect.x = x;
  object->rect.y = y;
  UpdateText(object, object->balloon);
  // The position is set again after UpdateText, so the object sits at (x, y) whatever UpdateText
  // left in rect.
  object->rect.x = x;
  object->rect.y = y;
  layer->Edit();
  doc->Edit();
  form_->Refresh(c, layer);
  form_->UpdateRecentFont(d->ComboBoxFont->currentText().toStdU16String());
}

// ---------------------------------------------------------------- guides

void CObjectCommands::ObjectAddComicItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  TFormObjectComic* d = form_->Dialogs().Comic;
  // The name is reset to "Custom" on every opening.
  d->EditName->setText(QStringLiteral("Custom"));
  if (!RunDialog(d)) return;
  CMangaVector* object = ObjectAddRecorded(c->Engine(), &c->undo, "Vector (Add Template)");
  if (!object) return;
  object->SetComic(d->EditName->text().toStdU16String());
  object->SetParent(c->Engine());
  d->SetStyle(object->prop);
  object->OnImageUpdate();
  form_->Refresh(c, layer);
}

void CObjectCommands::ObjectAdd3DItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  CMangaEngine* doc = c->Engine();
  // Over the selection when there is one, else 640 x 480 about the client centre.
  NRECT place;
  const CMangaSelect* select = doc->ActiveSelect();
  if (select && HasTile(select->mask)) {
    // With a selection, the object takes the bounding rectangle of the selection's allocated
    // tiles.
    place = select->mask.AllocatedRectDetail();
  } else {
    int cx = 0, cy = 0;
    ClientCentre(c, &cx, &cy);
    // The 640 x 480 box is not held to the canvas: a centre at (100, 100) gives a left edge of
    // -220.
    place = NRECT(cx - 320, cy - 240, 640, 480);
  }
  TFormObject3D* d = form_->Dialogs().Object3D;
  // Rect has to be set before InitScene, which runs next.
  d->Rect = place;
  d->InitScene();
  if (!RunDialog(d)) return;
  CMangaVector* object = ObjectAddRecorded(doc, &c->undo, "Vector (3D)");
  if (!object) return;
  object->Set3D(S(static_cast<TMangaString>(22)));
  object->SetParent(doc);
  // The rectangle is placed before SetStyle and before the thumbnails are made.
  object->rect = place;
  d->SetStyle(object);
  object->ResizeThumb();
  object->UpdateThumb();
  layer->UpdateThumb();
  form_->Refresh(c, layer);
}

}  // namespace sarn
