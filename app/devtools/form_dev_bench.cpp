/*
 * Builds the benchmark dialog from a table of eleven buttons, each wired through a member-function
 * pointer to its click handler, and fills the memo with lines describing the machine when it is
 * constructed. Each click clears the memo and runs one benchmark under the wait cursor. Result
 * lines arrive by three paths: the drawing benchmarks append straight through CDrawBench, the
 * table benchmarks found by name either pump events after each line or not, and the two view
 * benchmarks time the canvas window that activeChild returns. Each benchmark line is also kept in
 * ResultLine.
 */
#include "app/devtools/form_dev_bench.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/devtools/dev_bench_lines.h"
#include "app/l10n/main_str.h"
#include "app/l10n/translate/longest_caption.h"
#include "engine/files/vyp_project.h"
#include "engine/headless/dev_bench_command.h"
#include "engine/headless/dev_bench_view.h"
#include "engine/headless/draw_bench.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "platform/memory_query.h"

namespace sarn {
namespace {

// The benchmark lines are decoded as UTF-8 with their explicit length.
QString BenchText(const std::string& line) {
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// The benchmark's lines as the window shows them, under the wait cursor.
class CBenchCursor {
 public:
  // The wait cursor is pushed for the object's lifetime and popped by the destructor, so every way
  // out of a scope restores it.
  CBenchCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CBenchCursor() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted, so one override can never be restored twice.
  CBenchCursor(const CBenchCursor&) = delete;
  CBenchCursor& operator=(const CBenchCursor&) = delete;
};

}  // namespace

TFormDevBench::TFormDevBench(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDevBench"));
  setWindowTitle(QStringLiteral("Dev Bench"));
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

  // One button: the member that will hold it, its object name and caption, its designed left, top
  // and width, and its click handler.
  struct TBenchButton {
    QPushButton* TFormDevBench::*member;
    const char* name;
    const char* caption;
    int left, top, width;
    void (TFormDevBench::*click)();
  };
  // In tab order.
  static const TBenchButton kButtons[] = {
      {&TFormDevBench::ButtonFillTest1, "ButtonFillTest1", "Fill 1", 8, 237, 97,
       &TFormDevBench::ButtonFillTest1Click},
      {&TFormDevBench::ButtonFillTest8, "ButtonFillTest8", "Fill 8", 111, 237, 90,
       &TFormDevBench::ButtonFillTest8Click},
      {&TFormDevBench::ButtonMipmap, "ButtonMipmap", "Mipmap", 207, 237, 97,
       &TFormDevBench::ButtonMipmapClick},
      {&TFormDevBench::ButtonCircle, "ButtonCircle", "Circle", 8, 268, 97, &TFormDevBench::ButtonCircleClick},
      {&TFormDevBench::ButtonRot, "ButtonRot", "Rot", 111, 268, 90, &TFormDevBench::ButtonRotClick},
      {&TFormDevBench::ButtonAlloc, "ButtonAlloc", "Alloc", 207, 268, 97, &TFormDevBench::ButtonAllocClick},
      {&TFormDevBench::ButtonLine, "ButtonLine", "Line", 310, 237, 91, &TFormDevBench::ButtonLineClick},
      {&TFormDevBench::ButtonStroke, "ButtonStroke", "Stroke", 310, 268, 91,
       &TFormDevBench::ButtonStrokeClick},
      {&TFormDevBench::ButtonMemory, "ButtonMemory", "Memory", 8, 299, 97, &TFormDevBench::ButtonMemoryClick},
      {&TFormDevBench::ButtonUV, "ButtonUV", "UpdateView M", 111, 299, 90, &TFormDevBench::ButtonUVClick},
      {&TFormDevBench::ButtonUV2, "ButtonUV2", "UpdateView SC", 207, 299, 97, &TFormDevBench::ButtonUV2Click},
  };
  std::vector<TDesignedPlace> places;
  // Tab order runs from the memo through the buttons in table order.
  QWidget* previous = Memo;
  for (const TBenchButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    // With autoDefault off, a focused button does not become the dialog's default, so Enter does
    // not start a benchmark.
    button->setAutoDefault(false);
    // Every button is designed 25 px tall.
    places.push_back({button, {}, b.left, b.top, b.width, 25});
    // The new button is stored in its named member through the pointer-to-member.
    this->*b.member = button;
    // The handler pointer is copied so the lambda captures it by value.
    const auto click = b.click;
    connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    setTabOrder(previous, button);
    previous = button;
  }
  // A caption wider than its design in the interface font widens the window with it.
  const int grown = PlaceGrownForCaptions(places);
  // The window and memo widen by the same amount as the buttons; with no widening they are 428 x
  // 331 and 425 x 232.
  setFixedSize(428 + grown, 331);
  Memo->setGeometry(0, 0, 425 + grown, 232);
  FormCreate();
}

TFormDevBench::~TFormDevBench() = default;

void TFormDevBench::FormCreate() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 96 dots per inch are assumed; the logical value is rounded, so 120.4
  // becomes 120.
  const int ppi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
  const TMemoryStatus memory = QueryMemoryStatus();
  // A status whose total is unknown counts as a failed query.
  const TMemoryStatus* known = memory.TotalPhys != 0 ? &memory : nullptr;
  // Appended without pumping: the window is made hidden during start-up, when events
  // must wait for the windows that handle them.
  for (const std::string& line : DevBenchSystemLines(NProcessorNum(), ppi, known))
    Memo->appendPlainText(BenchText(line));
}

void TFormDevBench::AddMemo(const std::string& line) {
  Memo->appendPlainText(BenchText(line));
  QApplication::processEvents();
}

void TFormDevBench::AppendDirect(const std::string& line) {
  ResultLine = line;
  Memo->appendPlainText(BenchText(line));
}

namespace {

template <class TRun>
void RunDrawBench(TFormDevBench& form, TRun run) {
  form.Memo->clear();
  CBenchCursor cursor;
  CDrawBench bench([&form](const std::string& line) {
    form.ResultLine = line;
    form.Memo->appendPlainText(BenchText(line));
  });
  run(bench);
}

}  // namespace

void TFormDevBench::ButtonFillTest1Click() {
  RunDrawBench(*this, [](CDrawBench& b) { b.Fill1(); });
}
void TFormDevBench::ButtonFillTest8Click() {
  RunDrawBench(*this, [](CDrawBench& b) { b.Fill8(); });
}
void TFormDevBench::ButtonMipmapClick() {
  RunDrawBench(*this, [](CDrawBench& b) { b.Mipmap(); });
}
void TFormDevBench::ButtonCircleClick() {
  RunDrawBench(*this, [](CDrawBench& b) { b.Circle(); });
}
void TFormDevBench::ButtonRotClick() {
  RunDrawBench(*this, [](CDrawBench& b) { b.Rot(); });
}
void TFormDevBench::ButtonLineClick() {
  RunDrawBench(*this, [](CDrawBench& b) { b.Line(); });
}

void TFormDevBench::RunTableBench(const char* name, bool pump) {
  Memo->clear();
  // An unknown name leaves the memo cleared and runs nothing, without the wait cursor.
  const TDevBenchEntry* entry = FindDevBench(name);
  if (!entry) return;
  CBenchCursor cursor;
  const TBenchSink sink = [this, pump](const std::string& line) {
    // ResultLine is set here because AddMemo does not set it; AddMemo then pumps events after
    // every line.
    if (pump) {
      ResultLine = line;
      AddMemo(line);
    } else {
      AppendDirect(line);
    }
  };
  entry->run(sink);
}

void TFormDevBench::ButtonAllocClick() { RunTableBench("alloc", false); }
void TFormDevBench::ButtonStrokeClick() { RunTableBench("stroke", true); }
void TFormDevBench::ButtonMemoryClick() { RunTableBench("memory", false); }
void TFormDevBench::ButtonUVClick() {
  Memo->clear();
  // With no callback or no active child, a null view and window are passed on.
  TMDIChild* child = activeChild ? activeChild() : nullptr;
  UpdateViewM([this](const std::string& line) { AppendDirect(line); }, child ? &child->view : nullptr,
              child ? child->Window() : nullptr);
}

void TFormDevBench::ButtonUV2Click() {
  Memo->clear();
  TMDIChild* child = activeChild ? activeChild() : nullptr;
  UpdateViewSC([this](const std::string& line) { AppendDirect(line); }, child ? &child->view : nullptr,
               child ? child->Window() : nullptr);
}

void TFormDevBench::TestExport(CMangaEngine* engine) {
  // Without an engine nothing is asked or saved.
  if (!engine) return;
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("test export (*.vyp)"));
  dialog.setDefaultSuffix(QStringLiteral("vyp"));
  // Overwrite confirmation stays on, so choosing an existing file asks first.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  // Cancelling, or accepting with no file, returns without saving.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::u16string path = dialog.selectedFiles().first().toStdU16String();
  bool saved = false;
  {
    CBenchCursor cursor;
    saved = SaveVYPProject(engine, path, true, nullptr);
  }
  // A failed save is said, not passed over: the previous file is still whole.
  if (!saved) ShowDialog(nullptr, path + u"\n\n" + MainStr(46), kDialogWarning, kDialogOk);
}

}  // namespace sarn
