#pragma once
// The developer's benchmark window "Dev Bench": eleven buttons that each run one
// benchmark on synthetic images or a headless canvas, and a memo of the result
// lines of the last run (at first, a description of the machine).

#include <QDialog>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace sarn {

class CMangaEngine;
class TMDIChild;

class TFormDevBench : public QDialog {
  Q_OBJECT

 public:
  // Writes the system lines (FormCreate).
  explicit TFormDevBench(QWidget* parent = nullptr);
  ~TFormDevBench() override;

  // Appends one line and lets the application handle what is pending, so the memo
  // shows it at once.
  void AddMemo(const std::string& line);

  void ButtonFillTest1Click();
  void ButtonFillTest8Click();
  void ButtonMipmapClick();
  void ButtonCircleClick();
  void ButtonRotClick();
  void ButtonLineClick();
  void ButtonAllocClick();
  void ButtonStrokeClick();
  void ButtonMemoryClick();
  void ButtonUVClick();
  void ButtonUV2Click();

  // Saves the document as a container through a save dialog (a developer aid with
  // no menu entry).
  void TestExport(CMangaEngine* engine);

  // The active canvas window that the view benchmarks time (none: they say so).
  std::function<TMDIChild*()> activeChild;

  // The latest result line.
  std::string ResultLine;

  QPlainTextEdit* Memo = nullptr;
  QPushButton* ButtonFillTest1 = nullptr;
  QPushButton* ButtonFillTest8 = nullptr;
  QPushButton* ButtonMipmap = nullptr;
  QPushButton* ButtonLine = nullptr;
  QPushButton* ButtonCircle = nullptr;
  QPushButton* ButtonRot = nullptr;
  QPushButton* ButtonAlloc = nullptr;
  QPushButton* ButtonStroke = nullptr;
  QPushButton* ButtonMemory = nullptr;
  QPushButton* ButtonUV = nullptr;
  QPushButton* ButtonUV2 = nullptr;

 private:
  void FormCreate();
  // Appends without handing control back: the window stays still until the run ends.
  void AppendDirect(const std::string& line);
  // Clears the memo and runs a routine of the command-line table under the wait
  // cursor; pump: its lines are shown as they come.
  void RunTableBench(const char* name, bool pump);
};

}  // namespace sarn
