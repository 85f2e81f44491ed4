#pragma once
// The main window as the palettes' host: their refreshes go to its dispatcher, their
// keys to its shared key handlers, their settings to its config.xml store.

#include "app/palettes/palette_host.h"

namespace sarn {

class TMainForm;

class CShellPaletteHost final : public IPaletteHost {
 public:
  explicit CShellPaletteHost(TMainForm* form) : form_(form) {}

  TMDIChild* AC() override;
  void FormUpdate(int flags) override;
  void RefreshAll() override;
  bool EndTransforming() override;
  void OnWheneverKeydown(int virtualKey) override;
  void OnWheneverKeyup(int virtualKey) override;
  CConfigFile* Config() override;
  CMangaSystem& MangaSystem() override;
  QRect MainRect() const override;
  int MainStatusBarHeight() const override;
  int MaxTop(int y) const override;
  bool LayerPreviewEnabled() const override;
  CFontList* Fonts() override;
  std::u16string SettingsFolder() const override;
  std::u16string PaletteLabel(int slot) const override;
  bool NaviHQ() const override;
  void SetView(int kind) override;
  std::vector<TMDIChild*> Canvases() override;
  std::array<std::u16string, 10>* RecentFonts() override;
  std::u16string LayerNamePreset(int number) const override;
  ILayerDialogs* LayerDialogs() override;

 private:
  TMainForm* form_;
};

}  // namespace sarn
