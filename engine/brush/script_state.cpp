#include "engine/brush/script_state.h"

#include <atomic>

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/util/tick.h"
#include "platform/random.h"

namespace sarn {

struct CScriptState::TContext {
  TLimits limits;
  size_t used = 0;
  bool memoryExceeded = false;
  uint64_t instructions = 0;
  uint64_t started = 0;
  bool killed = false;
  // A script call is running. Outside one, the host's own unprotected calls
  // (looking up a callback, pushing arguments) get a reserve beyond the cap, so a
  // script that filled its memory cannot make them fail.
  bool inCall = false;
};

namespace {

// Instructions between two looks of the hook.
constexpr int kHookCount = 1000;
// Memory the host may use beyond the cap between script calls.
constexpr size_t kHostReserve = size_t(1) << 20;

// The allocator of the interpreter: refuses to grow past the cap. Shrinking and
// freeing always succeed, as the interpreter requires.
void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* ctx = static_cast<CScriptState::TContext*>(ud);
  if (nsize == 0) {
    std::free(ptr);
    ctx->used -= ptr ? osize : 0;
    return nullptr;
  }
  const size_t old = ptr ? osize : 0;
  const size_t cap = ctx->inCall ? ctx->limits.memory : ctx->limits.memory + kHostReserve;
  if (nsize > old && (nsize - old > cap || ctx->used + (nsize - old) > cap)) {
    ctx->memoryExceeded = true;
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  if (!p) {
    if (nsize <= old) return ptr;
    ctx->memoryExceeded = true;
    return nullptr;
  }
  ctx->used = ctx->used - old + nsize;
  return p;
}

CScriptState::TContext* ContextOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return static_cast<CScriptState::TContext*>(ud);
}

// Counts instructions and watches the clock. Once a call is stopped, the hook fires
// at every instruction, so a script that catches the error with pcall is stopped
// again before it can do anything else.
void Hook(lua_State* L, lua_Debug*) {
  CScriptState::TContext* ctx = ContextOf(L);
  if (!ctx->killed) {
    ctx->instructions += kHookCount;
    const bool tooMany = ctx->limits.instructions != 0 && ctx->instructions > ctx->limits.instructions;
    const bool tooLong = ctx->limits.timeMs != 0 && NTick() - ctx->started > ctx->limits.timeMs;
    if (!tooMany && !tooLong) return;
    ctx->killed = true;
    lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
  }
  luaL_error(L, "script stopped: it ran too long");
}

int NoPrint(lua_State*) { return 0; }

// math.random and math.randomseed on the engine's generator, so that a seeded
// preview draws the same every time and no C library generator is used.
int MathRandom(lua_State* L) {
  const double r = static_cast<double>(Rand() % 32767) / 32767.0;
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, r);
      return 1;
    case 1: {
      const double u = luaL_checknumber(L, 1);
      luaL_argcheck(L, u >= 1.0 && u < 2147483647.0, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * std::floor(u)) + 1.0);
      return 1;
    }
    case 2: {
      const double l = luaL_checknumber(L, 1);
      const double u = luaL_checknumber(L, 2);
      luaL_argcheck(L, l <= u && std::fabs(l) < 2147483647.0 && std::fabs(u) < 2147483647.0, 2,
                    "interval is empty");
      lua_pushnumber(L, std::floor(r * (std::floor(u) - std::floor(l) + 1.0)) + std::floor(l));
      return 1;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
}

int MathRandomSeed(lua_State* L) {
  const double s = luaL_checknumber(L, 1);
  SRand(std::isfinite(s) ? static_cast<uint32_t>(static_cast<int64_t>(std::fmod(s, 4294967296.0))) : 0u);
  return 0;
}

// string.rep that checks the size first: the library's own loops in C (where no
// instruction is counted) once per copy, even for an empty string.
int StringRep(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  const double n = luaL_checknumber(L, 2);
  CScriptState::TContext* ctx = ContextOf(L);
  if (!(n >= 1.0) || len == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (n * static_cast<double>(len) > static_cast<double>(ctx->limits.memory)) {
    return luaL_error(L, "string.rep: result too large");
  }
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int64_t i = 0, count = static_cast<int64_t>(n); i < count; ++i) luaL_addlstring(&b, s, len);
  luaL_pushresult(&b);
  return 1;
}

