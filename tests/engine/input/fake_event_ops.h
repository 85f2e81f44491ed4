/*
 * Each override funnels through Add, which appends a TOpCall and looks up the result by name. Bool
 * and Flags then turn that value into the operation's return type, so one results map serves both
 * kinds of operation. Tests read the calls directly, by Names, or by Last.
 */
#pragma once
// Document operations that record every call with its arguments instead of changing
// the document. Each call is kept as its name, its numbers in argument order, its
// point list, colour, label and progress callback; results can be set per name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input/event_ops.h"

namespace sarn::testing {

struct TOpCall {
  std::string name;
  std::vector<double> args;  // numbers, flags and alpha in argument order
  TPointList points;
  TBpp32 color{};
  std::string label;
  // The progress callback passed in, or null for operations that take none.
  ProgressCallback progress = nullptr;
};

class CFakeEventOps final : public IEventOps {
 public:
  // Every call in the order made; nothing here clears it.
  std::vector<TOpCall> calls;
  // What an operation returns: refresh bits, or non-zero for true. Unset names
  // return 0 / true.
  std::map<std::string, TFormUpdateFlag> results;

  // The names of the calls, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const TOpCall& c : calls) out.push_back(c.name);
    return out;
  }
  // Returns the most recent call with that name, or null. The pointer points into calls and goes
  // stale once another call is recorded.
  const TOpCall* Last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  bool EventFillPolygon(CMangaEvent&, const TPointList& p, TBpp32 c, uint8_t d) override {
    // The alpha byte is the only number; the points and colour go to their own fields.
    return Bool(Add("EventFillPolygon", {double(d)}, p, c));
  }
  bool EventFillLine(CMangaEvent&, const TPointList& p, TBpp32 c, uint8_t d) override {
    return Bool(Add("EventFillLine", {double(d)}, p, c));
  }
  bool EventFillFrame(CMangaEvent&, const TPointList& p, TBpp32 c, uint8_t d) override {
    return Bool(Add("EventFillFrame", {double(d)}, p, c));
  }
  bool EventSelectPolygon(CMangaEvent&, const TPointList& p, TSelectOp op) override {
    return Bool(Add("EventSelectPolygon", {double(op)}, p));
  }
  bool EventFillBrush(CMangaEvent&, const TPointList& p, bool taper, bool smooth) override {
    return Bool(Add("EventFillBrush", {double(taper), double(smooth)}, p));
  }
  bool EventFillRect(CMangaEvent&, double x, double y, double w, double h, double vw, double vh, TBpp32 c,
                     uint8_t a) override {
    // The geometry goes in argument order, then alpha as the seventh number.
    return Bool(Add("EventFillRect", {x, y, w, h, vw, vh, double(a)}, {}, c));
  }
  bool EventFillEllipse(CMangaEvent&, double x, double y, double w, double h, double vw, double vh, TBpp32 c,
                        uint8_t a) override {
    return Bool(Add("EventFillEllipse", {x, y, w, h, vw, vh, double(a)}, {}, c));
  }
  bool EventFillFrameRect(CMangaEvent&, double x, double y, double w, double h, double vw, double vh, TBpp32 c,
                          uint8_t a) override {
    return Bool(Add("EventFillFrameRect", {x, y, w, h, vw, vh, double(a)}, {}, c));
  }
  bool EventSelectRect(CMangaEvent&, double x, double y, double w, double h, double vw, double vh,
                       TSelectOp op) override {
    return Bool(Add("EventSelectRect", {x, y, w, h, vw, vh, double(op)}));
  }
  bool EventSelectEllipse(CMangaEvent&, double x, double y, double w, double h, double vw, double vh,
                          TSelectOp op) override {
    return Bool(Add("EventSelectEllipse", {x, y, w, h, vw, vh, double(op)}));
  }
  TFormUpdateFlag EventPathRect(CMangaEvent&, int cx, int cy, int w, int h, int op) override {
    // This answers refresh bits rather than a bool, so an unset name gives 0.
    return Flags(Add("EventPathRect", {double(cx), double(cy), double(w), double(h), double(op)}));
  }
  bool EventDivFrame(CMangaEvent&, int x0, int y0, int x1, int y1, bool ctrl) override {
    return Bool(Add("EventDivFrame", {double(x0), double(y0), double(x1), double(y1), double(ctrl)}));
  }
  bool EventSelectWand(CMangaEvent&, int x, int y, TSelectOp op, int grow, ProgressCallback p) override {
    // The progress callback is kept as passed; the numbers are x, y, op and grow.
    return Bool(Add("EventSelectWand", {double(x), double(y), double(op), double(grow)}, {}, {}, {}, p));
  }
  bool EventSelectMove(CMangaEvent&, int dx, int dy) override {
    return Bool(Add("EventSelectMove", {double(dx), double(dy)}));
  }
  bool EventSelectClear(CMangaEvent&) override { return Bool(Add("EventSelectClear", {})); }
  bool EventFillGrad(CMangaEvent&, int x0, int y0, int x1, int y1, ProgressCallback p) override {
    return Bool(Add("EventFillGrad", {double(x0), double(y0), double(x1), double(y1)}, {}, {}, {}, p));
  }
  bool EventFillBucket(CMangaEvent&, int x, int y, TBpp32 c, uint8_t a, int grow, ProgressCallback p) override {
    return Bool(Add("EventFillBucket", {double(x), double(y), double(a), double(grow)}, {}, c, {}, p));
  }
  TFormUpdateFlag EventLayerMove(CMangaEvent&, bool apply) override {
    return Flags(Add("EventLayerMove", {double(apply)}));
  }
  TFormUpdateFlag EventLayerMovePart(CMangaEvent&) override { return Flags(Add("EventLayerMovePart", {})); }
  TFormUpdateFlag EventLayerRotate(CMangaEvent&, double cx, double cy) override {
    return Flags(Add("EventLayerRotate", {cx, cy}));
  }
  bool EventDeleteMaterial(CMangaEvent&, const std::string& l) override {
    return Bool(Add("EventDeleteMaterial", {}, {}, {}, l));
  }
  bool EventUpperMaterial(CMangaEvent&, const std::string& l) override {
    return Bool(Add("EventUpperMaterial", {}, {}, {}, l));
  }
  bool EventLowerMaterial(CMangaEvent&, const std::string& l) override {
    return Bool(Add("EventLowerMaterial", {}, {}, {}, l));
  }
  // Recorded like the rest, but nothing is returned, so any result set for this name is ignored.
  void VectorEdit(CMangaEvent&, CMangaLayer*, int object) override { Add("VectorEdit", {double(object)}); }

 private:
  // -1 marks a name with no result set, keeping it apart from a set result of 0.
  static constexpr TFormUpdateFlag kUnset = -1;
  TFormUpdateFlag Add(const std::string& name, std::vector<double> args, const TPointList& points = {},
                      TBpp32 color = {}, const std::string& label = {}, ProgressCallback progress = nullptr) {
    calls.push_back(TOpCall{name, std::move(args), points, color, label, progress});
    const auto it = results.find(name);
    // The call is recorded before the lookup, so a failing result still leaves a record.
    return it == results.end() ? kUnset : it->second;
  }
  // An unset result counts as success for the operations that answer a bool.
  static bool Bool(TFormUpdateFlag r) { return r != 0; }
  // Unset becomes 0, meaning no refresh, and set values pass through unchanged; e.g.
  // results["EventLayerMove"] = 0x13 returns 0x13. Bool, by contrast, maps -1 to true and only 0
  // to false.
  static TFormUpdateFlag Flags(TFormUpdateFlag r) { return r == kUnset ? 0 : r; }
};

}  // namespace sarn::testing
