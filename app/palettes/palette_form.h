#pragma once
// The frame every palette shares: a tool window of the main window that keeps its
// place in its own settings section, remembers whether the user wants it shown,
// and passes keys to the main window's shared key handlers and the wheel to the
// active canvas. Each palette registers under its instance name once its controls
// exist, and its caption translator runs then, before it first shows: the window
// is mapped with its title in the language of the run, never with its design title
// or none.

#include <QWidget>

#include <string>

namespace sarn {

class IPaletteHost;

class TPaletteForm : public QWidget {
  Q_OBJECT

 public:
  // sizeable: the section also keeps "Width" and "Height".
  TPaletteForm(IPaletteHost* host, QWidget* mainWindow, const char* section, bool sizeable);

  // The user wants the palette shown; saved as "Visible".
  bool visibleSetting = false;

  IPaletteHost* Host() const { return host_; }
  const std::string& Section() const { return section_; }

  // Reads the section when it holds "Left" (place, size, "Visible", shown when
  // wanted) and answers true; otherwise reads nothing and answers false.
  bool LoadPlacement();
  // Writes "Left", "Top", ("Width", "Height"), "Visible".
  void SavePlacement();
  // The default place; the palette is then wanted and shown.
  virtual void InitWindowPos() = 0;
  virtual void SaveConfig() { SavePlacement(); }

  // The Window menu's toggle: shown when hidden, hidden when shown; the wish follows.
  void ToggleFromMenu();
  // The temporary hide and its restore (the wish is kept).
  void HideForTab() { hide(); }
  void RestoreFromTab() { setVisible(visibleSetting); }

 protected:
  // After a key went to the shared handlers: the palette follows the modifier keys.
  virtual void AfterKey() {}
  // Puts the window at the outer rectangle's corner with its size, wanted and shown.
  void PlaceAndShow(const QRect& rect);
  // Ends a palette's constructor, once it is registered and translated: until then
  // a placement only notes the wish, and the palette shows now when wanted.
  void ShowOnceMade();

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Controls inside pass keys and the wheel on the same way instead of reacting.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void HookControl(QWidget* control);

 private:
  IPaletteHost* host_;
  std::string section_;
  bool sizeable_;
  bool made_ = false;
};

}  // namespace sarn
