// The shut-in interpreter of brush scripts: what it leaves out, what it refuses, and
// the memory the host keeps for itself between script calls.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/brush/script_state.h"

namespace sarn {
namespace {

CScriptState::TLimits Limits(size_t memory) {
  CScriptState::TLimits l;
  l.instructions = 5000000;
  l.timeMs = 0;
  l.memory = memory;
  return l;
}

TEST(ScriptState, NothingReachesFilesProcessesOrOtherChunks) {
  CScriptState s;
  ASSERT_TRUE(s.Open(Limits(size_t(4) << 20)));
  for (const char* name : {"dofile", "loadfile", "load", "loadstring", "getfenv", "setfenv", "require", "module",
                           "newproxy", "io", "os", "package", "debug"}) {
    std::string error;
    const std::string chunk = std::string("assert(") + name + " == nil, '" + name + " is reachable')";
    EXPECT_TRUE(s.Run(chunk, "=probe", &error)) << error;
  }
  std::string error;
  EXPECT_TRUE(s.Run("assert(string.dump == nil) assert(math.sin and table.insert and string.format and coroutine.wrap)",
                    "=probe", &error))
      << error;
}

TEST(ScriptState, OnlySourceTextIsLoaded) {
  CScriptState s;
  ASSERT_TRUE(s.Open(Limits(size_t(4) << 20)));
  std::string error;
  EXPECT_FALSE(s.Run(std::string("\x1bLua\x51", 5), "=chunk", &error));
  EXPECT_NE(error.find("binary chunks are not accepted"), std::string::npos) << error;
  EXPECT_TRUE(s.Run("x = 1", "=chunk", &error)) << error;
}

TEST(ScriptState, HostCallsBetweenScriptCallsHaveAReserve) {
  CScriptState s;
  ASSERT_TRUE(s.Open(Limits(size_t(1) << 20)));
  std::string error;
  // The script fills its memory and catches the error itself.
  ASSERT_TRUE(s.Run("t, big = {}, string.rep('x', 4096)\n"
                    "pcall(function() while true do t[#t + 1] = big .. #t end end)",
                    "=fill", &error))
      << error;
  EXPECT_TRUE(s.MemoryExceeded());
  // An unprotected call of the host would end the process if it could not allocate.
  const std::string value(200000, 'z');
  lua_pushlstring(s.L(), value.data(), value.size());
  lua_setglobal(s.L(), "fromHost");
  // The next script call is held to the cap again.
  EXPECT_FALSE(s.Run("local s = fromHost .. fromHost", "=more", &error));
  EXPECT_NE(error.find("not enough memory"), std::string::npos) << error;
}

}  // namespace
}  // namespace sarn
