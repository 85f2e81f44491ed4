#pragma once
// Brush scripts for the tests: written into a temporary script folder that the host
// resolves bare names against, and brushes of type 11 that draw with them.

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_script.h"
#include "engine/util/code_page.h"

namespace sarn {

class CScriptFolder {
 public:
  CScriptFolder() {
    char pattern[] = "/tmp/tavrik_bs_XXXXXX";
    const char* dir = mkdtemp(pattern);
    dir_ = dir ? dir : "/tmp";
    CBrushScript::SetRoot(utf8_to_unicode(dir_ + "/"));
    CBrushScript::SetLang("");
  }
  ~CScriptFolder() {
    CBrushScript::SetRoot(u"");
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)std::system(cmd.c_str());
  }

  // Writes text as the file name and returns a script brush that uses it.
  CBrushInfo Brush(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    CBrushInfo b;
    b.SetProgram();
    b.scriptFile = utf8_to_unicode(name);
    b.width = 10.0;
    b.minR = 0.0;
    b.pressWidth = false;
    return b;
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

// A number global of the engine's open interpreter (NaN when it is not a number).
inline double GlobalNumber(lua_State* L, const char* name) {
  if (!L) return std::nan("");
  lua_getglobal(L, name);
  const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : std::nan("");
  lua_pop(L, 1);
  return v;
}

inline std::string GlobalString(lua_State* L, const char* name) {
  if (!L) return {};
  lua_getglobal(L, name);
  const char* s = lua_tostring(L, -1);
  std::string out = s ? s : "";
  lua_pop(L, 1);
  return out;
}

}  // namespace sarn
