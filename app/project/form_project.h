#pragma once
// The project window: a stay-on-top tool window that shows the open project as
// rows of facing page thumbnails (drawn by the engine), opens a page in an ordinary
// canvas window or makes its document, keeps the thumbnails current when a page is
// saved, and carries the Manage and Page menus that change the book. It owns the
// one project model of the application and the project dialogs.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/l10n/translate/registered_window.h"
#include "engine/util/scroll_bar_fit.h"

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QScrollBar;

namespace sarn {

class CMangaPage;
class CMangaProjectView;
class IProjectHost;
class TEngineListArea;
class TFormNewProject;
class TFormPageAdd;
class TFormProjectDelete;
class TFormProjectInsert;
class TFormProjectWeb;
class TFormProjectExport;
class TFormNombreAdjust;
class TFormPrintOut;
struct TProjectExportContext;
struct TProjectExportResult;
class TMDIChild;

class TFormProject : public QWidget {
  Q_OBJECT

 public:
  TFormProject(IProjectHost* host, QWidget* parent = nullptr);
  ~TFormProject() override;

  // ---- what the shell calls
  // The default place: 230 x 360 at the left edge below the main menu bar.
  void InitWindowPos();
  // Writes section "ProjectWindow".
  void SaveConfig();
  // Lays the panel out again and redraws it.
  void FormResize();
  void UpdateView();
  // Reloads the thumbnail of every page whose document is the file just saved.
  void UpdateThumb(const std::u16string& path);
  // Puts the page number (or both numbers of a spread) on a page's open document.
  void SetNombre(CMangaPage* page, TMDIChild* child, int index);
  // Draws again the numbers of the page the canvas window shows and relayouts it.
  void UpdateNombre(TMDIChild* child);
  // Writes the project file; a failure is told to the user. True when written.
  bool SaveProject();

  // ---- pages
  // Opens, activates or makes the current page's document.
  void EditPage(int index);
  // Every canvas window holding a page of the project.
  void FindChildren(std::vector<TMDIChild*>* children);
  // The canvas window holding the current page, or none.
  TMDIChild* FindChild();
  CMangaPage* FirstExistPage();
  void ResizeProjectThumb(int size);
  std::u16string Str(int id) const;
  QString NStr(int id) const;

  // ---- menu handlers (public so that tests drive them as the user would)
  void ManageItemClick();
  void ManagePropertyItemClick();
  void ManageFolderItemClick();
  void ManageCloseItemClick();
  void ManageExportEmptyItemClick();
  void ManageExportPSDItemClick();
  void ManageExportWebItemClick();
  // Prints every page, one print job per page.
  void ManageExportPrintItemClick();
  void ManageNombreItemClick();
  // Page-number placement of the current page.
  void PageNombrePlace(int position);
  void PageNombreDisableItemClick();
  // The current page's own offsets, previewed on the open page; Cancel puts them back.
  void PageNombrePageAdjustItemClick();
  void PageItemClick();
  void PageCreateItemClick();
  void PageSpreadItemClick();
  void PageInsertItemClick();
  void PageRemoveItemClick();
  void PageClearItemClick();
  // ---- panel handlers
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, int button);
  // With Shift, Alt or Ctrl held nothing happens.
  void FormDblClick(Qt::KeyboardModifiers modifiers);
  void FormMouseWheel(bool down);
  void ScrollBarYChange(int position);

  CMangaProjectView* View() const { return view_.get(); }
  TFormNewProject* FormNewProject() const { return formNewProject_.get(); }
  TFormPageAdd* FormPageAdd() const { return formPageAdd_.get(); }
  TFormProjectDelete* FormProjectDelete() const { return formProjectDelete_.get(); }
  TFormProjectInsert* FormProjectInsert() const { return formProjectInsert_.get(); }
  TFormProjectWeb* FormProjectWeb() const { return formProjectWeb_.get(); }
  TFormProjectExport* FormProjectExport() const { return formProjectExport_.get(); }
  TFormNombreAdjust* FormNombreAdjust() const { return formNombreAdjust_.get(); }
  // The print dialog of the application, on the printer every print command uses.
  TFormPrintOut* FormPrintOut() const { return formPrintOut_.get(); }
  QAction* Item(const char* name) const;

  // How the window's modal steps are answered: a dialog runs modally (true for OK),
  // the folder opens in the desktop's file manager. Tests replace them.
  std::function<bool(QDialog* dialog)> runDialog;
  std::function<void(const std::u16string& folder)> openFolder;
  // The folder an export writes into, ending in '/'; empty when the user cancelled.
  std::function<std::u16string()> chooseFolder;

  bool firstActivate = true;
  int button = 0;
  bool restoreVisible = false;
  TScrollBarState barState;

  QMenuBar* MainMenu = nullptr;
  QScrollBar* ScrollBarY = nullptr;
  TEngineListArea* Panel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FormCreate();
  void BuildMenus();
  void ApplyBar();
  // The project folder with a trailing '/'.
  std::u16string Folder() const;
  // The pages made through the add-page dialog.
  void CreatePageDocument(int index);
  bool RunDialog(QDialog* dialog);
  std::u16string ChooseExportFolder();
  TProjectExportContext ExportContext() const;
  // One message naming the pages an export could not read or write.
  void TellExportResult(const TProjectExportResult& result);

  IProjectHost* host_;
  std::unique_ptr<CMangaProjectView> view_;
  std::unique_ptr<TFormNewProject> formNewProject_;
  std::unique_ptr<TFormPageAdd> formPageAdd_;
  std::unique_ptr<TFormProjectDelete> formProjectDelete_;
  std::unique_ptr<TFormProjectInsert> formProjectInsert_;
  std::unique_ptr<TFormProjectWeb> formProjectWeb_;
  std::unique_ptr<TFormProjectExport> formProjectExport_;
  std::unique_ptr<TFormNombreAdjust> formNombreAdjust_;
  std::unique_ptr<TFormPrintOut> formPrintOut_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
