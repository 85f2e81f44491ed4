/*
 * Shows a picture of the file selected in the open dialog. PreviewImage picks a decoder by the
 * file's extension. COpenPreview scales that picture into a fixed square label. AttachPreview
 * switches a QFileDialog to its widget form, adds the pane to the dialog's grid and makes it
 * follow the current file. OpenPictureDialog builds such a dialog and converts its filter choice
 * to and from a 1-based index.
 */
#include "app/shell/open_preview.h"

#include <QFileDialog>
#include <QGridLayout>

#include "app/shell/file_types.h"
#include "app/shell/image_bitmap.h"
#include "engine/files/yrv_thumb.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/raster/image32.h"

namespace sarn {

namespace {

// Side of the square pane in pixels; the picture gets 4 pixels less so the frame stays visible.
constexpr int kPaneSize = 160;

}  // namespace

QImage PreviewImage(const std::u16string& path) {
  const std::u16string ext = LowerExt(path);
  if (ext == u".vyp") {
    // The picture starts as one opaque white pixel, so a failed thumbnail read still returns a
    // non-null white image.
    CImage32 image(1, 1);
    image.PixelSet(0, 0, TBpp32(0xFF, 0xFF, 0xFF, 0xFF));
    int w = 0, h = 0;
    // A file that is not a container leaves the 1 x 1 picture.
    OpenVYPThumb(&image, path, &w, &h);
    return SetCImage32(image);
  }
  if (ext == u".psd") {
    // The stored thumbnail; a file without one shows the reader's grey checkerboard.
    CImage32 image;
    int w = 0, h = 0;
    // The embedded thumbnail is JPEG data, so the JPEG decoder is passed in as a callback.
    OpenPSDThumb(path, &image, &w, &h, [](CImage32* out, const void* data, size_t size) {
      return LoadJpegStream(out, data, size);
    });
    return SetCImage32(image);
  }
  if (ext == u".png") {
    CImage32 image;
    int dpi = 0;
    if (!LoadPng32(path, &image, &dpi)) return {};
    // Transparent areas are composed over opaque white before display.
    image.MergeColor(TBpp32(0xFF, 0xFF, 0xFF, 0xFF));
    return SetCImage32(image);
  }
  return {};
}

COpenPreview::COpenPreview(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("OpenPreview"));
  setFixedSize(kPaneSize, kPaneSize);
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
}

void COpenPreview::ShowFile(const QString& path) {
  // An empty path, as when nothing is current, gives a null picture and clears the pane.
  picture_ = path.isEmpty() ? QImage() : PreviewImage(path.toStdU16String());
  if (picture_.isNull()) {
    clear();
    return;
  }
  // The aspect ratio is kept: an 800 x 400 picture becomes 156 x 78.
  setPixmap(QPixmap::fromImage(
      picture_.scaled(kPaneSize - 4, kPaneSize - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

COpenPreview* AttachPreview(QFileDialog* dialog) {
  // Only the widget-based dialog has a layout that the pane can be added to.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  auto* preview = new COpenPreview(dialog);
  // The non-native dialog lays itself out in a grid; the pane takes a column of
  // its own to the right of everything.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
    // The pane goes in row 1 of a new last column and spans 2 rows when the grid has more than 2
    // rows.
    grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() > 2 ? 2 : 1, 1);
  }
  QObject::connect(dialog, &QFileDialog::currentChanged, preview, &COpenPreview::ShowFile);
  return preview;
}

QStringList OpenPictureDialog(QWidget* parent, const QString& folder, const QStringList& filters,
                              int* filterIndex) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  AttachPreview(&dialog);
  dialog.setNameFilters(filters);
  // A filterIndex of 0 or 1, or one above the filter count, selects the first filter; 3 with four
  // filters selects filters[2].
  const int index = filterIndex && *filterIndex > 1 && *filterIndex <= filters.size() ? *filterIndex - 1 : 0;
  if (!filters.isEmpty()) dialog.selectNameFilter(filters[index]);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted) return {};
  // indexOf gives -1 when the filter is not found, so *filterIndex becomes 0 in that case.
  if (filterIndex) *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles();
}

}  // namespace sarn
