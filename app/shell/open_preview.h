#pragma once
// The open dialog with a preview pane: a non-native file dialog with a picture of
// the selected file beside it (the stored thumbnail of a single-file document, a
// PNG composed over white), and the save dialog of the same kind.

#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <string>

class QFileDialog;
class QWidget;

namespace sarn {

// The preview of a file: a .vyp's thumbnail (1 x 1 when it cannot be read), a PNG
// over opaque white (null when it is not a PNG), null for every other file.
QImage PreviewImage(const std::u16string& path);

// The pane beside the dialog's file list; it follows the current file.
class COpenPreview final : public QLabel {
  Q_OBJECT

 public:
  explicit COpenPreview(QWidget* parent = nullptr);
  void ShowFile(const QString& path);
  // The picture shown last (null when none).
  const QImage& Picture() const { return picture_; }

 private:
  QImage picture_;
};

// Adds the preview pane to a non-native dialog and keeps it current.
COpenPreview* AttachPreview(QFileDialog* dialog);

// The open dialog: several files, the given name filters (filterIndex 0 or 1 is the
// first), starting in folder when it is not empty. The chosen files, none when
// cancelled; *filterIndex receives the index (1-based) of the filter used.
QStringList OpenPictureDialog(QWidget* parent, const QString& folder, const QStringList& filters,
                              int* filterIndex);

}  // namespace sarn
