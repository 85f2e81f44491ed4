/*
 * Runs a replay from the command line without a window: it parses the arguments, reads and parses
 * a stroke script, makes a new canvas or opens a .vyp document, replays the script on a
 * CMangaMobile and saves the result through the save road. Exit code 2 means bad arguments and 1
 * any other failure, each with one message on the error stream; 0 means the file was written. The
 * script and the output extension are both checked before any stroke is replayed, so those
 * mistakes cost no replay time. With --timings, the totals of each bench slot gathered during the
 * replay are printed after the save.
 */
#include "engine/headless/replay_command.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/devtools/manga_bench.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/files/vyp_project.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/headless/stroke_script.h"
#include "engine/input/event_ops.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/ops/save_road.h"
#include "engine/view/manga_view.h"
#include "platform/utf16_text.h"

namespace sarn {
namespace {

// width, height, dpi and bpp are used only with --new; a dpi of 0 keeps the engine's own.
struct TReplayArgs {
  std::string script;
  std::string open;
  std::string out;
  bool isNew = false;
  int width = 0;
  int height = 0;
  int bpp = 32;
  int dpi = 0;
  bool timings = false;
};

// The save road's questions answered without a window: keep every default, and
// remember the first message so the failure can be told on the error stream.
class CReplaySaveQuestions final : public ISaveQuestions {
 public:
  // Each dialog answers yes and leaves its outputs as they are, so the save goes ahead with its
  // defaults.
  bool ExportDialog(int*, int*, bool, bool*, int*) override { return true; }
  bool MergeQuestion() override { return true; }
  bool PSDOptionDialog(TPSDSaveChoice*) override { return true; }
  void ShowMessage(int id, const std::u16string& suffix) override {
    // Only the first message is kept; id 5 with the suffix "x" gives "message 5x", with no
    // separator.
    if (message.empty()) message = "message " + std::to_string(id) + Utf16ToUtf8(suffix);
  }
  void ShowText(const std::u16string& text) override {
    if (message.empty()) message = Utf16ToUtf8(text);
  }
  std::string message;
};

bool ParseReplayArgs(int argc, const char* const* argv, TReplayArgs* a, std::string* error) {
  // True when n values follow argv[i]: with argc 3 and i 1, n 1 passes (2 < 3) but n 2 fails (3 <
  // 3 is false).
  auto need = [&](int i, int n) {
    if (i + n < argc) return true;
    *error = std::string(argv[i]) + " needs " + (n == 1 ? "a value" : "two values");
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--replay") {
      if (!need(i, 1)) return false;
      a->script = argv[++i];
    } else if (arg == "--new") {
      if (!need(i, 2)) return false;
      a->isNew = true;
      // The size parser's range is the one the error text names, 1..32760.
      if (!ParseScriptSize(argv[i + 1], &a->width) || !ParseScriptSize(argv[i + 2], &a->height)) {
        *error = "--new: width and height must be whole numbers in 1..32760";
        return false;
      }
      // Steps over both values; the loop's ++i then moves past the last of them.
      i += 2;
    } else if (arg == "--bpp") {
      if (!need(i, 1)) return false;
      const std::string_view v = argv[++i];
      // Only these exact strings pass, so "08" or "32.0" is refused.
      if (v != "1" && v != "8" && v != "32") {
        *error = "--bpp must be 1, 8 or 32";
        return false;
      }
      a->bpp = v == "1" ? 1 : v == "8" ? 8 : 32;
    } else if (arg == "--dpi") {
      if (!need(i, 1)) return false;
      if (!ParseScriptSize(argv[++i], &a->dpi)) {
        *error = "--dpi must be a whole number in 1..32760";
        return false;
      }
    } else if (arg == "--open") {
      if (!need(i, 1)) return false;
      a->open = argv[++i];
    } else if (arg == "--out") {
      if (!need(i, 1)) return false;
      a->out = argv[++i];
    } else if (arg == "--timings") {
      a->timings = true;
    } else {
      *error = "unknown argument " + std::string(arg);
      return false;
    }
  }
  // Only the first problem found is reported. The test isNew == !open.empty() is true both when
  // both options are given and when neither is.
  if (a->script.empty()) *error = "--replay needs a script";
  else if (a->isNew == !a->open.empty()) *error = "give exactly one of --new W H and --open FILE";
  else if (a->out.empty()) *error = "--out FILE is required";
  else if (!a->open.empty() && (a->dpi != 0 || a->bpp != 32)) *error = "--bpp and --dpi go with --new only";
  // Success means no error was set, so this relies on the caller passing an empty string.
  return error->empty();
}

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // A file read in binary to its end; an empty file succeeds, and only a hard stream error fails,
  // not the fail state left by reaching the end.
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool IsReplayCommand(int argc, const char* const* argv) {
  // Any argument equal to --replay selects the command, even one that sits in the value position
  // of another option.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--replay") return true;
  return false;
}

int RunReplayCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  TReplayArgs args;
  std::string error;
  if (!ParseReplayArgs(argc, argv, &args, &error)) {
    std::fprintf(err, "tavrik: %s\n", error.c_str());
    return 2;
  }
  // The whole script is read before the document is touched: a bad line writes
  // nothing.
  std::string text;
  if (!ReadWholeFile(args.script, &text)) {
    std::fprintf(err, "%s: cannot read the script\n", args.script.c_str());
    return 1;
  }
  TStrokeScript script;
  int line = 0;
  if (!ReadStrokeScript(text, &script, &line, &error)) {
    std::fprintf(err, "%s:%d: %s\n", args.script.c_str(), line, error.c_str());
    return 1;
  }

