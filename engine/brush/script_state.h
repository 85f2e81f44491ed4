#pragma once
// One Lua 5.1 interpreter for brush scripts, shut in: scripts are files users
// download, so the interpreter loads only source text, offers the base (with
// coroutines), math, string and table libraries without anything that reaches files,
// the process, other chunks or the interpreter's internals, stops a call that runs
// too long, and refuses memory beyond a cap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct lua_State;

namespace sarn {

class CScriptState {
 public:
  struct TLimits {
    // Lua instructions per call (0: no limit).
    uint64_t instructions = 200000000;
    // Milliseconds per call (0: no limit).
    uint64_t timeMs = 500;
    // Bytes the interpreter may hold.
    size_t memory = size_t(64) << 20;
  };

  CScriptState();
  ~CScriptState();
  CScriptState(const CScriptState&) = delete;
  CScriptState& operator=(const CScriptState&) = delete;

  // Opens the interpreter with its libraries; false when memory ran out.
  bool Open(const TLimits& limits);
  void Close();
  lua_State* L() const { return L_; }

  // Loads text as a chunk and runs it with no arguments. False with the message in
  // *error on failure; a chunk in the interpreter's binary form is refused.
  bool Run(std::string_view text, const char* chunkName, std::string* error);
  // lua_pcall with the call limits started afresh. On failure the message is popped
  // into *error and false returned; on success the results stay on the stack.
  bool Call(int nargs, int nresults, std::string* error);

  // The last call was stopped by the instruction or time limit, or memory ran out
  // while it ran.
  bool Stopped() const;
  bool MemoryExceeded() const;

  // How many interpreters Open has started in this process.
  static uint64_t Opened();

  struct TContext;

 private:
  lua_State* L_ = nullptr;
  std::unique_ptr<TContext> ctx_;
};

}  // namespace sarn
