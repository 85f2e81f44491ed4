/*
 * Holds the process-wide script settings with their starting limits, serves the ten built-in
 * scripts from a table built once, and reads a script brush's settings by querying a private dab
 * engine. SetParam binds a stroke to the brush and drives one CMangaBrush through its query calls
 * in a fixed order: the parameters slot by slot, then the base-point mark, then (only with
 * setDefaults) the default width and ratio. The engine keeps one query interpreter open for that
 * whole run and is told to drop it at the end.
 */
#include "engine/brush/brush_script.h"

#include <algorithm>
#include <array>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"

namespace sarn {

// The script texts, generated at build time from engine/brush/scripts/*.bs in the
// order of kBuiltins below.
extern const std::string_view kBuiltinScriptText[];

std::u16string CBrushScript::scriptRoot;
std::string CBrushScript::scriptLang;
bool CBrushScript::scriptPreview = false;
int32_t CBrushScript::brushScriptMode = 0;
int32_t CBrushScript::scriptStrokeCount = 0;
CMangaBrush* CBrushScript::currentScriptBrush = nullptr;
// The limits start at 200 million instructions, 500 ms and 64 MiB (64 << 20 bytes) until changed.
uint64_t CBrushScript::instructionLimit = 200000000;
uint64_t CBrushScript::timeLimitMs = 500;
size_t CBrushScript::memoryLimit = size_t(64) << 20;

namespace {

struct TBuiltinName {
  const char* resource;
  const char* file;
  const char16_t* name;
};

constexpr TBuiltinName kBuiltins[] = {
    {"YRV_BS_BICHU", "bichu.bs", u"Bichu"},
    {"YRV_BS_FLUFFY", "fluffy.bs", u"Fluffy"},
    {"YRV_BS_KAKEAMI", "kakeami.bs", u"Kakeami"},
    {"YRV_BS_MARKER", "marker.bs", u"Marker"},
    {"YRV_BS_OSAGE", "osage.bs", u"Osage"},
    {"YRV_BS_POLKADOT", "polka-dot.bs", u"Polka dot"},
    {"YRV_BS_SYMMROT", "symm_rot.bs", u"Symmetry Rot"},
    {"YRV_BS_SYMMROT2", "symm_rot2.bs", u"Symmetry Rot 2"},
    {"YRV_BS_SYMMX", "symm_x.bs", u"Symmetry"},
    {"YRV_BS_THORN", "thorn.bs", u"Thorn"},
};
constexpr int kBuiltinCount = static_cast<int>(sizeof(kBuiltins) / sizeof(kBuiltins[0]));

}  // namespace

int CBrushScript::BuiltinCount() { return kBuiltinCount; }

const TBuiltinScript* CBrushScript::Builtin(int i) {
  // Built on the first call and kept for the process; each kBuiltins entry is paired with the
  // generated text at the same index, so the two orders must match.
  static const auto table = [] {
    std::array<TBuiltinScript, kBuiltinCount> t{};
    for (int k = 0; k < kBuiltinCount; ++k) {
      t[k] = TBuiltinScript{kBuiltins[k].resource, kBuiltins[k].file, kBuiltins[k].name, kBuiltinScriptText[k]};
    }
    return t;
  }();
  return (i >= 0 && i < kBuiltinCount) ? &table[i] : nullptr;
}

std::string_view CBrushScript::BuiltinText(std::string_view file) {
  for (int i = 0; i < kBuiltinCount; ++i) {
    // Compares the exact file name, such as "polka-dot.bs", not the name shown in the list.
    if (file == kBuiltins[i].file) return Builtin(i)->text;
  }
  return {};
}

std::string CBrushScript::SetParam(CBrushInfo* brush, bool setDefaults) {
  if (!brush || brush->type != kBrushProgram) return {};
  std::string result;
  // count is rebuilt from zero and becomes the number of slots the script answers.
  brush->property.count = 0;
  CBrushStroke stroke;
  stroke.SetInfo(brush);
  CMangaBrush engine;
  // One interpreter answers the queries in turn rather than one each.
  engine.KeepQueryInterpreter(true);
  for (int s = 0; s < CBrushProperty::kMax; ++s) {
    std::u16string name;
    int minValue = 0, maxValue = 0, def = 0;
    if (engine.GetProgramParam(&stroke, s, &name, &minValue, &maxValue, &def)) {
      brush->property.name[s] = name;
      brush->property.minValue[s] = minValue;
      brush->property.maxValue[s] = maxValue;
      if (setDefaults) brush->property.value[s] = def;
      ++brush->property.count;
    }
    // Overwritten on every pass, so the text returned is the engine's error after the last slot
    // query.
    result = engine.errorText;
  }
  // Without setDefaults the values kept from before are clamped into the ranges just read.
  brush->property.Force();
  brush->useBase = false;
  bool useBase = false;
  if (engine.GetProgramMark(&stroke, &useBase)) brush->useBase = useBase;
  if (setDefaults) {
    double width = 10.0, ratio = 0.0;
    engine.GetProgramDefault(&stroke, &width, &ratio);
    brush->width = brush->savedWidth = width;
    brush->minR = ratio;
  }
  engine.KeepQueryInterpreter(false);
  return result;
}

}  // namespace sarn
