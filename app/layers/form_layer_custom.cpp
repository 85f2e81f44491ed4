// The layer palette's custom layer presets: the Layer menu's submenu and the custom
// button's pop-up that add a layer from a slot, and the command that saves the
// active layer into a slot through the custom layer dialog.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include "app/canvas/mdi_child.h"
#include "app/layers/form_custom_layer.h"
#include "app/layers/form_layer.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace sarn {

// Builds each slot's item twice, once in the Layer menu's custom submenu and once in the custom
// button's pop-up, and connects both to AddCustomLayer with the same slot index.
// LayerAddCustomItem must already exist. The save item shows its object name as text until
// captions are set elsewhere. Both sets get their texts and enabling from customLayers at the end.
void TFormLayer::MakeCustomMenus() {
  PopupMenuCustom = new QMenu(this);
  PopupMenuCustom->setObjectName(QStringLiteral("PopupMenuCustom"));
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    QAction* a = LayerAddCustomItem->addAction(QString());
    a->setObjectName(QStringLiteral("LayerAddCustom%1Item").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { AddCustomLayer(i); });
    addCustomItems[size_t(i)] = a;
    QAction* p = PopupMenuCustom->addAction(QString());
    p->setObjectName(QStringLiteral("Custom%1Item").arg(i));
    connect(p, &QAction::triggered, this, [this, i] { AddCustomLayer(i); });
    popupCustomItems[size_t(i)] = p;
  }
  LayerAddCustomItem->addSeparator();
  QAction* save = LayerAddCustomItem->addAction(QStringLiteral("LayerAddCustomCurrentItem"));
  save->setObjectName(QStringLiteral("LayerAddCustomCurrentItem"));
  connect(save, &QAction::triggered, this, [this] { LayerAddCustomCurrentItemClick(); });
  FillCustomItems(addCustomItems);
  FillCustomItems(popupCustomItems);
}

// Each item's caption comes from CustomLayerCaption for its slot. An item is enabled only when its
// preset has a name, so empty slots stay listed but cannot be chosen.
void TFormLayer::FillCustomItems(const std::array<QAction*, kCustomLayerSlots>& items) {
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    const TCustomLayer& p = customLayers[size_t(i)];
    items[size_t(i)]->setText(QString::fromStdU16String(CustomLayerCaption(i, p)));
    items[size_t(i)]->setEnabled(!p.name.empty());
  }
}

// Made on first use with the palette as parent, then kept and reused for every later save.
TFormCustomLayer* TFormLayer::FormCustomLayer() {
  if (!formCustomLayer_) formCustomLayer_ = new TFormCustomLayer(this);
  return formCustomLayer_;
}

// A slot outside 0..kCustomLayerSlots-1 or a missing active canvas does nothing. Otherwise the
// preset is added through the canvas's event object and the host is asked to refresh with flag set
// 0xAA0.
void TFormLayer::AddCustomLayer(int slot) {
  TMDIChild* c = AC();
  if (slot < 0 || slot >= kCustomLayerSlots || !c) return;
  sarn::AddCustomLayer(&c->event, customLayers[size_t(slot)]);
  Host()->FormUpdate(0xAA0);
}

// The pop-up is refilled before each opening, so presets saved since it was last shown appear with
// their captions and enabling. It opens at the pointer, or goes to the popupMenu hook when one is
// set.
void TFormLayer::SpeedButtonAddCustomClick() {
  if (!AC() || TransformPending()) return;
  FillCustomItems(popupCustomItems);
  const QPoint at = QCursor::pos();
  if (popupMenu)
    popupMenu(PopupMenuCustom, at);
  else
    PopupMenuCustom->popup(at);
}

// The dialog is prepared from the active layer and the current presets. Cancel, a slot out of
// range or an empty name leaves every preset as it was. Otherwise the chosen slot is overwritten
// with a preset built from the layer under that name.
void TFormLayer::LayerAddCustomCurrentItemClick() {
  CMangaEngine* e = Engine();
  const CMangaLayer* L = e ? e->ActiveLayer() : nullptr;
  if (!L) return;
  TFormCustomLayer* form = FormCustomLayer();
  form->Prepare(*L, customLayers);
  if (!RunDialog(*form)) return;
  const int slot = form->Slot();
  if (slot < 0 || slot >= kCustomLayerSlots || form->Name().empty()) return;
  customLayers[size_t(slot)] = CustomLayerFromLayer(*L, form->Name());
}

}  // namespace sarn
