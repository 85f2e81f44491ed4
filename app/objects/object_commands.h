#pragma once
// The object palette's Object and Select menus and their commands on the active
// vector layer: adding objects of every kind, duplicating, converting, moving,
// flipping, stretching, deleting and selecting, and the exchange with .rvl files.
// The seams let tests answer in place of the user.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QDialog;
class QMenu;

namespace sarn {

class CMangaEngine;
class CMangaLayer;
class TFormObject;
class TFormObjectAdd;
class TFormObjectAddPolygon;
class TFormObjectText;
class TMDIChild;

class CObjectCommands : public QObject {
  Q_OBJECT

 public:
  explicit CObjectCommands(TFormObject* form);
  ~CObjectCommands() override;

  // Fills the palette's two menus; their states follow on each opening.
  void MakeMenus(QMenu* objectMenu, QMenu* selectMenu);
  void ObjectItemClick();
  void SelectItemClick();
  // The item of either menu with the component name.
  QAction* Item(const QString& name) const;

  // ---- adding
  // kind: 0 rectangle, 1 ellipse, 2 frame, 3 frame rectangle.
  void AddShape(int kind);
  void ObjectAddRectItemClick() { AddShape(0); }
  void ObjectAddEllipseItemClick() { AddShape(1); }
  void ObjectAddFrameItemClick() { AddShape(2); }
  void ObjectAddFrameRectItemClick() { AddShape(3); }
  void ObjectAddPolygonItemClick();
  void ObjectAddImageItemClick();
  void ObjectAddTextItemClick();
  void ObjectAddComicItemClick();
  void ObjectAdd3DItemClick();
  // A text object at image (x, y) through the text dialog (the text tool's release).
  void AddText(int x, int y);

  // ---- editing
  void ObjectCopyItemClick();
  void ObjectMoveItemClick();
  void ObjectCenterItemClick();
  void ObjectMirrorItemClick();
  void ObjectUpsideItemClick();
  void Zoom(bool fixed);
  void ObjectConvertPolygonItemClick();
  void ObjectConvertFrameItemClick();
  void ObjectConvertFrameRectItemClick();
  void ObjectConvertImageItemClick();
  void ObjectPropertyItemClick();
  void ObjectDeleteItemClick();
  void SelectAllItemClick();
  void SelectInverseItemClick();

  // ---- .rvl files
  void ObjectImportFileItemClick();
  void ObjectExportItemClick() { ExportRVL(); }
  // Replaces the active layer's objects with the file's; false (after telling the
  // user) when the file cannot be read.
  bool ImportRVL(const std::u16string& path);
  // Asks for a path; false when the user cancels or the file cannot be written.
  bool ExportRVL();
  bool ExportRVL(const std::u16string& path);

  // ---- the dialogs (the text dialog is the palette's)
  TFormObjectAdd* FormObjectAdd();
  TFormObjectAddPolygon* FormObjectAddPolygon();
  TFormObjectText* FormObjectText();

  // ---- seams (tests answer here; empty ones run the real windows)
  // Runs a dialog modally; true for OK.
  std::function<bool(QDialog* dialog)> runDialog;
  // An open or save path for the filter; empty when cancelled.
  std::function<std::u16string(const QString& filter)> chooseOpenFile;
  std::function<std::u16string(const QString& filter)> chooseSaveFile;
  // A warning for the user.
  std::function<void(const std::u16string& text)> tellMessage;

 private:
  TMDIChild* AC() const;
  // The active canvas and its layer when that is a vector layer.
  bool VectorCanvas(TMDIChild** canvas, CMangaLayer** layer) const;
  bool RunDialog(QDialog* dialog);
  void Tell(const std::u16string& text);
  void AfterEdit(TMDIChild* canvas, int flags);
  // The view centre in image pixels, truncated and kept on the canvas.
  void ViewCentre(TMDIChild* canvas, int* x, int* y) const;
  // The client centre in image pixels without the view's turn, the same way.
  void ClientCentre(TMDIChild* canvas, int* x, int* y) const;

  TFormObject* form_;
  QMenu* objectMenu_ = nullptr;
  QMenu* selectMenu_ = nullptr;
  // Children of the palette, made with it so that the translation pass finds them.
  TFormObjectAdd* add_ = nullptr;
  TFormObjectAddPolygon* addPolygon_ = nullptr;
};

}  // namespace sarn
