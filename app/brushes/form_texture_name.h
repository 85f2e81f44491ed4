#pragma once
// The pattern name dialog: the file name without its extension is edited; OK is
// enabled only for a good name that no file in the pattern's folder has yet (so the
// unchanged name is refused too), and the status bar says why not.

#include <QDialog>

#include <string>


class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class TFormTextureName : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTextureName(QWidget* parent = nullptr);
  ~TFormTextureName() override;

  QLineEdit* EditName = nullptr;
  QLabel* LabelExt = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QLabel* StatusBar = nullptr;

  // The pattern being renamed: its folder (ending in '/') and extension with its dot.
  void SetPattern(const std::u16string& path);
  void UpdateControl();
  static std::u16string Str(int id);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::u16string folder_;
  std::u16string ext_;
  bool active_ = false;
};

}  // namespace sarn
