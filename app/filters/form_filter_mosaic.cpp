/*
 * Builds the mosaic dialog and turns its two cell sizes and shape choice into a TFilterRun that
 * pixelates 32- and 8-bit tiles. Typing in either edit or clicking either arrow goes through
 * SizeChanged, which restarts the deferred preview and, while CheckBoxSync is ticked, copies that
 * size into the other. The deferred preview calls UpdateChild only when Preview is ticked and a
 * size differs from shownX/shownY. showEvent records the sizes and previews at once. Filter reads
 * the sizes once and runs the same filter under one undo record. FilterMosaicExecute passes
 * Initialize to RunFilterForm as its preparation step, and Initialize enables the shape combo only
 * when the selection has an allocated mask tile.
 */
#include "app/filters/form_filter_mosaic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/l10n/filter_mosaic_str.h"
#include "app/filters/deferred_preview.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_pixel_values.h"
#include "app/filters/filter_preview.h"
#include "app/palettes/up_down.h"
#include "engine/document/manga_select.h"
#include "engine/filters/mosaic.h"
#include "engine/raster/tile_count.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {
namespace {

// The filter reads a copy of the tiles it writes.
template <class TTile>
void MosaicOf(CFilterInfo* info, TTile* img, int cw, int ch, int mode) {
  auto src = std::make_unique<TTile>();
  // When the copy fails, the tiles are left as they are and no mosaic is drawn on them.
  if (!src->Copy(*img)) return;
  Mosaic(info, *src, *img, cw, ch, mode);
}

}  // namespace

TFormFilterMosaic::TFormFilterMosaic(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterMosaic"));
  setWindowTitle(QStringLiteral("モザイク"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  LabelWidth = Label(this, "LabelWidth", QStringLiteral("幅"));
  LabelHeight = Label(this, "LabelHeight", QStringLiteral("高さ"));
  EditX = WithName(new QLineEdit(QStringLiteral("2"), this), "EditX");
  EditY = WithName(new QLineEdit(QStringLiteral("2"), this), "EditY");
  // Input methods are off so the edits take plain digits. The event filter routes each key release
  // to SizeChanged through eventFilter.
  for (QLineEdit* e : {EditX, EditY}) {
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setMaximumWidth(60);
    e->installEventFilter(this);
  }
  UpDownX = WithName(new TUpDown(this, EditX, kMosaicMin, kMosaicMax, 2), "UpDownX");
  UpDownY = WithName(new TUpDown(this, EditY, kMosaicMin, kMosaicMax, 2), "UpDownY");
  // An arrow click goes through the same path as typing, with 0 for width and 1 for height.
  UpDownX->onClick = [this](bool) { SizeChanged(0); };
  UpDownY->onClick = [this](bool) { SizeChanged(1); };
  CheckBoxSync = WithName(new QCheckBox(QStringLiteral("幅と高さを一致"), this), "CheckBoxSync");
  CheckBoxSync->setChecked(true);
  LabelShape = Label(this, "LabelShape", QStringLiteral("形状"));
  ComboBoxType = WithName(new QComboBox(this), "ComboBoxType");
  // The shapes in the language of the run: the window is made after it is chosen.
  for (int id = 0; id < kFilterMosaicStrCount; ++id)
    ComboBoxType->addItem(QString::fromStdU16String(FilterMosaicStr(id)));
  ComboBoxType->setCurrentIndex(1);
  CheckBoxPreview = WithName(new QCheckBox(QStringLiteral("プレビュー"), this), "CheckBoxPreview");
  CheckBoxPreview->setChecked(true);
  auto* grid = new QGridLayout;
  grid->addWidget(LabelWidth, 0, 0);
  grid->addWidget(EditX, 0, 1);
  grid->addWidget(UpDownX, 0, 2);
  grid->addWidget(Label(this, "LabelXPixel", QStringLiteral("pixel")), 0, 3);
  grid->addWidget(LabelHeight, 1, 0);
  grid->addWidget(EditY, 1, 1);
  grid->addWidget(UpDownY, 1, 2);
  grid->addWidget(Label(this, "LabelYPixel", QStringLiteral("pixel")), 1, 3);
  grid->addWidget(CheckBoxSync, 2, 0, 1, 4);
  grid->addWidget(LabelShape, 3, 0);
  grid->addWidget(ComboBoxType, 3, 1, 1, 3);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(grid);
  box->addWidget(CheckBoxPreview);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // The second callback reports a change only when a size differs from the last previewed pair,
  // and it records the new pair. A restart that leaves both numbers the same, such as a key
  // release that did not alter the text, therefore does not redraw the canvas.
  TimerUpdate = new CDeferredPreview(this, {[this] { return CheckBoxPreview->isChecked(); },
                                            [this] {
                                              if (CellWidth() == shownX && CellHeight() == shownY) return false;
                                              shownX = CellWidth();
                                              shownY = CellHeight();
                                              return true;
                                            },
                                            [this] { UpdateChild(); }});
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterMosaic", this);
}

TFilterRun TFormFilterMosaic::Run(int cw, int ch, int mode) {
  TFilterRun run;
  // The lambdas capture the sizes and mode by value, so a run keeps the numbers it was made with
  // after the controls change.
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) { MosaicOf(info, img, cw, ch, mode); };
  run.run8 = [=](CFilterInfo* info, CImageTile8* img) { MosaicOf(info, img, cw, ch, mode); };
  return run;
}

int TFormFilterMosaic::CellWidth() const { return MosaicSizeOf(EditX->text(), UpDownX->Position()); }
int TFormFilterMosaic::CellHeight() const { return MosaicSizeOf(EditY->text(), UpDownY->Position()); }

void TFormFilterMosaic::Initialize() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  const CMangaSelect* sel = child->Engine()->ActiveSelect();
  // The selection counts only when its mask has an allocated tile. With no selection, or an empty
  // mask, the shape combo and its label are disabled.
  const bool selection = sel && HasAllocatedTile(sel->mask);
  ComboBoxType->setEnabled(selection);
  LabelShape->setEnabled(selection);
}