  // Gestures commit through the document operations, as in the application.
  struct CReplayOps {
    // Installs the document operations for the replay and clears them on every way out of the
    // function, early failures included; it is declared before mobile, so it is destroyed after
    // it.
    CReplayOps() { SetEventOps(&DocumentEventOps()); }
    ~CReplayOps() { SetEventOps(nullptr); }
  } ops;
  CMangaMobile mobile;
  if (args.isNew) {
    const bool ok = args.bpp == 1   ? mobile.CanvasNew1(args.width, args.height)
                    : args.bpp == 8 ? mobile.CanvasNew8(args.width, args.height)
                                    : mobile.CanvasNew(args.width, args.height);
    if (!ok) {
      std::fprintf(err, "tavrik: not enough memory for a %d x %d canvas\n", args.width, args.height);
      return 1;
    }
    // With no --dpi the value is 0 and the engine's resolution is left alone.
    if (args.dpi > 0) mobile.Engine->SetDpi(args.dpi);
  } else {
    // The extension is compared in lower case, so ".VYP" is accepted too.
    if (LowerFileExt(Utf8ToUtf16(args.open.c_str())) != u".vyp") {
      std::fprintf(err, "%s: only .vyp documents can be opened for a replay\n", args.open.c_str());
      return 1;
    }
    CYRVOpenInfo info;
    if (!OpenVYPProject(mobile.Engine, Utf8ToUtf16(args.open.c_str()), nullptr, &info, nullptr)) {
      std::fprintf(err, "%s: cannot open the document%s%s\n", args.open.c_str(), info.message.empty() ? "" : ": ",
                   Utf16ToUtf8(info.message).c_str());
      return 1;
    }
    // The history is emptied after loading, so the replay starts with nothing to undo.
    mobile.History->Clear();
    mobile.Engine->UpdateCopy();
  }
  const std::u16string outPath = Utf8ToUtf16(args.out.c_str());
  if (SaveFormatOf(LowerFileExt(outPath)) == TSaveFormat::None) {
    std::fprintf(err, "%s: no writer for this extension\n", args.out.c_str());
    return 1;
  }

  // The client area is made the size of the canvas and centred on it before any stroke is
  // replayed.
  mobile.OnResize(mobile.Engine->Width(), mobile.Engine->Height());
  mobile.View->SetViewCenter(mobile.Engine->Width() / 2.0, mobile.Engine->Height() / 2.0);
  CMangaBench* bench = MangaBench();
  // Zeroed totals, passed to the replay only with --timings.
  int64_t totals[CMangaBench::kSlotCount] = {};
  {
    // The recording object and the cleared brush, UV, MB and WCE bench counters exist only around
    // the replay; the block closes before the save starts.
    CBenchRecording recording;
    bench->ClearBrush();
    bench->ClearUV();
    bench->ClearMB();
    bench->ClearWCE();
    ReplayScript(nullptr, mobile, script, args.timings ? totals : nullptr);
  }

  CReplaySaveQuestions questions;
  TSaveOptions options;
  // The save uses the default options and the answers above; any message it raises ends up in
  // questions.message.
  const TSaveResult saved = SaveProject(mobile.Engine, mobile.History, outPath, &questions, &options);
  if (!saved.Saved()) {
    std::fprintf(err, "%s: cannot write the file%s%s\n", args.out.c_str(), questions.message.empty() ? "" : ": ",
                 questions.message.c_str());
    return 1;
  }
  if (args.timings) {
    // One line per slot, as its label, the total and "ms".
    for (int s = 0; s < CMangaBench::kSlotCount; ++s)
      std::fprintf(out, "%s %lld ms\n", CMangaBench::Label(s), static_cast<long long>(totals[s]));
  }
  return 0;
}

}  // namespace sarn
