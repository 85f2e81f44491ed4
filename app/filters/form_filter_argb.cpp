/*
 * Builds the ARGB dialog with four lists, one per output channel, each holding the same sources
 * from kSources. The constructor lays out the rows, fills the lists and selects the identity. Each
 * user choice updates the Reset button and previews on the canvas through FilterARGBRun, and Reset
 * restores the identity and previews again. RunFilterDialog gets InitParam and Filter, and Filter
 * sends the four list indices to the canvas's event. Only indices are passed, so the source order
 * carries the meaning.
 */
#include "app/filters/form_filter_argb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/filters/colour_filter_values.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "engine/ops/filter_colour.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {
namespace {

// The index is the source code: InitParam's identity picks 0, 1, 2 and 3 for A, R, G and B.
// Reordering the list changes what every index selects.
const char16_t* const kSources[] = {u"A",       u"R",       u"G", u"B",   u"255 - A",         u"255 - R",
                                    u"255 - G", u"255 - B", u"0", u"255", u"(R + G + B) / 3", u"255 - (R + G + B) / 3"};


}  // namespace

TFormFilterARGB::TFormFilterARGB(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterARGB"));
  setWindowTitle(QStringLiteral("ARGB変換"));
  setModal(true);
  auto* grid = new QGridLayout;
  const std::pair<const char*, const char*> rows[] = {
      {"Label1", "A = "}, {"Label2", "R = "}, {"Label3", "G = "}, {"Label4", "B ="}};
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
  QComboBox** lists[] = {&ComboBoxA, &ComboBoxR, &ComboBoxG, &ComboBoxB};
  const char* listNames[] = {"ComboBoxA", "ComboBoxR", "ComboBoxG", "ComboBoxB"};
  // Row i holds the label in column 0 and its list in column 1.
  for (int i = 0; i < 4; ++i) {
    *labels[i] = Named(new QLabel(QString::fromLatin1(rows[i].second), this), rows[i].first);
    *lists[i] = Named(new QComboBox(this), listNames[i]);
    (*lists[i])->setMaxVisibleItems(12);
    grid->addWidget(*labels[i], i, 0);
    grid->addWidget(*lists[i], i, 1);
    // activated fires only on a user's choice, so InitParam's setCurrentIndex starts no preview.
    connect(*lists[i], &QComboBox::activated, this, [this] { ComboChange(); });
  }
  ButtonReset = Named(new QPushButton(QStringLiteral("リセット"), this), "ButtonReset");
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
  auto* box = new QVBoxLayout(this);
  // The dialog is held to the layout's size.
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(grid);
  box->addWidget(ButtonReset, 0, Qt::AlignLeft);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  setMinimumWidth(208);
  // Cancel first: the dialog takes no focus of its own.
  setTabOrder(BitBtnCancel, BitBtnOk);
  setTabOrder(BitBtnOk, ComboBoxA);
  setTabOrder(ComboBoxA, ComboBoxR);
  setTabOrder(ComboBoxR, ComboBoxG);
  setTabOrder(ComboBoxG, ComboBoxB);
  setTabOrder(ComboBoxB, ButtonReset);
  // The lists must be filled before InitParam can select their items.
  SetCombo();
  InitParam();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterARGB", this);
}

void TFormFilterARGB::SetCombo() {
  for (QComboBox* list : {ComboBoxA, ComboBoxR, ComboBoxG, ComboBoxB}) {
    // Clearing first means a second fill does not duplicate the sources.
    list->clear();
    for (const char16_t* item : kSources) list->addItem(QString::fromUtf16(item));
  }
}

void TFormFilterARGB::InitParam() {
  ComboBoxA->setCurrentIndex(0);
  ComboBoxR->setCurrentIndex(1);
  ComboBoxG->setCurrentIndex(2);
  ComboBoxB->setCurrentIndex(3);
  // The lists are at the identity, so Reset stays off until a choice differs.
  ButtonReset->setEnabled(false);
}

void TFormFilterARGB::UpdateControl() {
  ButtonReset->setEnabled(!ArgbIsIdentity(ComboBoxA->currentIndex(), ComboBoxR->currentIndex(),
                                          ComboBoxG->currentIndex(), ComboBoxB->currentIndex()));
}

void TFormFilterARGB::ComboChange() {
  UpdateControl();
  // Reset's state is updated before the preview runs.
  UpdateView();
}

void TFormFilterARGB::ButtonResetClick() {
  // InitParam's selections raise no activated signal, so the preview is asked for here.
  InitParam();
  UpdateView();
}

void TFormFilterARGB::UpdateView() {
  PreviewVisible(FilterCanvas(), FilterARGBRun(ComboBoxA->currentIndex(), ComboBoxR->currentIndex(),
                                               ComboBoxG->currentIndex(), ComboBoxB->currentIndex()));
}

void TFormFilterARGB::Filter() {
  TMDIChild* child = FilterCanvas();
  // Without a canvas nothing is applied.
  if (!child) return;
  EventFilterARGB(&child->event, ComboBoxA->currentIndex(), ComboBoxR->currentIndex(), ComboBoxG->currentIndex(),
                  ComboBoxB->currentIndex());
}

void TFormFilterARGB::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Cancel takes focus on every show.
  BitBtnCancel->setFocus();
}

TFormFilterARGB* FormFilterARGB() { return FilterDialog<TFormFilterARGB>(); }

void FilterARGBExecute() {
  TFormFilterARGB* form = FormFilterARGB();
  RunFilterDialog({form, [form] { form->InitParam(); }, [form] { form->Filter(); }, nullptr});
}

}  // namespace sarn
