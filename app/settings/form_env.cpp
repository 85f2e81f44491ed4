/*
 * Builds the preferences dialog's five tabs and moves TEnvValues in and out of their controls.
 * Fill writes stored values into the controls and Store reads them back, keeping any stored value
 * a control cannot show. UpdateControl applies the save page's enable rules through
 * EnvControlState after each check-box click or folder-name edit, and after Fill. The constructor
 * fills the language-dependent lists through FormCreate before any Fill can run, because Choose
 * checks an index against the list's count.
 */
#include "app/settings/form_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/l10n/env_str.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

namespace {

// Sets the object name and returns the same pointer, so creating, naming and assigning a control
// fit in one expression; each control is named after its member.
template <class T>
T* EnvNamed(T* control, const QString& name) {
  control->setObjectName(name);
  return control;
}

// Texts from the EnvStr table by number; this dialog uses numbers 0 to 8.
QString EnvText(int id) { return QString::fromStdU16String(EnvStr(id)); }
QString FromU16(const std::u16string& s) { return QString::fromStdU16String(s); }

// Suffixes for the swatch slots' object names; slot 0 is named with "__" while its shown text is
// "--".
const char* const kSlotSuffixes[6] = {"__", "A", "B", "C", "D", "E"};

// A list position as a setting: nothing chosen (a stored value the list does not
// hold) keeps the stored value.
int32_t ChoiceOr(const QComboBox* box, int32_t stored) {
  // Choose leaves the index at -1 for a value outside the list, so a tail mode stored as 5 in a
  // two-item list is written back as 5; any other index is the setting itself.
  return box->currentIndex() < 0 ? stored : box->currentIndex();
}

// The list shows the stored value when it holds it, nothing otherwise.
void Choose(QComboBox* box, int32_t value) { box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1); }

}  // namespace

