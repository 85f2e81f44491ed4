/*
 * Times brush strokes on a headless canvas across several brushes, widths, zoom levels and canvas
 * depths. CStrokeBenchRun holds the state the rows share: the mobile canvas, the view window, one
 * path built in its constructor, and a clock. StrokeBench drives it in a fixed order, and each row
 * changes only what differs from the row before, so brush width, colour and zoom carry over unless
 * reset. A canvas that cannot be allocated ends the run, with its failure line printed last.
 */
#include "engine/headless/dev_bench_stroke.h"

#include <string>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/devtools/manga_bench.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/headless/dev_bench_clock.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/headless/tool_restore.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_fill_brush.h"
#include "engine/ops/event_select.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"

namespace sarn {
namespace {

constexpr double kStrokeBenchCenter = kStrokeBenchSide / 2.0;
constexpr TBpp32 kStrokeBenchRed{0, 0, 255, 255};

enum class TStrokeCanvas { Bpp32, Bpp1 };

// One row of the benchmark: its canvas, brush and view set up untimed, then the
// timed stroke.
class CStrokeBenchRun {
 public:
  CStrokeBenchRun(const TBenchSink& sink, ViewWindow window, CMangaMobile& mobile)
      : sink_(sink), window_(window), mobile_(mobile) {
    SetStroke(path_, kStrokeBenchPoints);
  }

  // Turns multithreading on and the checkered background off before the first canvas is made. It
  // then centres the view and sets the brush width for the opening rows.
  bool Prepare() {
    mobile_.System->multiThread = true;
    mobile_.Engine->checkerBG = false;
    mobile_.OnResize(kStrokeBenchSide, kStrokeBenchSide);
    if (!mobile_.CanvasNew(kStrokeBenchSide, kStrokeBenchSide)) return Failed("Stroke (Pen): ");
    mobile_.View->SetViewCenter(kStrokeBenchCenter, kStrokeBenchCenter);
    Brush()->width = kStrokeBenchWidth;
    return true;
  }

  bool NewCanvas(const char* label, TStrokeCanvas kind) {
    const bool ok = kind == TStrokeCanvas::Bpp1 ? mobile_.CanvasNew1(kStrokeBenchSide, kStrokeBenchSide)
                                                : mobile_.CanvasNew(kStrokeBenchSide, kStrokeBenchSide);
    // Failed always returns false, so this line yields false, after printing the failure line,
    // only when allocation failed.
    return ok || Failed(label);
  }

  void Zoom(double zoom) {
    mobile_.View->event->OnZoom(window_, zoom);
    // The view is re-centred after each zoom, so every stroke lands on the same part of the
    // canvas.
    mobile_.View->SetViewCenter(kStrokeBenchCenter, kStrokeBenchCenter);
  }

  CBrushInfo* Brush() { return mobile_.Control->BrushNormal(); }
  CMangaMobile& Mobile() { return mobile_; }

  // The whole path as one brush shape.
  void ShapeStroke(const char* label) {
    clock_.Before();
    EventFillBrush(mobile_.Event, path_, false, true);
    clock_.After();
    sink_(DevBenchLine(label, clock_.BenchTick));
  }

  // The path as a mouse stroke through the event hub, redraws included.
  void MouseStroke(const char* label) {
    clock_.Before();
    DrawStroke(window_, mobile_, path_);
    clock_.After();
    sink_(DevBenchLine(label, clock_.BenchTick));
  }

  // The stroke's own stages: drawing, layer update, view redraw.
  void StageLine() {
    // The three values come out comma-separated, in milliseconds, read from the table that the
    // recording in StrokeBench keeps filling.
    const CMangaBench* bench = MangaBench();
    sink_(std::to_string(bench->Ms(kBenchDraw)) + "," + std::to_string(bench->Ms(kBenchMipmap)) + "," +
          std::to_string(bench->Ms(kBenchView)));
  }

  void Empty() { sink_(std::string()); }

 private:
  bool Failed(const char* label) {
    sink_(std::string(label) + "allocation failed");
    return false;
  }

  // These are held by reference, so the run must not outlive the sink or the mobile it was given.
  const TBenchSink& sink_;
  ViewWindow window_;
  CMangaMobile& mobile_;
  std::vector<CVector2<double>> path_;
  CDevBenchClock clock_;
};

}  // namespace

bool StrokeBench(const TBenchSink& sink, ViewWindow window) {
  CMangaMobile mobile;
  return StrokeBench(sink, window, mobile);
}

bool StrokeBench(const TBenchSink& sink, ViewWindow window, CMangaMobile& mobile) {
  // The stages' timings are read after each stroke, so the table records throughout;
  // the strokes draw with the brush tool, whatever tool the user had.
  CBenchRecording recording;
  CToolRestore restore;
  MangaTool().SetBrushNormal();

  CStrokeBenchRun run(sink, window, mobile);
  if (!run.Prepare()) return false;
  run.ShapeStroke("Stroke (Pen): ");
  // This uses the same canvas and path again, so the second stroke draws over tiles the first one
  // already created.
  run.ShapeStroke("Stroke (Pen/NC): ");
  if (!run.NewCanvas("Stroke (Air): ", TStrokeCanvas::Bpp32)) return false;
  run.Brush()->SetAir();
  run.ShapeStroke("Stroke (Air): ");
  run.Empty();

  if (!run.NewCanvas("UI Stroke (R 500): ", TStrokeCanvas::Bpp32)) return false;
  run.Mobile().Control->SetColor(kStrokeBenchRed);
  run.Brush()->SetPen();
  run.MouseStroke("UI Stroke (R 500): ");
  run.StageLine();

  if (!run.NewCanvas("UI Stroke (R 100): ", TStrokeCanvas::Bpp32)) return false;
  // This width carries over to the next row, which sets it back to kStrokeBenchWidth.
  run.Brush()->width = 100.0;
  run.MouseStroke("UI Stroke (R 100): ");

  if (!run.NewCanvas("UI Stroke (R 500 / 50%): ", TStrokeCanvas::Bpp32)) return false;
  run.Zoom(0.5);
  run.Brush()->width = kStrokeBenchWidth;
  run.MouseStroke("UI Stroke (R 500 / 50%): ");
  run.StageLine();

  if (!run.NewCanvas("UI Stroke (R 500 / 33%): ", TStrokeCanvas::Bpp32)) return false;
  // 0.333 as written, not a third.
  run.Zoom(0.333);
  run.MouseStroke("UI Stroke (R 500 / 33%): ");
  run.StageLine();
  run.Empty();

  if (!run.NewCanvas("UI Stroke (1bpp / 33%): ", TStrokeCanvas::Bpp1)) return false;
  run.Zoom(0.333);
  run.MouseStroke("UI Stroke (1bpp / 33%): ");

  if (!run.NewCanvas("UI Stroke (1bpp / 33% / S): ", TStrokeCanvas::Bpp1)) return false;
  run.Zoom(0.333);
  // The last row matches the one before it, except that the whole canvas is selected.
  EventSelectAll(run.Mobile().Event);
  run.MouseStroke("UI Stroke (1bpp / 33% / S): ");
  return true;
}

}  // namespace sarn
