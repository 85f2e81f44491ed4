// Feeds arbitrary bytes to the stroke script reader of the command-line replay:
// every script it accepts holds finite points within the limits, and every
// rejection names a line of the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/headless/stroke_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sarn::TStrokeScript script;
  int line = 0;
  std::string error;
  if (!sarn::ReadStrokeScript(text, &script, &line, &error)) {
    if (line < 1 || error.empty()) std::abort();
    return 0;
  }
  for (const sarn::TScriptCommand& c : script.commands) {
    if (c.points.size() > sarn::kScriptMaxPoints) std::abort();
    for (const sarn::TScriptPoint& p : c.points)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(p.pressure >= 0.0 && p.pressure <= 1.0)) std::abort();
  }
  return 0;
}
