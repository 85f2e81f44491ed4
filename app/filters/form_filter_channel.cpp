/*
 * Builds the channel amplifier dialog from a table of three rows, each a name label, a 0 .. 300
 * bar starting at 100, a percentage caption and a reset button, and hooks every bar up through
 * WatchBar. The entry prepares the dialog with InitParam, which sets the bars quietly, and runs
 * Filter on OK. Previews and the final filter both read the same three bar values.
 */
#include "app/filters/form_filter_channel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "app/filters/filter_track_bar.h"
#include "engine/ops/filter_colour.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

TFormFilterChannel::TFormFilterChannel(QWidget* parent) : TFormFilterBars(parent) {
  setObjectName(QStringLiteral("TFormFilterChannel"));
  setWindowTitle(QStringLiteral("チャンネル増幅"));
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // One row's controls: the member slots to fill, each with its object name, so the loop below
  // creates, names and lays out all three rows alike.
  struct TRow {
    QLabel** name;
    const char* nameId;
    const char* caption;
    QSlider** bar;
    const char* barId;
    QLabel** value;
    const char* valueId;
    QPushButton** reset;
    const char* resetId;
  };
  const TRow rows[] = {{&Label1, "Label1", "R", &TrackBarR, "TrackBarR", &LabelR, "LabelR", &ButtonR, "ButtonR"},
                       {&Label2, "Label2", "G", &TrackBarG, "TrackBarG", &LabelG, "LabelG", &ButtonG, "ButtonG"},
                       {&Label3, "Label3", "B", &TrackBarB, "TrackBarB", &LabelB, "LabelB", &ButtonB, "ButtonB"}};
  auto* grid = new QGridLayout;
  int r = 0;
  for (const TRow& row : rows) {
    *row.name = new QLabel(QString::fromLatin1(row.caption), this);
    (*row.name)->setObjectName(QString::fromLatin1(row.nameId));
    *row.bar = FilterTrackBar(this, row.barId, 0, 300, 100);
    *row.value = new QLabel(this);
    (*row.value)->setObjectName(QString::fromLatin1(row.valueId));
    (*row.value)->setMinimumWidth(48);
    *row.reset = new QPushButton(QStringLiteral("リセット"), this);
    (*row.reset)->setObjectName(QString::fromLatin1(row.resetId));
    // The slider pointer is captured by value because row refers into a local array that is gone
    // once the constructor returns.
    QSlider* bar = *row.bar;
    WatchBar(bar);
    connect(*row.reset, &QPushButton::clicked, this, [this, bar] {
      // Quietly, so that one click previews once.
      SetQuietly(bar, 100);
      // The change handler was suppressed, so the caption and preview are refreshed here by hand.
      // They are refreshed even when the bar was already at 100.
      UpdateCaption();
      UpdateView();
    });
    grid->addWidget(*row.name, r, 0);
    grid->addWidget(bar, r, 1);
    grid->addWidget(*row.value, r, 2);
    grid->addWidget(*row.reset, r, 3);
    ++r;
  }
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // Fills the percentage captions before the first show so they are not blank; no preview is made
  // here.
  UpdateCaption();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterChannel", this);
}

void TFormFilterChannel::InitParam() {
  for (QSlider* bar : {TrackBarR, TrackBarG, TrackBarB}) SetQuietly(bar, 100);
}

void TFormFilterChannel::UpdateCaption() {
  LabelR->setText(QStringLiteral("%1 %").arg(TrackBarR->value()));
  LabelG->setText(QStringLiteral("%1 %").arg(TrackBarG->value()));
  LabelB->setText(QStringLiteral("%1 %").arg(TrackBarB->value()));
}

void TFormFilterChannel::UpdateView() {
  // The values are percentages, so 100 on all three bars leaves the layer as it is.
  PreviewVisible(FilterCanvas(), FilterChannelRun(TrackBarR->value(), TrackBarG->value(), TrackBarB->value()));
}

void TFormFilterChannel::Filter() {
  TMDIChild* child = FilterCanvas();
  // Without an active canvas there is nothing to filter, and OK has no effect.
  if (!child) return;
  EventFilterChannel(&child->event, TrackBarR->value(), TrackBarG->value(), TrackBarB->value());
}

TFormFilterChannel* FormFilterChannel() { return FilterDialog<TFormFilterChannel>(); }

void FilterChannelExecute() {
  TFormFilterChannel* form = FormFilterChannel();
  // The entry gets the dialog, its preparation (the bars back to 100 %) and its OK action; the
  // fourth slot is left empty.
  RunFilterDialog({form, [form] { form->InitParam(); }, [form] { form->Filter(); }, nullptr});
}

}  // namespace sarn
