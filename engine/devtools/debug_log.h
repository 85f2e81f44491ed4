#pragma once
// The developer's log window as the drawing code sees it: whether it is shown, a
// line appended, its one-line label, and the bracket of a timed operation (its
// start is recorded whether the log is shown or not; its end writes the elapsed
// milliseconds while shown). The default is a hidden log that keeps nothing; the
// application installs its window.

#include <string>

namespace sarn {

class IDebugLog {
 public:
  virtual ~IDebugLog() = default;
  virtual bool Visible() const = 0;
  virtual void PushString(const std::u16string& line) = 0;
  virtual void UpdateLabel(const std::u16string& text) = 0;
  virtual void BeginProc() {}
  virtual void EndProc() {}
};

// The installed log (a hidden one until SetDebugLog).
IDebugLog& DebugLog();
// nullptr restores the hidden default; the caller keeps the log alive.
void SetDebugLog(IDebugLog* log);

}  // namespace sarn
