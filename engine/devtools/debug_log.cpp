/*
 * Holds the installed log behind DebugLog. By default it points at a file-local log that is never
 * visible and drops every line.
 */
#include "engine/devtools/debug_log.h"

namespace sarn {
namespace {

class CHiddenLog final : public IDebugLog {
 public:
  bool Visible() const override { return false; }
  void PushString(const std::u16string&) override {}
  void UpdateLabel(const std::u16string&) override {}
};

CHiddenLog g_hidden;
IDebugLog* g_log = &g_hidden;

}  // namespace

IDebugLog& DebugLog() { return *g_log; }
// Null maps back to the hidden log, so DebugLog always has an object to return.
void SetDebugLog(IDebugLog* log) { g_log = log ? log : &g_hidden; }

}  // namespace sarn
