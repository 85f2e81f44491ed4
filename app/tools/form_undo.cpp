#include "app/tools/form_undo.h"

#include <QAction>
#include <QLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "app/tools/tool_options_model.h"

namespace sarn {

namespace {

constexpr int kGrip = 24;
constexpr int kUndoClientWidth = 72;

}  // namespace

TFormUndo::TFormUndo(IPaletteHost* host, QWidget* mainWindow, QWidget* control)
    : TPaletteForm(host, mainWindow, "UndoWindow", false), control_(control) {
  setObjectName(QStringLiteral("TFormUndo"));
  // Never shown (no frame), but it names the window to the window system.
  setWindowTitle(QStringLiteral("Undo"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  Image = new QWidget(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setGeometry(0, 0, kGrip, kGrip);
  Image->hide();
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setContentsMargins(0, 0, 0, 0);
  ToolBar->layout()->setContentsMargins(0, 0, 0, 0);
  ToolBar->layout()->setSpacing(0);
  ToolBar->setGeometry(kGrip, 0, 71, kGrip);
  auto button = [this](const char* name, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(ToolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(icon));
    b->setFixedSize(kGrip, kGrip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    ToolBar->addWidget(b);
    return b;
  };
  ToolButtonUndo = button("ToolButtonUndo", QStyle::SP_ArrowBack);
  ToolButtonRedo = button("ToolButtonRedo", QStyle::SP_ArrowForward);
  // The buttons act on press, not on click.
  connect(ToolButtonUndo, &QToolButton::pressed, this, [this] { ToolButtonUndoMouseDown(); });
  connect(ToolButtonRedo, &QToolButton::pressed, this, [this] { ToolButtonRedoMouseDown(); });
  setFixedSize(kUndoClientWidth, kGrip);
  if (!LoadPlacement()) InitWindowPos();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormUndo", this);
  ShowOnceMade();
}

void TFormUndo::UpdateControl() {
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  ToolButtonUndo->setEnabled(c && c->CanUndo());
  ToolButtonRedo->setEnabled(c && c->CanRedo());
}

void TFormUndo::InitWindowPos() {
  QRect place(pos(), size());
  if (control_) {
    // Below the tool options as tall as their tallest panel makes them, so that no
    // tool's options run under these buttons, which stay on top.
    QRect control = control_->frameGeometry();
    control.setHeight(control.height() - control_->height() + ControlTallestClientHeight());
    place = UndoDefaultRect(control, width(), height());
  }
  PlaceAndShow(place);
}

void TFormUndo::Run(const char* item, int which) {
  // The main window's own command, so that it refreshes as a menu choice would.
  QAction* action = parentWidget() ? parentWidget()->findChild<QAction*>(QString::fromLatin1(item)) : nullptr;
  if (action) {
    // The item is brought up to date only when its menu opens or a key is matched,
    // and Qt ignores a disabled one; this button is enabled only when there is
    // something to undo or redo.
    action->setEnabled(true);
    action->trigger();
  } else if (TMDIChild* c = Host() ? Host()->AC() : nullptr) {
    c->UndoRedo(which);
  }
  UpdateControl();
}

void TFormUndo::ToolButtonUndoMouseDown() { Run("EditUndoItem", 0); }
void TFormUndo::ToolButtonRedoMouseDown() { Run("EditRedoItem", 1); }

void TFormUndo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Anywhere outside the buttons drags the window as a caption would.
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  following_ = true;
  grab_ = event->globalPosition().toPoint() - pos();
}

void TFormUndo::mouseMoveEvent(QMouseEvent* event) {
  if (following_) move(event->globalPosition().toPoint() - grab_);
}

void TFormUndo::mouseReleaseEvent(QMouseEvent*) { following_ = false; }

}  // namespace sarn
