// The layer palette's property and halftone dialogs as driven from the palette: the
// layer's properties kept before the dialog, one undo record on OK, everything put
// back on Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/canvas/mdi_child.h"
#include "app/layers/form_layer.h"
#include "app/layers/form_layer_halftone.h"
#include "app/layers/form_layer_property.h"
#include "app/layers/layer_property_model.h"
#include "app/layers/text_layer_editor.h"
#include "app/palettes/palette_host.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/util/font_list.h"
#include "engine/util/manga_string.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/key_map.h"

namespace sarn {

namespace {


// After OK: the palette's list and controls, the canvas, the navigator and the
// object palette.
constexpr int kAfterOk = fuLayerView | fuCanvasResize | fuNaviResize | fuObjectResize;

THalftoneChoice ChoiceOf(QCheckBox* apply, QComboBox* type, QComboBox* lines) {
  return HalftoneFromControls(apply->isChecked(), type->currentIndex(), lines->currentText().toStdU16String());
}

}  // namespace

void TFormLayer::MakeDialogs() {
  formProperty = new TFormLayerProperty(Host(), parentWidget());
  formHalftone = new TFormLayerHalftone(Host(), parentWidget());
}

void TFormLayer::OnProp() {
  // The command opens the dialog whatever modifiers its key holds: a key bound with
  // Ctrl or Alt must work as the editor shows it.
  CMangaEngine* e = Engine();
  if (e) OpenProp(e->layers.Count() > 0 ? e->ActiveIndex() : -1);
}

void TFormLayer::PopupProp(int index) {
  // Ctrl and Alt keep their own meanings on a double click.
  if (IsKeydown(kVkControl) || IsKeydown(kVkMenu)) return;
  OpenProp(index);
}

void TFormLayer::OpenProp(int index) {
  TMDIChild* c = AC();
  if (!c) return;
  CMangaEngine* e = c->Engine();
  if (!e->layers.Valid(index)) return;
  ClearLayerPreview();
  CMangaLayer* L = e->LayerAt(index);
  if (L->type == kLayerText) {
    PopupText(c, index);
    return;
  }
  TFormLayerProperty* form = formProperty;
  form->Initialize(L);
  form->savedProp = L->GetProp();
  const THalftoneType type0 = L->halftoneType;
  const int lines0 = L->halftoneLine;
  const bool ok = RunDialog(*form);
  CursorHandle cursor = BeginWaitCursor();
  if (ok) {
    c->undo.PushUndoLayerProp(e->ActiveIndex(), form->savedProp, "Layer Property");
    L->name = form->EditName->text().toStdU16String();
    TMangaLayerProp prop = L->GetProp();
    form->ControlToProp(prop, L->type == kLayerFolder);
    L->SetProp(prop);
    const THalftoneChoice h = ChoiceOf(form->CheckBoxHalftone, form->ComboBoxHalftoneType, form->ComboBoxHalftoneLine);
    if (h.valid && (h.type != type0 || h.lines != lines0)) {
      L->SetHalftone(h.type, h.lines, true);
      L->UpdateHalftone();
    }
    c->view.AddDirty();
    Host()->FormUpdate(kAfterOk);
  } else {
    L->SetProp(form->savedProp);
    L->OnUpdate();
    c->view.AddDirty();
    Host()->FormUpdate(fuCanvasResize);
  }
  EndWaitCursor(cursor);
}

void TFormLayer::PopupText(TMDIChild* c, int index) {
  if (!textEditor) return;
  CMangaEngine* e = c->Engine();
  // The dialog previews on the active layer: the layer edited must be that one, or
  // the preview would write this text into another layer that nothing restores.
  if (e->ActiveIndex() != index) {
    e->SetActive(index);
    Host()->FormUpdate(fuLayerView | fuObjectResize);
  }
  CMangaLayer* L = e->LayerAt(index);
  const std::u16string& face = L->text.font;
  if (CFontList* fonts = Host()->Fonts(); fonts && !fonts->FontExists(face)) {
    const std::u16string question = S(TMangaString(30)) + u"\n\n" + face;
    if (ShowDialog(ToViewWindow(c), question, kDialogWarning, kDialogOkCancel) != kDialogResultOk) return;
  }
  CursorHandle cursor = BeginWaitCursor();
  textEditor->Prepare(*L);
  // What the layer was: the live preview changes it in place.
  CMangaLayer before;
  before.Copy(*L, L->core);
  EndWaitCursor(cursor);
  const bool ok = textEditor->Run();
  cursor = BeginWaitCursor();
  L->Copy(before, before.core);
  if (ok) {
    c->undo.PushUndoLayer(L, index, "Edit Text");
    textEditor->Apply(L);
    UpdateText(L, L->text);
    L->Edit();
    e->Edit();
  } else {
    L->OnUpdate();
  }
  c->view.AddDirty();
  c->FormResize();
  if (ok) Host()->FormUpdate(fuLayerResize | fuNaviResize);
  EndWaitCursor(cursor);
}

void TFormLayer::PopupHalftone(int index) {
  TMDIChild* c = AC();
  if (!c) return;
  CMangaEngine* e = c->Engine();
  if (!e->layers.Valid(index)) return;
  CMangaLayer* L = e->LayerAt(index);
  const THalftoneType type0 = L->halftoneType;
  const int lines0 = L->halftoneLine;
  TFormLayerHalftone* form = formHalftone;
  form->LoadControls(type0, lines0);
  const TMangaLayerProp snapshot = L->GetProp();
  const bool ok = RunDialog(*form);
  CursorHandle cursor = BeginWaitCursor();
  const THalftoneChoice h = ChoiceOf(form->CheckBoxHalftone, form->ComboBoxHalftoneType, form->ComboBoxHalftoneLine);
  if (ok) c->undo.PushUndoLayerProp(e->ActiveIndex(), snapshot, "Layer Property (Halftone)");
  if (ok && h.valid && (h.type != type0 || h.lines != lines0)) {
    L->SetHalftone(h.type, h.lines, true);
    L->UpdateHalftone();
    c->view.AddDirty();
    Host()->FormUpdate(kAfterOk);
  } else {
    L->SetHalftone(type0, lines0, false);
    Host()->FormUpdate(fuObjectResize);
  }
  EndWaitCursor(cursor);
}

}  // namespace sarn
