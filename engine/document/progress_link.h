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

}  // namespace sarn
