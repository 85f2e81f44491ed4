#pragma once
// The developer's log window: a status label, the log lines and a "Clear" button.
// While it exists it is the engine's debug log; everything written while it is
// hidden is dropped, so the drawing code may write unconditionally.

#include <QWidget>

#include <cstdint>
#include <string>

#include "engine/devtools/debug_log.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sarn {

class TFormDebugLog : public QWidget, public IDebugLog {
  Q_OBJECT

 public:
  // Installs itself as the engine's debug log, hidden.
  explicit TFormDebugLog(QWidget* parent = nullptr);
  // Puts the hidden default log back.
  ~TFormDebugLog() override;

  bool Visible() const override;
  void PushString(const std::u16string& line) override;
  void UpdateLabel(const std::u16string& text) override;
  void BeginProc() override;
  void EndProc() override;

  // Removes every log line; the label stays.
  void Button1Click();

  // The line EndProc writes: the elapsed milliseconds (as a 32-bit signed number)
  // and " [ms]".
  static std::u16string ElapsedLine(uint64_t startTick, uint64_t nowTick);

  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QPushButton* Button1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  uint64_t procStart_ = 0;
  bool placed_ = false;
};

}  // namespace sarn
