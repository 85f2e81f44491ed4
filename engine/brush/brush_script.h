#pragma once
// Process-wide settings of brush scripts (brush type 11): where bare script names are
// looked up, the language the scripts answer in, whether a preview is being drawn,
// how the drawing functions work in the current stroke, and the dab engine whose
// interpreter is open. Also the limits that keep a hostile or broken script from
// hanging or exhausting the application, and the built-in scripts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct lua_State;

namespace sarn {

class CBrushInfo;
class CMangaBrush;

// One built-in script: the resource name, its file name, the name shown in the brush
// list and the script text.
struct TBuiltinScript {
  const char* resource;
  const char* file;
  const char16_t* name;
  std::string_view text;
};

class CBrushScript {
 public:
  // Folder against which script names without a path are resolved.
  static std::u16string scriptRoot;
  // "ja", "en" or "zh"; empty counts as "en".
  static std::string scriptLang;
  // True while a brush thumbnail or preview is drawn.
  static bool scriptPreview;
  // 0: the drawing functions paint into the layer; 1: into the stroke's density.
  static int32_t brushScriptMode;
  // Script strokes started (bs_count).
  static int32_t scriptStrokeCount;
  // The dab engine whose interpreter is open; null when none.
  static CMangaBrush* currentScriptBrush;

  // Limits of every interpreter opened from now on: Lua instructions per call of the
  // script (top level, main, last or a query), milliseconds per call, and bytes of
  // script memory. A call over its instructions or time is stopped with an error.
  static uint64_t instructionLimit;
  static uint64_t timeLimitMs;
  static size_t memoryLimit;

  // Binds the 60 script functions as globals.
  static void Register(lua_State* L);

  static void SetRoot(const std::u16string& root) { scriptRoot = root; }
  static const std::u16string& GetRoot() { return scriptRoot; }
  static void SetLang(const std::string& lang) { scriptLang = lang; }
  static const std::string& GetLang() { return scriptLang; }
  static void SetPreview(bool on) { scriptPreview = on; }
  static bool GetPreview() { return scriptPreview; }

  // Reads the script's parameters, base-point wish and (with setDefaults) default
  // size into a type 11 brush; returns the last load error, empty when none. Other
  // types are left alone and give an empty text.
  static std::string SetParam(CBrushInfo* brush, bool setDefaults);

  // The ten built-in scripts.
  static int BuiltinCount();
  static const TBuiltinScript* Builtin(int i);
  // The text of a built-in script by its file name; empty when there is none.
  static std::string_view BuiltinText(std::string_view file);
};

}  // namespace sarn