void TFormFilterMosaic::SizeChanged(int which) {
  TimerUpdate->Changed();
  if (!CheckBoxSync->isChecked()) return;
  if (which == 0) {
    // With sync ticked, typing 8 into the width sets the height arrow to 8. The width is read
    // through CellWidth, so the height gets the clamped size rather than the raw text.
    UpDownY->SetPosition(CellWidth());
  } else {
    UpDownX->SetPosition(CellHeight());
  }
}

bool TFormFilterMosaic::eventFilter(QObject* watched, QEvent* event) {
  // Only key releases in the two size edits are acted on. The event still goes on to the base
  // class, so the edit handles it as usual.
  if (event->type() == QEvent::KeyRelease && (watched == EditX || watched == EditY)) {
    SizeChanged(watched == EditX ? 0 : 1);
  }
  return QDialog::eventFilter(watched, event);
}

void TFormFilterMosaic::UpdateChild() {
  const int cw = CellWidth();
  const int ch = CellHeight();
  const int mode = ComboBoxType->currentIndex();
  // PreviewSelection supplies the view's level s. Each size passes through MosaicCellAtLevel with
  // that level, so the canvas preview is built from level-adjusted cells, while Filter uses the
  // sizes as typed.
  PreviewSelection(FilterCanvas(), [=](double s) {
    return Run(MosaicCellAtLevel(cw, s), MosaicCellAtLevel(ch, s), mode);
  });
}

void TFormFilterMosaic::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  // The sizes are read once, before the undo bracket.
  EventFilterRun(&child->event, "Filter (Mosaic)", Run(CellWidth(), CellHeight(), ComboBoxType->currentIndex()));
}

void TFormFilterMosaic::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first preview comes at once, whether previews are ticked or not.
  shownX = CellWidth();
  shownY = CellHeight();
  UpdateChild();
  // The focus goes to OK only when it is enabled.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

TFormFilterMosaic* FormFilterMosaic() { return LastingForm<TFormFilterMosaic>(); }

void FilterMosaicExecute() {
  TFormFilterMosaic* form = FormFilterMosaic();
  RunFilterForm(form, [form] { form->Initialize(); });
}

}  // namespace sarn
