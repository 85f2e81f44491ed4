/*
 * Parses the stroke script text into a list of commands in one pass over its lines. Each line is
 * cut at '#' and split into tokens. Outside a stroke, the first token picks the command and its
 * arguments are checked against the limits; after a stroke command, every nonblank line up to
 * "end" is a point of that command. The first bad line stops the read with its line number and a
 * message.
 */
#include "engine/headless/stroke_script.h"

#include <charconv>
#include <cmath>

namespace sarn {
namespace {

// Spaces, tabs and carriage returns all separate tokens, so CR LF line ends read like LF ones:
// "width 12 # big" followed by a carriage return gives "width" and "12".
std::vector<std::string_view> ScriptTokens(std::string_view line) {
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A finite number taking the whole token, in the C locale whatever the process's.
bool ScriptNumber(std::string_view token, double* value) {
  if (token.empty()) return false;
  const char* first = token.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  const char* last = token.data() + token.size();
  double v = 0.0;
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool ScriptColor(std::string_view token, uint32_t* value) {
  // Exactly "0x" or "0X" and eight hex digits; a short form such as 0xFF is refused rather than
  // widened.
  if (token.size() != 10 || token[0] != '0' || (token[1] != 'x' && token[1] != 'X')) return false;
  const char* last = token.data() + token.size();
  const auto r = std::from_chars(token.data() + 2, last, *value, 16);
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

bool ParseScriptSize(std::string_view token, int* value) {
  const char* last = token.data() + token.size();
  int v = 0;
  const auto r = std::from_chars(token.data(), last, v, 10);
  // "0", "+5", "12px" and "32761" are all refused.
  if (token.empty() || r.ec != std::errc() || r.ptr != last || v < 1 || v > kScriptMaxSize) return false;
  *value = v;
  return true;
}

bool ReadStrokeScript(std::string_view text, TStrokeScript* script, int* errorLine, std::string* error) {
  script->commands.clear();
  // The three bytes shown are skipped only when the text opens with them.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  TScriptCommand* stroke = nullptr;  // the stroke being read
  auto fail = [&](const std::string& why) {
    *errorLine = lineNo;
    *error = why;
    return false;
  };
  size_t pos = 0;
  // The test is <= so that text without a final newline still has its last line read; text ending
  // in a newline gives one more empty line, which is skipped, and empty text gives no commands.
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    const std::vector<std::string_view> t = ScriptTokens(line);
    if (t.empty()) continue;
    // While a stroke is open only points and "end" are read, so a line such as "zoom 2" there
    // fails as "not a finite number".
    if (stroke) {
      if (t.size() == 1 && t[0] == "end") {
        stroke = nullptr;
        continue;
      }
      TScriptPoint p;
      if (t.size() < 2 || t.size() > 3) return fail("expected \"x y [pressure]\" or \"end\"");
      if (!ScriptNumber(t[0], &p.x) || !ScriptNumber(t[1], &p.y)) return fail("not a finite number");
      if (std::fabs(p.x) > kScriptMaxCoord || std::fabs(p.y) > kScriptMaxCoord) return fail("point out of range");
      if (t.size() == 3 && !ScriptNumber(t[2], &p.pressure)) return fail("not a finite number");
      if (p.pressure < 0.0 || p.pressure > 1.0) return fail("pressure outside 0..1");
      // Checked before the push, so the 1,000,001st point is the one refused.
      if (stroke->points.size() >= kScriptMaxPoints) return fail("stroke of more than 1000000 points");
      stroke->points.push_back(p);
      continue;
    }
    TScriptCommand c;
    c.line = lineNo;
    const std::string_view cmd = t[0];
    if (cmd == "brush" && t.size() == 2 && (t[1] == "pen" || t[1] == "air")) {
      c.op = t[1] == "pen" ? TScriptOp::BrushPen : TScriptOp::BrushAir;
    } else if (cmd == "width" && t.size() == 2) {
      c.op = TScriptOp::Width;
      if (!ScriptNumber(t[1], &c.value)) return fail("not a finite number");
      if (c.value < 1.0 || c.value > kScriptMaxSize) return fail("width outside 1..32760");
    } else if (cmd == "color" && t.size() == 2) {
      c.op = TScriptOp::Color;
      if (!ScriptColor(t[1], &c.color)) return fail("expected a colour as 0xAARRGGBB");
    } else if (cmd == "zoom" && t.size() == 2) {
      c.op = TScriptOp::Zoom;
      if (!ScriptNumber(t[1], &c.value)) return fail("not a finite number");
      if (c.value <= 0.0 || c.value > 64.0) return fail("zoom outside (0, 64]");
    } else if (cmd == "select" && t.size() == 2 && t[1] == "all") {
      c.op = TScriptOp::SelectAll;
    } else if (cmd == "stroke" && t.size() == 1) {
      c.op = TScriptOp::Stroke;
    } else {
      return fail("unknown command or wrong arguments");
    }
    script->commands.push_back(std::move(c));
    // The pointer stays valid because nothing is pushed onto commands while a stroke is open; the
    // next push comes only after "end" clears it.
    if (script->commands.back().op == TScriptOp::Stroke) stroke = &script->commands.back();
  }
  if (stroke) {
    // The error names the line of the unclosed stroke command.
    lineNo = stroke->line;
    return fail("stroke without \"end\"");
  }
  return true;
}

}  // namespace sarn
