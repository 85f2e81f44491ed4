#pragma once
// The colour window: the colour picker, the foreground/background swatch pair, the
// transparent-colour marker, the foreground in decimal and hexadecimal with the ink
// density of greys, and a pop-up that copies the colour as text or sets it from
// text on the clipboard. Its picker's current slot always stands for the current
// foreground colour held by CMangaControl.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "app/palettes/palette_form.h"
#include "engine/palettes/color_palette.h"

class QAction;
class QLabel;
class QMenu;

namespace sarn {

class CMangaControl;
class CPaletteLinks;
class CRegisteredWindow;
class TFormColor;
class TFormPalette;

// The client area: paints the window's images at their paint boxes and hands the
// pointer to the window in form coordinates.
class TColorArea : public QWidget {
 public:
  explicit TColorArea(TFormColor* form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TFormColor* form_;
};

class TFormColor : public TPaletteForm {
  Q_OBJECT

 public:
  TFormColor(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control);
  ~TFormColor() override;

  CColorPalette picker;
  // The colour parsed from the clipboard by the last LabelRGBMouseUp.
  TBpp32 pasteColor = TBpp32(0u);
  // The configured picker layout (0 bar, 1 wheel).
  int type = 0;
  // The swatch palette that follows the foreground colour; may be null.
  TFormPalette* palette = nullptr;
  // The other palettes; the tool options window shows the colours too. May be null.
  CPaletteLinks* links = nullptr;

  TColorArea* Area = nullptr;
  QLabel* LabelR = nullptr;
  QLabel* LabelG = nullptr;
  QLabel* LabelB = nullptr;
  QLabel* LabelRGB = nullptr;
  QLabel* LabelDensity = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* CopyItem = nullptr;
  QAction* CopySharpItem = nullptr;
  QAction* SetItem = nullptr;

  // The paint boxes in client coordinates; PaintBox follows the window's size.
  QRect PaintBoxC() const { return QRect(8, 4, 35, 35); }
  QRect PaintBoxT() const { return QRect(8, 42, 35, 25); }
  QRect PaintBox() const;

  void UpdateView();
  void OnSpoit() { OnSpoit2(true); }
  void OnSpoit2(bool clearSwatch);
  void ReflectType();
  void InitWindowPos() override;
  void SaveConfig() override;
  void UpdateCaption();
  void Init();
  void UpdateColor();
  void SwapForeBG();
  void UpdatePaletteView(bool clearSwatch);

  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y, bool buttonHeld);
  void FormMouseUp(int x, int y, int button);
  void FormResize();
  // Fills the pop-up's items from the clipboard; the pop-up opens at `at` unless
  // `at` is null (tests).
  void LabelRGBMouseUp(const QPoint* at);
  void CopyItemClick();
  void CopySharpItemClick();
  void SetItemClick();

  // The images drawn at PaintBoxC and PaintBoxT.
  CImage32 pairImage;
  CImage32 transparentImage;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool StrokeInProgress();
  TBpp32 Background();
  CMangaControl* control_;
  CRegisteredWindow* registered_ = nullptr;
};

}  // namespace sarn