TFormEnv::TFormEnv(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormEnv"));
  setWindowTitle(QStringLiteral("環境設定"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  PageControl = EnvNamed(new QTabWidget(this), QStringLiteral("PageControl"));

  // Saving.
  TabSheetSave = EnvNamed(new QWidget(PageControl), QStringLiteral("TabSheetSave"));
  {
    auto* page = new QVBoxLayout(TabSheetSave);
    GroupBoxThumb = EnvNamed(new QGroupBox(QStringLiteral("自動サムネイル生成 (vyp/yrv 形式保存時)"), TabSheetSave),
                             QStringLiteral("GroupBoxThumb"));
    auto* thumb = new QVBoxLayout(GroupBoxThumb);
    CheckBoxThumb = EnvNamed(new QCheckBox(QStringLiteral("サムネイルを自動生成する"), GroupBoxThumb),
                             QStringLiteral("CheckBoxThumb"));
    CheckBoxThumbFolder = EnvNamed(new QCheckBox(QStringLiteral("フォルダを作成し保存"), GroupBoxThumb),
                                   QStringLiteral("CheckBoxThumbFolder"));
    // Checked by default to match TEnvValues::thumbFolder, just as the folder text "_thumb_" and
    // size "256" match its defaults.
    CheckBoxThumbFolder->setChecked(true);
    LabelFolder = EnvNamed(new QLabel(QStringLiteral("フォルダ名"), GroupBoxThumb), QStringLiteral("LabelFolder"));
    EditFolderThumb = EnvNamed(new QLineEdit(QStringLiteral("_thumb_"), GroupBoxThumb), QStringLiteral("EditFolderThumb"));
    LabelLong = EnvNamed(new QLabel(QStringLiteral("縦横の最大"), GroupBoxThumb), QStringLiteral("LabelLong"));
    ComboBoxLong = EnvNamed(new QComboBox(GroupBoxThumb), QStringLiteral("ComboBoxLong"));
    // Editable so that a size other than the four listed can be typed; Store reads the text
    // through ThumbWidthFromText, not the index.
    ComboBoxLong->setEditable(true);
    ComboBoxLong->addItems({QStringLiteral("1024"), QStringLiteral("512"), QStringLiteral("256"), QStringLiteral("128")});
    ComboBoxLong->setCurrentText(QStringLiteral("256"));
    LabelPixel = EnvNamed(new QLabel(QStringLiteral("pixel"), GroupBoxThumb), QStringLiteral("LabelPixel"));
    thumb->addWidget(CheckBoxThumb);
    thumb->addWidget(CheckBoxThumbFolder);
    auto* folderRow = new QHBoxLayout;
    // The 16-pixel spacing indents the folder row under the folder check box, and the backup and
    // lock-user rows below use the same indent.
    folderRow->addSpacing(16);
    folderRow->addWidget(LabelFolder);
    folderRow->addWidget(EditFolderThumb, 1);
    thumb->addLayout(folderRow);
    auto* longRow = new QHBoxLayout;
    longRow->addWidget(LabelLong);
    longRow->addWidget(ComboBoxLong);
    longRow->addWidget(LabelPixel);
    longRow->addStretch(1);
    thumb->addLayout(longRow);
    // Left out of the tab order, as the save page's design has it.
    for (QWidget* w : {static_cast<QWidget*>(CheckBoxThumb), static_cast<QWidget*>(CheckBoxThumbFolder),
                       static_cast<QWidget*>(EditFolderThumb), static_cast<QWidget*>(ComboBoxLong)})
      w->setFocusPolicy(Qt::ClickFocus);

    GroupBoxText = EnvNamed(new QGroupBox(QStringLiteral("テキストの自動保存 (vyp/yrv形式保存時)"), TabSheetSave),
                            QStringLiteral("GroupBoxText"));
    auto* text = new QVBoxLayout(GroupBoxText);
    CheckBoxText = EnvNamed(new QCheckBox(QStringLiteral("テキストオブジェクトの文字列をファイル保存"), GroupBoxText),
                            QStringLiteral("CheckBoxText"));
    text->addWidget(CheckBoxText);

    GroupBoxBackup = EnvNamed(new QGroupBox(QStringLiteral("自動バックアップ (vyp/yrv 形式保存時)"), TabSheetSave),
                              QStringLiteral("GroupBoxBackup"));
    auto* backup = new QVBoxLayout(GroupBoxBackup);
    CheckBoxBackup = EnvNamed(new QCheckBox(QStringLiteral("上書き前にバックアップを作る"), GroupBoxBackup),
                              QStringLiteral("CheckBoxBackup"));
    LabelFolderBackup =
        EnvNamed(new QLabel(QStringLiteral("フォルダ名"), GroupBoxBackup), QStringLiteral("LabelFolderBackup"));
    EditFolderBackup =
        EnvNamed(new QLineEdit(QStringLiteral("_backup_"), GroupBoxBackup), QStringLiteral("EditFolderBackup"));
    EditFolderBackup->setFocusPolicy(Qt::ClickFocus);
    backup->addWidget(CheckBoxBackup);
    auto* backupRow = new QHBoxLayout;
    backupRow->addSpacing(16);
    backupRow->addWidget(LabelFolderBackup);
    backupRow->addWidget(EditFolderBackup, 1);
    backup->addLayout(backupRow);

    page->addWidget(GroupBoxThumb);
    page->addWidget(GroupBoxText);
    page->addWidget(GroupBoxBackup);
    page->addStretch(1);
  }

  // The swatch slots' names.
  TabSheetGroup = EnvNamed(new QWidget(PageControl), QStringLiteral("TabSheetGroup"));
  {
    auto* page = new QVBoxLayout(TabSheetGroup);
    auto* grid = new QGridLayout;
    LabelPalette = EnvNamed(new QLabel(QStringLiteral("パレット"), TabSheetGroup), QStringLiteral("LabelPalette"));
    grid->addWidget(LabelPalette, 0, 1);
    // Row 0 holds the column heading, so slot i goes in row i + 1 with its label in column 0 and
    // its edit in column 1, and the edit starts with the slot's own label.
    for (int i = 0; i < 6; ++i) {
      const QString suffix = QString::fromLatin1(kSlotSuffixes[i]);
      const QString slot = i == 0 ? QStringLiteral("--") : suffix;
      LabelBrush[i] = EnvNamed(new QLabel(slot, TabSheetGroup), QStringLiteral("LabelBrush") + suffix);
      EditPalette[i] = EnvNamed(new QLineEdit(slot, TabSheetGroup), QStringLiteral("EditPalette") + suffix);
      grid->addWidget(LabelBrush[i], i + 1, 0);
      grid->addWidget(EditPalette[i], i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    page->addLayout(grid);
    ButtonLabelInit = EnvNamed(new QPushButton(QStringLiteral("初期化"), TabSheetGroup), QStringLiteral("ButtonLabelInit"));
    auto* initRow = new QHBoxLayout;
    initRow->addStretch(1);
    initRow->addWidget(ButtonLabelInit);
    page->addLayout(initRow);
    page->addStretch(1);
  }

  // The layer-name suggestions: odd numbers on the left, even on the right.
  TabSheetLayer = EnvNamed(new QWidget(PageControl), QStringLiteral("TabSheetLayer"));
  {
    auto* page = new QVBoxLayout(TabSheetLayer);
    GroupBoxLayer = EnvNamed(new QGroupBox(QStringLiteral("レイヤー名の候補"), TabSheetLayer),
                             QStringLiteral("GroupBoxLayer"));
    auto* grid = new QGridLayout(GroupBoxLayer);
    // Edit i goes to row i / 2, column i % 2: EditLayer1 sits at row 0 left, EditLayer2 at row 0
    // right, and EditLayer13 at row 6 left.
    for (int i = 0; i < 14; ++i) {
      EditLayer[i] = EnvNamed(new QLineEdit(GroupBoxLayer), QStringLiteral("EditLayer%1").arg(i + 1));
      grid->addWidget(EditLayer[i], i / 2, i % 2);
    }
    page->addWidget(GroupBoxLayer);
    page->addStretch(1);
  }

  // Panel division gaps, grid, navigator and file locks.
  TabSheetOther = EnvNamed(new QWidget(PageControl), QStringLiteral("TabSheetOther"));
  {
    auto* page = new QVBoxLayout(TabSheetOther);
    LabelFrame = EnvNamed(new QLabel(QStringLiteral("枠線オブジェクトの間隔 (フレーム分割)"), TabSheetOther),
                          QStringLiteral("LabelFrame"));
    page->addWidget(LabelFrame);
    // Makes one gap box with a range of 0 to 100 and input methods turned off on both the box and
    // its inner line edit, so typing enters digits directly; the inner edit gets its own object
    // name.
    auto margin = [this](const char* edit, const char* upDown, int value) {
      auto* box = EnvNamed(new QSpinBox(TabSheetOther), QString::fromLatin1(upDown));
      box->setRange(0, 100);
      box->setValue(value);
      box->setAttribute(Qt::WA_InputMethodEnabled, false);
      // If the spin box has no inner line edit, only the box is named.
      if (auto* line = box->findChild<QLineEdit*>()) {
        line->setObjectName(QString::fromLatin1(edit));
        line->setAttribute(Qt::WA_InputMethodEnabled, false);
      }
      return box;
    };
    LabelLeftRight = EnvNamed(new QLabel(QStringLiteral("左右"), TabSheetOther), QStringLiteral("LabelLeftRight"));
    // The starting values 2 and 6 match the TEnvValues defaults for the two gaps.
    UpDownFrameMarginX = margin("EditFrameMarginX", "UpDownFrameMarginX", 2);
    LabelUpDown = EnvNamed(new QLabel(QStringLiteral("上下"), TabSheetOther), QStringLiteral("LabelUpDown"));
    UpDownFrameMarginY = margin("EditFrameMarginY", "UpDownFrameMarginY", 6);
    LabelUnit = EnvNamed(new QLabel(QStringLiteral("単位"), TabSheetOther), QStringLiteral("LabelUnit"));
    ComboBoxFrameMarginUnit = EnvNamed(new QComboBox(TabSheetOther), QStringLiteral("ComboBoxFrameMarginUnit"));
    // Index 0 is millimetres and index 1 pixels, the order that frameMarginUnit stores.
    ComboBoxFrameMarginUnit->addItems({QStringLiteral("mm"), QStringLiteral("pixel")});
    auto* marginRow = new QHBoxLayout;
    marginRow->addSpacing(16);
    marginRow->addWidget(LabelLeftRight);
    marginRow->addWidget(UpDownFrameMarginX);
    marginRow->addSpacing(8);
    marginRow->addWidget(LabelUpDown);
    marginRow->addWidget(UpDownFrameMarginY);
    marginRow->addSpacing(8);
    marginRow->addWidget(LabelUnit);
    marginRow->addWidget(ComboBoxFrameMarginUnit);
    marginRow->addStretch(1);
    page->addLayout(marginRow);
    CheckBoxSkipGrid = EnvNamed(new QCheckBox(QStringLiteral("ブラシスナップ中はグリッドを表示しない"), TabSheetOther),
                                QStringLiteral("CheckBoxSkipGrid"));
    CheckBoxNavi = EnvNamed(new QCheckBox(QStringLiteral("ナビゲータを常に高品質表示 (高負荷)"), TabSheetOther),
                            QStringLiteral("CheckBoxNavi"));
    // Fill enables or disables this check box, the user edit and its label together.
    CheckBoxLock = EnvNamed(new QCheckBox(QStringLiteral("ファイルのロック機構を有効にする"), TabSheetOther),
                            QStringLiteral("CheckBoxLock"));
    LabelLockUser = EnvNamed(new QLabel(QStringLiteral("ロックユーザー名"), TabSheetOther), QStringLiteral("LabelLockUser"));
    EditLockUser = EnvNamed(new QLineEdit(TabSheetOther), QStringLiteral("EditLockUser"));
    page->addWidget(CheckBoxSkipGrid);
    page->addWidget(CheckBoxNavi);
    page->addWidget(CheckBoxLock);
    auto* userRow = new QHBoxLayout;
    userRow->addSpacing(16);
    userRow->addWidget(LabelLockUser);
    userRow->addWidget(EditLockUser, 1);
    page->addLayout(userRow);
    page->addStretch(1);
  }

  // Pen tail, rotation step, drag zoom and the right button.
  TabSheetOther2 = EnvNamed(new QWidget(PageControl), QStringLiteral("TabSheetOther2"));
  {
    auto* page = new QVBoxLayout(TabSheetOther2);
    auto* grid = new QGridLayout;
    LabelTail = EnvNamed(new QLabel(QStringLiteral("テールスイッチ"), TabSheetOther2), QStringLiteral("LabelTail"));
    ComboBoxTail = EnvNamed(new QComboBox(TabSheetOther2), QStringLiteral("ComboBoxTail"));
    LabelRotDeg = EnvNamed(new QLabel(QStringLiteral("表示の回転角度"), TabSheetOther2), QStringLiteral("LabelRotDeg"));
    ComboBoxRotDeg = EnvNamed(new QComboBox(TabSheetOther2), QStringLiteral("ComboBoxRotDeg"));
    // The list order must match RotDegIndex and RotDegOfIndex: index 0 is 90, 1 is 45, 2 is 30 and
    // 3 is 15.
    ComboBoxRotDeg->addItems({QStringLiteral("90"), QStringLiteral("45"), QStringLiteral("30"), QStringLiteral("15")});
    LabelDeg = EnvNamed(new QLabel(QStringLiteral("度"), TabSheetOther2), QStringLiteral("LabelDeg"));
    LabelDragZoom = EnvNamed(new QLabel(QStringLiteral("ドラッグズーム"), TabSheetOther2), QStringLiteral("LabelDragZoom"));
    ComboBoxDragType = EnvNamed(new QComboBox(TabSheetOther2), QStringLiteral("ComboBoxDragType"));
    ComboBoxDragDir = EnvNamed(new QComboBox(TabSheetOther2), QStringLiteral("ComboBoxDragDir"));
    grid->addWidget(LabelTail, 0, 0);
    grid->addWidget(ComboBoxTail, 0, 1, 1, 2);
    grid->addWidget(LabelRotDeg, 1, 0);
    auto* rotRow = new QHBoxLayout;
    rotRow->addWidget(ComboBoxRotDeg);
    rotRow->addWidget(LabelDeg);
    rotRow->addStretch(1);
    grid->addLayout(rotRow, 1, 1, 1, 2);
    grid->addWidget(LabelDragZoom, 2, 0);
    grid->addWidget(ComboBoxDragType, 2, 1);
    grid->addWidget(ComboBoxDragDir, 2, 2);
    // Both list columns stretch equally, so the two drag-zoom lists share the width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    page->addLayout(grid);
    CheckBoxRightSpoit = EnvNamed(new QCheckBox(QStringLiteral("右ボタンでのスポイト"), TabSheetOther2),
                                  QStringLiteral("CheckBoxRightSpoit"));
    page->addWidget(CheckBoxRightSpoit);
    page->addStretch(1);
  }

  PageControl->addTab(TabSheetSave, QStringLiteral("保存"));
  PageControl->addTab(TabSheetGroup, QStringLiteral("グループ名"));
  PageControl->addTab(TabSheetLayer, QStringLiteral("レイヤー"));
  PageControl->addTab(TabSheetOther, QStringLiteral("その他"));
  PageControl->addTab(TabSheetOther2, QStringLiteral("その他 2"));

  auto* box = new QVBoxLayout(this);
  box->addWidget(PageControl, 1);
  // OkCancelButtons fills BitBtnOk and BitBtnCancel, which UpdateControl and showEvent use; the
  // row below centres them with stretch on both sides.
  OkCancelButtons(this, &BitBtnOk, &BitBtnCancel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  buttons->addStretch(1);
  box->addLayout(buttons);
  StatusBar = EnvNamed(new QStatusBar(this), QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);

  // clicked and textEdited fire only on user action, not on setChecked or setText, so Fill must
  // call UpdateControl itself after setting these controls.
  connect(CheckBoxThumb, &QCheckBox::clicked, this, [this] { UpdateControl(); });
  // The folder check box also reports its new state in the status line.
  connect(CheckBoxThumbFolder, &QCheckBox::clicked, this, [this] { CheckBoxThumbFolderClick(); });
  connect(CheckBoxBackup, &QCheckBox::clicked, this, [this] { UpdateControl(); });
  // The check follows the typing.
  connect(EditFolderThumb, &QLineEdit::textEdited, this, [this] { UpdateControl(); });
  connect(EditFolderBackup, &QLineEdit::textEdited, this, [this] { UpdateControl(); });
  connect(ButtonLabelInit, &QPushButton::clicked, this, [this] { ButtonLabelInitClick(); });

  // UpdateControl runs only now, because it needs BitBtnOk and StatusBar, which were created just
  // above.
  FormCreate();
  UpdateControl();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormEnv", this);
}

void TFormEnv::FormCreate() {
  // The lists whose items depend on the language, in the language of the run.
  ComboBoxTail->clear();
  // Index 0 of each pair is the first text, matching value 0 of tailMode, dragZoomType and
  // dragZoomDir.
  ComboBoxTail->addItems({EnvText(3), EnvText(4)});
  ComboBoxTail->setCurrentIndex(0);
  ComboBoxDragType->clear();
  ComboBoxDragType->addItems({EnvText(5), EnvText(6)});
  ComboBoxDragType->setCurrentIndex(0);
  ComboBoxDragDir->clear();
  ComboBoxDragDir->addItems({EnvText(7), EnvText(8)});
  ComboBoxDragDir->setCurrentIndex(0);
  // The unit list's items do not depend on the language and were added in the constructor; only
  // its choice is reset here.
  ComboBoxFrameMarginUnit->setCurrentIndex(0);
}

// Example: with thumbnails off, the folder option on and the name "a/b", the folder box, the size
// list and the name edit are disabled, OK is disabled, and the status line shows text 0.
void TFormEnv::UpdateControl() {
  const TEnvControlState s =
      EnvControlState(CheckBoxThumb->isChecked(), CheckBoxThumbFolder->isChecked(),
                      EditFolderThumb->text().toStdU16String(), CheckBoxBackup->isChecked(),
                      EditFolderBackup->text().toStdU16String());
  CheckBoxThumbFolder->setEnabled(s.thumbFolderEnabled);
  ComboBoxLong->setEnabled(s.thumbFolderEnabled);
  EditFolderThumb->setEnabled(s.folderThumbEnabled);
  EditFolderBackup->setEnabled(s.folderBackupEnabled);
  BitBtnOk->setEnabled(s.okEnabled);
  // A good name clears the status line, which also removes any message the folder check box left
  // there.
  if (s.badThumbFolder)
    StatusBar->showMessage(EnvText(0));
  else
    StatusBar->clearMessage();
}

// UpdateControl runs first, so the message set after it replaces any bad-name message: text 1 when
// the box is now checked, text 2 when it is not.
void TFormEnv::CheckBoxThumbFolderClick() {
  UpdateControl();
  StatusBar->showMessage(EnvText(CheckBoxThumbFolder->isChecked() ? 1 : 2));
}

// Resets only the six swatch labels, to a default TEnvValues's "--" and "A" to "E"; other tabs are
// untouched, and nothing is saved until Store.
void TFormEnv::ButtonLabelInitClick() {
  const TEnvValues defaults;
  for (int i = 0; i < 6; ++i) EditPalette[i]->setText(FromU16(defaults.paletteLabels[i]));
}

// lockEditable only enables or disables the lock controls; their stored values are shown either
// way.
void TFormEnv::Fill(const TEnvValues& v, bool lockEditable) {
  CheckBoxThumb->setChecked(v.thumbSave);
  CheckBoxThumbFolder->setChecked(v.thumbFolder);
  EditFolderThumb->setText(FromU16(v.thumbFolderName));
  // The box is editable, so a size the list does not hold still shows as text.
  ComboBoxLong->setCurrentText(QString::number(v.thumbWidth));
  CheckBoxText->setChecked(v.textSave);
  CheckBoxBackup->setChecked(v.autoBackup);
  EditFolderBackup->setText(FromU16(v.autoBackupFolderName));
  // No signal fires for the values set above, so the enable rules are applied here; the controls
  // set after this play no part in them.
  UpdateControl();
  Choose(ComboBoxTail, v.tailMode);
  // The stored gaps are kept aside because the 0 to 100 boxes clamp them, and Store compares the
  // boxes against these.
  frameMarginX_ = v.frameMarginX;
  frameMarginY_ = v.frameMarginY;
  UpDownFrameMarginX->setValue(v.frameMarginX);
  UpDownFrameMarginY->setValue(v.frameMarginY);
  Choose(ComboBoxFrameMarginUnit, v.frameMarginUnit);
  CheckBoxSkipGrid->setChecked(v.skipGrid);

  CheckBoxLock->setEnabled(lockEditable);
  EditLockUser->setEnabled(lockEditable);
  LabelLockUser->setEnabled(lockEditable);
  CheckBoxLock->setChecked(v.lockEnabled);
  EditLockUser->setText(FromU16(v.lockUser));

  CheckBoxNavi->setChecked(v.naviHQ);
  for (int i = 0; i < 6; ++i) EditPalette[i]->setText(FromU16(v.paletteLabels[i]));
  for (int i = 0; i < 14; ++i) EditLayer[i]->setText(FromU16(v.layerNames[i]));

  // Unlike the other lists, an unknown step selects index 0 rather than nothing, so Store writes
  // 90 for it.
  ComboBoxRotDeg->setCurrentIndex(RotDegIndex(v.viewRotDeg));
  Choose(ComboBoxDragType, v.dragZoomType);
  Choose(ComboBoxDragDir, v.dragZoomDir);
  CheckBoxRightSpoit->setChecked(v.rightSpoit);
}

// v must already hold the stored values, because tailMode, the gaps, the lists and thumbWidth fall
// back to what v holds when their control shows nothing usable.
void TFormEnv::Store(TEnvValues* v) const {
  v->thumbSave = CheckBoxThumb->isChecked();
  v->thumbFolder = CheckBoxThumbFolder->isChecked();
  v->thumbFolderName = EditFolderThumb->text().toStdU16String();
  v->textSave = CheckBoxText->isChecked();
  v->autoBackup = CheckBoxBackup->isChecked();
  v->autoBackupFolderName = EditFolderBackup->text().toStdU16String();
  v->tailMode = ChoiceOr(ComboBoxTail, v->tailMode);
  v->lockEnabled = CheckBoxLock->isChecked();
  v->lockUser = EditLockUser->text().toStdU16String();
  v->naviHQ = CheckBoxNavi->isChecked();
  // A gap the box could not show stays as stored until the user moves the box.
  const auto gap = [](const QSpinBox* box, int32_t filled) {
    // A stored 150 shows as 100; if the box still reads 100, 150 is written back, and any other
    // reading is taken as the user's choice.
    const int shown = std::clamp(filled, box->minimum(), box->maximum());
    return box->value() == shown ? filled : box->value();
  };
  v->frameMarginX = gap(UpDownFrameMarginX, frameMarginX_);
  v->frameMarginY = gap(UpDownFrameMarginY, frameMarginY_);
  v->frameMarginUnit = ChoiceOr(ComboBoxFrameMarginUnit, v->frameMarginUnit);
  v->skipGrid = CheckBoxSkipGrid->isChecked();
  v->viewRotDeg = RotDegOfIndex(ComboBoxRotDeg->currentIndex(), v->viewRotDeg);
  v->dragZoomType = ChoiceOr(ComboBoxDragType, v->dragZoomType);
  v->dragZoomDir = ChoiceOr(ComboBoxDragDir, v->dragZoomDir);
  v->rightSpoit = CheckBoxRightSpoit->isChecked();
  // An unreadable size such as "abc" leaves thumbWidth as stored, while "5000" is kept to 2048 and
  // "0" to 1.
  int32_t width = v->thumbWidth;
  if (ThumbWidthFromText(ComboBoxLong->currentText().toStdU16String(), &width)) v->thumbWidth = width;
  for (int i = 0; i < 6; ++i) v->paletteLabels[i] = EditPalette[i]->text().toStdU16String();
  for (int i = 0; i < 14; ++i) v->layerNames[i] = EditLayer[i]->text().toStdU16String();
}

// Focus moves to OK only when it is enabled; with a bad folder name OK stays disabled and the
// focus Qt chose stands.
void TFormEnv::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