// The pattern functions match in C by backtracking, uncounted by the hook and
// recursing once per pattern item: patterns are kept short and their worst-case work
// bounded before the library's own function runs.
int PatternGuard(lua_State* L, int upvalueIndex) {
  size_t subjectLen = 0, patternLen = 0;
  luaL_checklstring(L, 1, &subjectLen);
  const char* pattern = luaL_checklstring(L, 2, &patternLen);
  if (patternLen > 256) return luaL_error(L, "pattern too long");
  int repeats = 0;
  for (size_t i = 0; i < patternLen; ++i) {
    const char c = pattern[i];
    if (c == '*' || c == '+' || c == '-' || c == '?') ++repeats;
  }
  double cost = static_cast<double>(patternLen) + 1.0;
  for (int i = 0; i <= repeats && cost <= 1e8; ++i) cost *= static_cast<double>(subjectLen) + 1.0;
  if (cost > 1e8) return luaL_error(L, "pattern too costly for this subject");
  lua_pushvalue(L, lua_upvalueindex(upvalueIndex));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int GuardedPattern(lua_State* L) { return PatternGuard(L, 1); }

void WrapPattern(lua_State* L, const char* name) {
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, GuardedPattern, 1);
  lua_setfield(L, -2, name);
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 0);
}

int OpenAll(lua_State* L) {
  OpenLibrary(L, luaopen_base, "");
  OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  // Nothing that reaches files, other chunks, environments or the collector's
  // finalisers (which run with hooks off).
  for (const char* name : {"dofile", "loadfile", "load", "loadstring", "getfenv", "setfenv", "require",
                           "module", "newproxy", "io", "os", "package", "debug"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_pushcfunction(L, NoPrint);
  lua_setglobal(L, "print");
  lua_getglobal(L, LUA_MATHLIBNAME);
  lua_pushcfunction(L, MathRandom);
  lua_setfield(L, -2, "random");
  lua_pushcfunction(L, MathRandomSeed);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushcfunction(L, StringRep);
  lua_setfield(L, -2, "rep");
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  for (const char* name : {"find", "match", "gmatch", "gsub"}) WrapPattern(L, name);
  lua_pop(L, 1);
  // The string metatable's __index is the string table itself, so ("x"):rep() meets
  // the guarded functions too.
  return 0;
}

}  // namespace

namespace {
std::atomic<uint64_t> g_scriptStatesOpened{0};
}  // namespace

uint64_t CScriptState::Opened() { return g_scriptStatesOpened.load(std::memory_order_relaxed); }

CScriptState::CScriptState() = default;

CScriptState::~CScriptState() { Close(); }

void CScriptState::Close() {
  if (L_) lua_close(L_);
  L_ = nullptr;
  ctx_.reset();
}

bool CScriptState::Open(const TLimits& limits) {
  Close();
  ctx_ = std::make_unique<TContext>();
  ctx_->limits = limits;
  // The libraries need some room of their own whatever the cap.
  if (ctx_->limits.memory < (size_t(256) << 10)) ctx_->limits.memory = size_t(256) << 10;
  g_scriptStatesOpened.fetch_add(1, std::memory_order_relaxed);
  L_ = lua_newstate(Alloc, ctx_.get());
  if (!L_) {
    ctx_.reset();
    return false;
  }
  ctx_->started = NTick();
  if (lua_cpcall(L_, OpenAll, nullptr) != 0) {
    Close();
    return false;
  }
  lua_sethook(L_, Hook, LUA_MASKCOUNT, kHookCount);
  return true;
}

bool CScriptState::Call(int nargs, int nresults, std::string* error) {
  if (!L_) return false;
  ctx_->instructions = 0;
  ctx_->killed = false;
  ctx_->memoryExceeded = false;
  ctx_->started = NTick();
  lua_sethook(L_, Hook, LUA_MASKCOUNT, kHookCount);
  ctx_->inCall = true;
  const int status = lua_pcall(L_, nargs, nresults, 0);
  ctx_->inCall = false;
  if (status == 0) return true;
  size_t len = 0;
  const char* msg = lua_tolstring(L_, -1, &len);
  if (error) {
    if (ctx_->killed) {
      *error = "script stopped: it ran too long";
    } else if (msg) {
      error->assign(msg, len);
    } else {
      *error = "script error";
    }
  }
  lua_pop(L_, 1);
  return false;
}

bool CScriptState::Run(std::string_view text, const char* chunkName, std::string* error) {
  if (!L_) {
    if (error) *error = "no script interpreter";
    return false;
  }
  // The interpreter would take a chunk that starts with its escape byte as compiled
  // code, which it does not verify.
  if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
    if (error) *error = "binary chunks are not accepted: a brush script must be Lua source text";
    return false;
  }
  ctx_->memoryExceeded = false;
  ctx_->inCall = true;
  const int loaded = luaL_loadbuffer(L_, text.data(), text.size(), chunkName);
  ctx_->inCall = false;
  if (loaded != 0) {
    const char* msg = lua_tostring(L_, -1);
    if (error) *error = msg ? msg : "script load error";
    lua_pop(L_, 1);
    return false;
  }
  return Call(0, 0, error);
}

bool CScriptState::Stopped() const { return ctx_ && (ctx_->killed || ctx_->memoryExceeded); }

bool CScriptState::MemoryExceeded() const { return ctx_ && ctx_->memoryExceeded; }

}  // namespace sarn
