/*
 * Builds the developer's log window as a tool window that stays on top, with a label, a read-only
 * unwrapped log and a Clear button, and installs it as the engine's debug log when it is
 * constructed. Every write (PushString, UpdateLabel, EndProc) returns at once while the window is
 * hidden. BeginProc and EndProc share procStart_: EndProc logs the milliseconds since the last
 * BeginProc, or since construction if there was none.
 */
#include "app/devtools/form_debug_log.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include "engine/util/tick.h"

namespace sarn {
namespace {

constexpr int kDebugLogWidth = 339;
constexpr int kDebugLogHeight = 318;

// The explicit length is passed, so the text needs no terminator.
QString DebugLogText(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFormDebugLog::TFormDebugLog(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormDebugLog"));
  setWindowTitle(QStringLiteral("Debug Log"));
  resize(kDebugLogWidth, kDebugLogHeight);
  Label1 = new QLabel(QStringLiteral("--------"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Button1 = new QPushButton(QStringLiteral("Clear"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Starting the clock here means an EndProc with no BeginProc before it measures from
  // construction.
  procStart_ = NTick();
  SetDebugLog(this);
}

TFormDebugLog::~TFormDebugLog() {
  // Only this window is uninstalled; a different log installed after it stays in place.
  if (&DebugLog() == this) SetDebugLog(nullptr);
}

bool TFormDebugLog::Visible() const { return isVisible(); }

void TFormDebugLog::PushString(const std::u16string& line) {
  if (!isVisible()) return;
  Memo->appendPlainText(DebugLogText(line));
}

void TFormDebugLog::UpdateLabel(const std::u16string& text) {
  if (!isVisible()) return;
  Label1->setText(DebugLogText(text));
}

void TFormDebugLog::BeginProc() { procStart_ = NTick(); }

void TFormDebugLog::EndProc() {
  if (!isVisible()) return;
  PushString(ElapsedLine(procStart_, NTick()));
}

std::u16string TFormDebugLog::ElapsedLine(uint64_t startTick, uint64_t nowTick) {
  // The difference is cut to 32 bits and read as signed: 1500 ticks give 1500, while a start 5
  // ticks after now gives -5, not a huge number.
  const auto ms = static_cast<int32_t>(static_cast<uint32_t>(nowTick - startTick));
  const std::string text = std::to_string(ms) + " [ms]";
  // Each byte becomes one code unit, which is exact because the text is only digits, a minus sign
  // and ASCII.
  return std::u16string(text.begin(), text.end());
}

void TFormDebugLog::Button1Click() { Memo->clear(); }

void TFormDebugLog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  // Centred over the main window the first time; the user's placement stays.
  placed_ = true;
  // With no parent, the screen's available area is used; if neither is known, the window is not
  // moved.
  const QRect over = parentWidget() ? parentWidget()->frameGeometry()
                     : screen()     ? screen()->availableGeometry()
                                    : QRect();
  // The window moves by the difference of the centres: a 339 x 318 window over a 1000 x 800 frame
  // at (0, 0) gives (499, 399) - (169, 158), so its top-left lands at (330, 241).
  if (over.isValid()) move(over.center() - rect().center());
}

void TFormDebugLog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The log follows all four edges, the button the right and bottom ones.
  const int w = width();
  const int h = height();
  Label1->setGeometry(8, 8, w - 16, 16);
  const QSize button = Button1->sizeHint();
  // The button is at least 75 x 25 and grows to its size hint.
  const int bw = std::max(75, button.width());
  const int bh = std::max(25, button.height());
  Button1->setGeometry(w - bw - 8, h - bh - 6, bw, bh);
  // The log starts 2 px left of the edge and just under the label, and ends 12 px above the
  // button; the max keeps a very short window from giving a negative height. At h 318 and bh 25 it
  // is 249 tall.
  Memo->setGeometry(-2, 32, w, std::max(0, h - 32 - bh - 12));
}

}  // namespace sarn
