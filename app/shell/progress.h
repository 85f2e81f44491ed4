#pragma once
// The bracket around every long operation and the callback the engine reports to.
// The progress window stays hidden for cancellable work until a second has passed;
// work that cannot be cancelled shows it at once with Cancel disabled. Holding Shift
// or Ctrl when the work begins keeps it hidden for that operation. Brackets nest: an
// inner one joins the outer operation (an inner one that cannot be cancelled disables
// Cancel), and only the end of the outermost hides the window. Reports made with no
// bracket open show nothing.

#include "engine/document/progress_link.h"
#include "engine/util/progress.h"

namespace sarn {

class TFormProgress;

// The window the bracket drives (none: the bracket and callback do nothing visible).
void SetProgressForm(TFormProgress* form);
TFormProgress* ProgressForm();

void BeforeProgress(bool cancellable);
void AfterProgress();
// The callback handed to engine operations.
ProgressCallback MangaCallback();
bool SimProgress(CProgressCallbackInfo info);
// After this point the running operation can no longer be cancelled.
void DisableCancelProgress();
// Shift or Ctrl was held when the current operation began.
bool KeyDownOnProgress();
// The progress window is showing: one of the busy guards of menus and timers.
bool ProgressVisible();
// Brackets open now (nested brackets count each).
int ProgressDepth();

// The engine's progress hooks, answered by the bracket above.
class CShellProgressLink final : public IProgressLink {
 public:
  ~CShellProgressLink() override;
  void Install();
  ProgressCallback MangaCallback() override;
  void BeforeProgress(bool cancelable) override;
  void AfterProgress() override;

 private:
  bool installed_ = false;
};

}  // namespace sarn
