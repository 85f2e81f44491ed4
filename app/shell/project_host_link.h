/*
 * Adapts the main window to the IProjectHost interface that the project window calls, through the
 * form pointer it is given.
 */
#pragma once
// The main window as the project window sees it (IProjectHost).

#include "app/project/project_host.h"

namespace sarn {

class TMainForm;

class CShellProjectHost final : public IProjectHost {
 public:
  // Stores the pointer only. The implicit destructor does not delete it, so the main window must
  // outlive this host.
  explicit CShellProjectHost(TMainForm* form) : form_(form) {}
  TMDIChild* AC() override;
  bool AlreadyOpened(const std::u16string& path) override;
  bool OpenDocument(const std::u16string& path, bool addToRecent) override;
  TMDIChild* CreateDocument(int width, int height, int dpi, int layerKind, int comicTemplate) override;
  void Activate(TMDIChild* child) override;
  std::vector<TMDIChild*> Children() override;
  void FormUpdate(int flags) override;
  CConfigFile* Config() override;
  int MaxTop(int y) const override;
  int MainTop() const override;
  std::u16string TemplateFolder() const override;
  bool ProgressVisible() const override;
  CFontList* Fonts() override;
  CMangaSystem* System() override;
  CMangaAlign* Align() override;

 private:
  // The form is not owned; it is the one every override works through.
  TMainForm* form_;
};

}  // namespace sarn
