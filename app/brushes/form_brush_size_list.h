#pragma once
// The size candidates' editor ("Brush Size Candidate"): one size a line in a memo.

#include <QDialog>

#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace sarn {

class TFormBrushSizeList : public QDialog {
  Q_OBJECT

 public:
  explicit TFormBrushSizeList(QWidget* parent = nullptr);
  ~TFormBrushSizeList() override;

  QPlainTextEdit* Memo = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  void SetList(const std::vector<double>& list);
  // Lines that are not one number are dropped; none at all gives the defaults.
  void GetList(std::vector<double>& list) const;
};

}  // namespace sarn
