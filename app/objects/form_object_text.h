#pragma once
// The text style dialog: face, size, styles, margins, alignment, colours, outline,
// rotation and the text itself, for a text object or a text layer. While it is open
// it previews its settings on the active document's target, once typing has paused
// for half a second. The opener fills it (GetStyle), runs it modally and writes it
// back (SetStyle); the caption, Cancel and undo are the opener's.

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/raster/pixel.h"
#include "engine/vector/manga_vector.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

namespace sarn {

class CConfigFile;
class CFontList;
class CMangaLayer;
class IPaletteHost;

class TFormObjectText : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kSection = "ObjectTextWindow";
  static constexpr uint64_t kPreviewDelayMs = 500;

  explicit TFormObjectText(IPaletteHost* host, QWidget* parent = nullptr);
  ~TFormObjectText() override;

  void GetStyle(const CMangaVector* object);
  void GetStyle(const CMangaLayer* layer);
  // Nothing changes when withText is set and the memo holds no lines.
  void SetStyle(CMangaVector* object, bool withText);
  void SetStyle(CMangaLayer* layer, bool withText);

  // Fills the face list the first time only.
  void UpdateFontList(const CFontList& fonts);
  // Vertical writing follows a face that begins with "@".
  void UpdateColumnCheck();
  void UpdateMemoStyle();
  // The text and outline colours, with their swatches redrawn.
  void SetColors(TBpp32 text, TBpp32 edge);
  bool EnabledRecentFont() const;
  // The shared list of the ten recent faces (kept by the main window); null: none.
  void SetRecentFonts(const std::array<std::u16string, 10>* fonts) { recentFonts_ = fonts; }
  void LoadConfig(const CConfigFile& config);
  void SaveConfig(CConfigFile& config) const;

  static std::u16string Str(int id);

  // One beat of the 100 ms timer: the outline panel, OK, and a preview that is due.
  void TimerTick();
  // The preview itself, on the active document's text object or text layer.
  void UpdateChild();
  // The recent-font menu as the speed button shows it.
  void PrepareRecentMenu();
  void ChooseRecentFont(int i);

  QComboBox* ComboBoxFont = nullptr;
  QToolButton* UpDownFontUp = nullptr;
  QToolButton* UpDownFontDown = nullptr;
  QPushButton* SpeedButton = nullptr;
  QComboBox* ComboBoxSize = nullptr;
  QToolButton* UpDownSizeUp = nullptr;
  QToolButton* UpDownSizeDown = nullptr;
  QComboBox* ComboBoxUnit = nullptr;
  QCheckBox* CheckBoxBold = nullptr;
  QCheckBox* CheckBoxItalic = nullptr;
  QCheckBox* CheckBoxUnder = nullptr;
  QCheckBox* CheckBoxStrike = nullptr;
  QCheckBox* CheckBoxColumn = nullptr;
  QCheckBox* CheckBoxAA = nullptr;
  QCheckBox* CheckBoxEdge = nullptr;
  QCheckBox* CheckBoxPreview = nullptr;
  QPushButton* PaintBoxColor = nullptr;
  QComboBox* ComboBoxCharMargin = nullptr;
  QToolButton* UpDownCMUp = nullptr;
  QToolButton* UpDownCMDown = nullptr;
  QComboBox* ComboBoxLineMargin = nullptr;
  QToolButton* UpDownLMUp = nullptr;
  QToolButton* UpDownLMDown = nullptr;
  QComboBox* ComboBoxAlign = nullptr;
  QSpinBox* EditRot = nullptr;
  QWidget* PanelEdge = nullptr;
  QPushButton* PaintBoxEdge = nullptr;
  QSpinBox* EditEdge = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QStatusBar* StatusBar = nullptr;
  QTimer* Timer = nullptr;
  QMenu* PopupMenu = nullptr;
  std::array<QAction*, 10> RecentFontItems{};
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  bool FontListPending = true;
  // The object as it was, for the opener to put back on Cancel.
  CMangaVector Backup;
  int LastFontIndex = 0;
  TBpp32 TextColor = TBpp32(0xFF000000u);
  TBpp32 EdgeColor = TBpp32(0xFFFFFFFFu);
  bool Updating = false;
  bool PreviewPending = false;
  uint64_t LastChangeTick = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SchedulePreview();
  void AfterFontSelect();
  void StepSize(bool up);
  void StepMarginBox(QComboBox* box, bool up);
  void StepFont(bool up);
  void PickColor(bool edge);
  void PaintSwatches();
  std::vector<std::u16string> MemoLines() const;
  // The styles shared by both targets; cs, cm and lm are parsed until the first that
  // is not a number.
  void SetBalloon(CTextBalloon* b) const;
  void GetBalloon(const CTextBalloon& b);
  int ActiveDpi() const;

  IPaletteHost* host_;
  const std::array<std::u16string, 10>* recentFonts_ = nullptr;
  const CFontList* fonts_ = nullptr;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
