#pragma once
// What the document model asks of the application shell around long operations: the
// progress window and the callback that reports into it. The default is headless (no
// window, a null callback); the shell installs its own at start-up.

#include "engine/util/progress.h"

namespace sarn {

class IProgressLink {
 public:
  virtual ~IProgressLink() = default;
  // The callback long operations report to; null when nobody listens.
  virtual ProgressCallback MangaCallback() = 0;
  // Opens the progress window, with a cancel button when cancelable.
  virtual void BeforeProgress(bool cancelable) = 0;
  // Closes it.
  virtual void AfterProgress() = 0;
};

// The installed link (the headless default until SetProgressLink is called).
IProgressLink& ProgressLink();

// Installs a link (nullptr restores the headless default). The caller keeps
// ownership and keeps it alive until it is replaced.
void SetProgressLink(IProgressLink* link);

// One long operation's bracket, open for the life of the object: the progress window
// goes again whichever way the work leaves (done, failed, cancelled or thrown out).
// Brackets may nest; the window belongs to the outermost one.
class CProgressBracket {
 public:
  explicit CProgressBracket(bool cancelable);
  ~CProgressBracket();
  CProgressBracket(const CProgressBracket&) = delete;
  CProgressBracket& operator=(const CProgressBracket&) = delete;

  // The callback to hand the work (null when nobody listens).
  ProgressCallback Callback() const { return callback_; }
  // Ends the bracket before the object goes (once; the destructor then does nothing).
  void Close();

 private:
  IProgressLink* link_;
  ProgressCallback callback_;
  bool open_ = true;
};

}  // namespace sarn
