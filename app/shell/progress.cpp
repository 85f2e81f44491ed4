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
// Brackets open now: the outermost one owns the window and the cursor.
int g_depth = 0;

void ShowForm() {
  g_form->show();
  g_form->raise();
}

}  // namespace

void SetProgressForm(TFormProgress* form) { g_form = form; }
TFormProgress* ProgressForm() { return g_form; }

void BeforeProgress(bool cancellable) {
  if (g_depth++ > 0) {
    // Work inside an operation joins it: its clock, its cancel state and its key
    // flag go on. A part that cannot be cancelled takes Cancel away from the rest.
    if (!cancellable && g_form) {
      g_form->BitBtnCancel->setEnabled(false);
      if (!g_keyFlag && !g_form->isVisible()) ShowForm();
    }
    return;
  }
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
    if (!g_keyFlag) ShowForm();
  }
}

void AfterProgress() {
  // The end of an inner bracket leaves the outer operation's window up. An end with
  // no bracket open still hides everything: nothing is left to wait for.
  if (g_depth > 1) {
    --g_depth;
    return;
  }
  g_depth = 0;
  if (g_form) g_form->hide();
  if (g_cursorSaved) {
    EndWaitCursor(g_savedCursor);
    g_cursorSaved = false;
    g_savedCursor = nullptr;
  }
}

ProgressCallback MangaCallback() { return &SimProgress; }

bool SimProgress(CProgressCallbackInfo info) {
  // A report from work that nobody bracketed shows nothing: no end would hide it.
  if (!g_form || g_depth == 0) return true;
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

int ProgressDepth() { return g_depth; }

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
