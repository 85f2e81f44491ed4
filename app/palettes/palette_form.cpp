/*
 * Implements the shared palette window. Placement goes through the host's config section, and the
 * wish to be shown is tracked apart from actual visibility. Keys and the wheel go to the host
 * instead of being handled here. Nothing shows until ShowOnceMade marks the palette built.
 */
#include "app/palettes/palette_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_host.h"
#include "engine/util/config_file.h"
#include "platform/qt/key_map.h"

namespace sarn {

TPaletteForm::TPaletteForm(IPaletteHost* host, QWidget* mainWindow, const char* section, bool sizeable)
    : QWidget(mainWindow, Qt::Tool), host_(host), section_(section), sizeable_(sizeable) {
  // With input methods off, keys come through as plain key presses.
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool TPaletteForm::LoadPlacement() {
  CConfigFile* c = host_ ? host_->Config() : nullptr;
  int left = 0;
  // "Left" alone decides whether a saved placement exists; a missing "Top", "Width" or "Height"
  // keeps the current value.
  if (!c || !ConfigGetNum(*c, section_, "Left", left)) return false;
  // A saved placement means shown, unless "Visible" says otherwise.
  visibleSetting = true;
  int top = y();
  ConfigGetNum(*c, section_, "Top", top);
  move(left, top);
  if (sizeable_) {
    int w = width();
    int h = height();
    ConfigGetNum(*c, section_, "Width", w);
    ConfigGetNum(*c, section_, "Height", h);
    // A zero or negative size in the file is ignored.
    if (w > 0 && h > 0) resize(w, h);
  }
  ConfigGetBool(*c, section_, "Visible", visibleSetting);
  // Before ShowOnceMade this only records the wish.
  if (visibleSetting && made_) show();
  return true;
}

void TPaletteForm::SavePlacement() {
  CConfigFile* c = host_ ? host_->Config() : nullptr;
  if (!c) return;
  ConfigSetNum(*c, section_, "Left", x());
  ConfigSetNum(*c, section_, "Top", y());
  if (sizeable_) {
    ConfigSetNum(*c, section_, "Width", width());
    ConfigSetNum(*c, section_, "Height", height());
  }
  ConfigSetBool(*c, section_, "Visible", visibleSetting);
}

void TPaletteForm::PlaceAndShow(const QRect& rect) {
  resize(rect.size());
  move(rect.topLeft());
  visibleSetting = true;
  if (made_ && !isVisible()) show();
}

void TPaletteForm::ShowOnceMade() {
  made_ = true;
  if (visibleSetting && !isVisible()) show();
}

void TPaletteForm::ToggleFromMenu() {
  setVisible(!isVisible());
  // The state is read back after setVisible, so the wish matches what actually happened.
  visibleSetting = isVisible();
}

void TPaletteForm::closeEvent(QCloseEvent* event) {
  // A close by the user clears the wish, whereas HideForTab keeps it.
  visibleSetting = false;
  QWidget::closeEvent(event);
}

void TPaletteForm::keyPressEvent(QKeyEvent* event) {
  // The key is mapped to a virtual-key code and is not passed to the QWidget base, so no control
  // reacts to it.
  if (host_) host_->OnWheneverKeydown(QtKeyToVirtualKey(event->key(), event->modifiers()));
  AfterKey();
}

void TPaletteForm::keyReleaseEvent(QKeyEvent* event) {
  if (host_) host_->OnWheneverKeyup(QtKeyToVirtualKey(event->key(), event->modifiers()));
  AfterKey();
}

void TPaletteForm::wheelEvent(QWheelEvent* event) {
  TMDIChild* child = host_ ? host_->AC() : nullptr;
  if (!child) return;
  // Only the sign of the vertical delta counts, so each event is one wheel step whatever its size.
  const int dy = event->angleDelta().y();
  if (dy < 0) child->FormMouseWheelDown();
  if (dy > 0) child->FormMouseWheelUp();
}

void TPaletteForm::HookControl(QWidget* control) {
  control->installEventFilter(this);
  // A hooked control never takes focus by click or tab.
  control->setFocusPolicy(Qt::NoFocus);
}

bool TPaletteForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel:
      wheelEvent(static_cast<QWheelEvent*>(event));
      // The event is consumed, so the control itself never sees the wheel or keys.
      return true;
    case QEvent::KeyPress:
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::KeyRelease:
      keyReleaseEvent(static_cast<QKeyEvent*>(event));
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace sarn
