#include "app/shell/progress.h"

#include <QApplication>
#include <QPushButton>

#include "app/shell/form_progress.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "platform/qt/key_map.h"

namespace sarn {

namespace {


TFormProgress* g_form = nullptr;
CursorHandle g_savedCursor = nullptr;
bool g_cursorSaved = false;
bool g_keyFlag = false;

}  // namespace

void SetProgressForm(TFormProgress* form) { g_form = form; }
TFormProgress* ProgressForm() { return g_form; }

void BeforeProgress(bool cancellable) {
  // A bracket left open by a caller must not lose the cursor it saved first.
  if (!g_cursorSaved) {
    g_savedCursor = BeginWaitCursor();
    g_cursorSaved = true;
  }
  g_keyFlag = IsKeydown(kVkShift) || IsKeydown(kVkControl);
  if (!g_form) return;
  g_form->Initialize();
  if (cancellable) {
    g_form->BitBtnCancel->setEnabled(true);
  } else {
    g_form->BitBtnCancel->setEnabled(false);
    if (!g_keyFlag) {
      g_form->show();
      g_form->raise();
    }
  }
}

void AfterProgress() {
  if (g_form) g_form->hide();
  if (g_cursorSaved) {
    EndWaitCursor(g_savedCursor);
    g_cursorSaved = false;
    g_savedCursor = nullptr;
  }
}

ProgressCallback MangaCallback() { return &SimProgress; }

bool SimProgress(CProgressCallbackInfo info) {
  if (!g_form) return true;
  TFormProgress& form = *g_form;
  if (form.state.cancel) return false;
  const uint64_t now = NTick();
  if (!form.isVisible() && now > form.state.startTick && now - form.state.startTick > 1000 && !g_keyFlag) {
    form.show();
    form.raise();
  }
  form.state.Report(info, now);
  if (form.isVisible()) {
    form.ShowState();
    form.repaint();
    QApplication::processEvents();
  }
  return true;
}

void DisableCancelProgress() {
  if (g_form && g_form->isVisible()) {
    g_form->BitBtnCancel->setEnabled(false);
    ProcessMessages();
  }
}

bool KeyDownOnProgress() { return g_keyFlag; }

bool ProgressVisible() { return g_form && g_form->isVisible(); }

CShellProgressLink::~CShellProgressLink() {
  if (installed_ && &ProgressLink() == this) SetProgressLink(nullptr);
}

void CShellProgressLink::Install() {
  SetProgressLink(this);
  installed_ = true;
}

ProgressCallback CShellProgressLink::MangaCallback() { return sarn::MangaCallback(); }
void CShellProgressLink::BeforeProgress(bool cancelable) { sarn::BeforeProgress(cancelable); }
void CShellProgressLink::AfterProgress() { sarn::AfterProgress(); }

}  // namespace sarn
