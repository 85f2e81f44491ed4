#pragma once
// The application's frame window: it will host the canvas windows, the menus and
// the palettes; for now it is the empty frame with its caption.

#include <QMainWindow>

namespace sarn {

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;
};

}  // namespace sarn
