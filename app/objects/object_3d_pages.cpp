/*
 * Builds the stacked parameter pages of the 3D editor, one sheet per object kind, each laid out as
 * rows of labels, fields, up-downs, sliders and check boxes. Every field is registered with a
 * key-release handler that eventFilter dispatches, and every up-down steps its field's text before
 * running the sheet's Effect function. All handlers are built to do nothing while filling_ is set,
 * so filling a sheet never writes back. FitCaptions runs after all sheets exist, because it widens
 * labels by their longest caption in any language.
 */
#include "app/objects/object_3d_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/objects/object_3d_page_values.h"
#include "app/objects/up_down_pair.h"
#include "platform/qt/key_map.h"

namespace sarn {

namespace {

// Virtual keys of the decimal point, main keyboard and numpad: a size field does not
// apply on them, so that "12." is not rewritten as "12" while the user types.
constexpr int kVkPeriod = 190;
constexpr int kVkDecimal = 110;

// Fixed pixel widths of the size and count fields, so the fields of every sheet line up.
constexpr int kSizeFieldWidth = 40;
constexpr int kCountFieldWidth = 36;

// Sets the object name and hands back the same pointer, so each control can be created, named and
// assigned in one expression.
template <class T>
T* NamedPageControl(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The label is parented to the sheet, so Qt deletes it with the sheet.
QLabel* PageLabel(QWidget* sheet, const char* name, const QString& text) {
  return NamedPageControl(new QLabel(text, sheet), name);
}

// addLayout makes the column layout own the new row, with the same spacing as the column.
QHBoxLayout* PageRow(QVBoxLayout* rows) {
  auto* row = new QHBoxLayout;
  row->setSpacing(3);
  rows->addLayout(row);
  return row;
}

// Passing the sheet to the layout's constructor installs it as the sheet's layout.
QVBoxLayout* PageRows(QWidget* sheet) {
  auto* rows = new QVBoxLayout(sheet);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(3);
  return rows;
}

// setValue clamps to the range in force, so the range is set first. The rotation bar's start of 0
// in -180 .. 180 is kept only because its range is already in place.
QSlider* PageTrackBar(QWidget* sheet, const char* name, int min, int max, int tick, int position) {
  auto* bar = NamedPageControl(new QSlider(Qt::Horizontal, sheet), name);
  bar->setRange(min, max);
  bar->setTickInterval(tick);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setValue(position);
  return bar;
}

// A size field applies on any key but the decimal point.
bool AppliesSize(int vk) { return vk != kVkPeriod && vk != kVkDecimal; }

}  // namespace

// The build order fixes the stack order, 0 box through 5 mesh, that the header's sheet list
// follows. FitCaptions must come last, since it measures labels that every Build function creates.
CObject3DPages::CObject3DPages(QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("PageControl"));
  BuildBox();
  BuildPlane();
  BuildCamera();
  BuildRoof();
  BuildStairway();
  BuildObj();
  FitCaptions();
}

// Each control is measured with every translation of its caption from the caption table, so the
// layout does not shift when the language changes.
void CObject3DPages::FitCaptions() {
  const TCaptionTable table = Object3DCaptions();
  auto longest = [&table](QWidget* control) {
    return LongestCaptionWidth(control, CaptionsInEveryLanguage(control, table));
  };
  // Labels of one column share its width, so that the fields beside them line up.
  const std::vector<std::vector<QLabel*>> columns = {
      {LabelBoxLong, LabelBoxShort},
      {LabelPlaneLong, LabelPlaneShort, LabelPlaneTemplate},
      {LabelCameraAngle, LabelCameraRot},
      {LabelRoofLong, LabelRoofShort},
      {LabelRoofCenter},
      {LabelStairwayLong, LabelStairwayShort, LabelStairwayStep},
  };
  // Two passes per column: first the widest caption, then that width fixed on every label. Widths
  // 60 and 72 give both labels 72.
  for (const std::vector<QLabel*>& column : columns) {
    int width = 0;
    for (QLabel* label : column) width = std::max(width, longest(label));
    for (QLabel* label : column) label->setFixedWidth(width);
  }
  // The camera row is narrow: the check box keeps its caption, the button takes the
  // rest down to what its own caption needs.
  CheckBoxDefaultCamera->setMinimumWidth(longest(CheckBoxDefaultCamera));
  // The button gets only a minimum width, so the row's stretch can still widen it beside the check
  // box.
  ButtonCameraUpdate->setMinimumWidth(
      LeastButtonWidth(ButtonCameraUpdate, CaptionsInEveryLanguage(ButtonCameraUpdate, table)));
  CheckBoxObjAspect->setMinimumWidth(longest(CheckBoxObjAspect));
}

// Sheets are appended in call order; addWidget puts each at the next index of the stack.
QWidget* CObject3DPages::Sheet(const char* name, const char* caption) {
  auto* sheet = NamedPageControl(new QWidget(this), name);
  // The sheet captions are the same in every language.
  sheet->setWindowTitle(QString::fromLatin1(caption));
  addWidget(sheet);
  return sheet;
}

// The pages filter the field's events, and the field is paired with its handler in keyUps_.
// eventFilter finds the handler by a linear search for the watched object.
QLineEdit* CObject3DPages::Field(QWidget* sheet, const char* name, const char* text,
                                 std::function<void(int vk)> keyUp) {
  auto* edit = NamedPageControl(new QLineEdit(QString::fromLatin1(text), sheet), name);
  edit->installEventFilter(this);
  // Entries are only ever added here, one per field, so eventFilter finds each field at most once.
  keyUps_.emplace_back(edit, std::move(keyUp));
  return edit;
}

CUpDownPair* CObject3DPages::UpDown(QWidget* sheet, const char* name, QLineEdit* edit,
                                    std::function<void()> effect) {
  auto* upDown = NamedPageControl(new CUpDownPair(sheet), name);
  // The same 1 .. 1024 range as ClampObject3DCount, so stepped and typed counts are held alike.
  // Position 1 matches the field's starting text "1".
  upDown->SetRange(kObject3DCountMin, kObject3DCountMax);
  upDown->SetPosition(1);
  // The step is taken from the field's own text through UpDownEdit, not from the up-down's
  // position, so a typed count and a stepped one stay in step. The effect then reads the field
  // back into the object.
  connect(upDown, &CUpDownPair::Clicked, this, [this, edit, effect = std::move(effect)](int delta) {
    // Clicks are ignored while a sheet is being filled, so filling never stores into the object.
    if (filling_) return;
    UpDownEdit(edit, delta);
    effect();
  });
  return upDown;
}

bool CObject3DPages::eventFilter(QObject* watched, QEvent* event) {
  // Only key releases matter: handlers act after the field's text has changed.
  if (event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A held key repeats presses, but the user releases it once.
    if (!key->isAutoRepeat()) {
      for (const auto& [object, keyUp] : keyUps_) {
        if (object != watched) continue;
        // The Qt key is turned into a virtual-key code so the handlers can compare it with
        // kVkPeriod and kVkDecimal.
        if (!filling_) keyUp(QtKeyToVirtualKey(key->key(), key->modifiers().toInt()));
        break;
      }
    }
  }
  // The event is always passed on and never eaten, so the line edit still processes every key
  // itself.
  return QStackedWidget::eventFilter(watched, event);
}

void CObject3DPages::BuildBox() {
  QWidget* s = TabSheetBox = Sheet("TabSheetBox", "Box");
  // Size fields skip the decimal-point keys (see AppliesSize). Count fields apply on any key,
  // since a count has no point to wait for.
  auto size = [this](int vk) {
    if (AppliesSize(vk)) EffectBox();
  };
  auto count = [this](int) { EffectBox(); };
  QVBoxLayout* rows = PageRows(s);
  QHBoxLayout* r = PageRow(rows);
  LabelWidth = PageLabel(s, "LabelWidth", QStringLiteral("XYZ"));
  EditBoxX = Field(s, "EditBoxX", "100", size);
  EditBoxY = Field(s, "EditBoxY", "100", size);
  EditBoxZ = Field(s, "EditBoxZ", "100", size);
  LabelCmBox = PageLabel(s, "LabelCmBox", QStringLiteral("cm"));
  r->addWidget(LabelWidth);
  // The three size fields share one width and sit in order X, Y, Z between the caption and the
  // unit.
  for (QLineEdit* e : {EditBoxX, EditBoxY, EditBoxZ}) {
    e->setFixedWidth(kSizeFieldWidth);
    r->addWidget(e);
  }
  r->addWidget(LabelCmBox);
  r->addStretch(1);

  // The up-downs take a no-argument effect, while the fields take the key-code one above.
  auto effect = [this] { EffectBox(); };
  r = PageRow(rows);
  LabelBoxLong = PageLabel(s, "LabelBoxLong", QStringLiteral("長辺の分割"));
  EditBoxDivLong = Field(s, "EditBoxDivLong", "1", count);
  UpDownBoxDivLong = UpDown(s, "UpDownBoxDivLong", EditBoxDivLong, effect);
  EditBoxDivLong->setFixedWidth(kCountFieldWidth);
  r->addWidget(LabelBoxLong);
  r->addWidget(EditBoxDivLong);
  r->addWidget(UpDownBoxDivLong);
  r->addStretch(1);

  r = PageRow(rows);
  LabelBoxShort = PageLabel(s, "LabelBoxShort", QStringLiteral("短辺の分割"));
  EditBoxDivShort = Field(s, "EditBoxDivShort", "1", count);
  UpDownBoxDivShort = UpDown(s, "UpDownBoxDivShort", EditBoxDivShort, effect);
  EditBoxDivShort->setFixedWidth(kCountFieldWidth);
  r->addWidget(LabelBoxShort);
  r->addWidget(EditBoxDivShort);
  r->addWidget(UpDownBoxDivShort);
  r->addStretch(1);
  // The trailing stretch keeps the rows packed at the top of the sheet.
  rows->addStretch(1);
}

// Same layout as the box sheet, with two sizes (X and Z), and with a cell-size label beside each
// count plus a template chooser.
void CObject3DPages::BuildPlane() {
  QWidget* s = TabSheetPlane = Sheet("TabSheetPlane", "Plane");
  auto size = [this](int vk) {
    if (AppliesSize(vk)) EffectPlane();
  };
  auto count = [this](int) { EffectPlane(); };
  auto effect = [this] { EffectPlane(); };
  QVBoxLayout* rows = PageRows(s);
  QHBoxLayout* r = PageRow(rows);
  LabelXZ = PageLabel(s, "LabelXZ", QStringLiteral("XZ"));
  EditPlaneX = Field(s, "EditPlaneX", "100", size);
  EditPlaneZ = Field(s, "EditPlaneZ", "100", size);
  LabelCmPlane = PageLabel(s, "LabelCmPlane", QStringLiteral("cm"));
  r->addWidget(LabelXZ);
  for (QLineEdit* e : {EditPlaneX, EditPlaneZ}) {
    e->setFixedWidth(kSizeFieldWidth);
    r->addWidget(e);
  }
  r->addWidget(LabelCmPlane);
  r->addStretch(1);

  r = PageRow(rows);
  LabelPlaneLong = PageLabel(s, "LabelPlaneLong", QStringLiteral("長辺の分割"));
  EditPlaneDivLong = Field(s, "EditPlaneDivLong", "1", count);
  UpDownPlaneDivLong = UpDown(s, "UpDownPlaneDivLong", EditPlaneDivLong, effect);
  // The starting caption matches the default side 100 cut into 1 part.
  LabelPlaneLongValue = PageLabel(s, "LabelPlaneLongValue", QStringLiteral("100 cm"));
  EditPlaneDivLong->setFixedWidth(kCountFieldWidth);
  r->addWidget(LabelPlaneLong);
  r->addWidget(EditPlaneDivLong);
  r->addWidget(UpDownPlaneDivLong);
  // Stretch factor 1 lets the cell-size label take the rest of the row.
  r->addWidget(LabelPlaneLongValue, 1);

  r = PageRow(rows);
  LabelPlaneShort = PageLabel(s, "LabelPlaneShort", QStringLiteral("短辺の分割"));
  EditPlaneDivShort = Field(s, "EditPlaneDivShort", "1", count);
  UpDownPlaneDivShort = UpDown(s, "UpDownPlaneDivShort", EditPlaneDivShort, effect);
  LabelPlaneShortValue = PageLabel(s, "LabelPlaneShortValue", QStringLiteral("100 cm"));
  EditPlaneDivShort->setFixedWidth(kCountFieldWidth);
  r->addWidget(LabelPlaneShort);
  r->addWidget(EditPlaneDivShort);
  r->addWidget(UpDownPlaneDivShort);
  r->addWidget(LabelPlaneShortValue, 1);

  r = PageRow(rows);
  LabelPlaneTemplate = PageLabel(s, "LabelPlaneTemplate", QStringLiteral("定型"));
  ComboBoxPlaneTemplate = NamedPageControl(new QComboBox(s), "ComboBoxPlaneTemplate");
  // Items are added in template order, so a combo index is a template index for PlaneTemplate3D.
  for (int i = 0; i < kPlaneTemplate3DCount; ++i) {
    ComboBoxPlaneTemplate->addItem(QString::fromStdU16String(PlaneTemplate3D(i).name));
  }
  // No item starts selected. activated fires only on a user's choice, so choosing the shown item
  // again still applies it.
  ComboBoxPlaneTemplate->setCurrentIndex(-1);
  connect(ComboBoxPlaneTemplate, &QComboBox::activated, this, [this](int index) {
    if (!filling_) ApplyPlaneTemplate(index);
  });
  r->addWidget(LabelPlaneTemplate);
  r->addWidget(ComboBoxPlaneTemplate, 1);
  rows->addStretch(1);
}

// The camera sheet has no fields: two sliders in degrees, each with a value label, and a row
// holding the check box and the update button.
void CObject3DPages::BuildCamera() {
  QWidget* s = TabSheetCamera = Sheet("TabSheetCamera", "Camera");
  QVBoxLayout* rows = PageRows(s);
  QHBoxLayout* r = PageRow(rows);
  LabelCameraAngle = PageLabel(s, "LabelCameraAngle", QStringLiteral("画角"));
  // View angle from 30 to 130 in steps shown every 10, starting at 90.
  TrackBarCameraAngle = PageTrackBar(s, "TrackBarCameraAngle", 30, 130, 10, 90);
  LabelCameraAngleValue = PageLabel(s, "LabelCameraAngleValue", QStringLiteral("90deg"));
  // A fixed width keeps the slider's length steady as the value text changes.
  LabelCameraAngleValue->setFixedWidth(44);
  r->addWidget(LabelCameraAngle);
  r->addWidget(TrackBarCameraAngle, 1);
  r->addWidget(LabelCameraAngleValue);

  r = PageRow(rows);
  LabelCameraRot = PageLabel(s, "LabelCameraRot", QStringLiteral("回転"));
  // Rotation from -180 to 180 in degrees; EffectCamera turns it into radians.
  TrackBarCameraRot = PageTrackBar(s, "TrackBarCameraRot", -180, 180, 30, 0);
  LabelCameraRotValue = PageLabel(s, "LabelCameraRotValue", QStringLiteral("0deg"));
  LabelCameraRotValue->setFixedWidth(44);
  r->addWidget(LabelCameraRot);
  r->addWidget(TrackBarCameraRot, 1);
  r->addWidget(LabelCameraRotValue);

  r = PageRow(rows);
  CheckBoxDefaultCamera =
      NamedPageControl(new QCheckBox(QStringLiteral("標準カメラ"), s), "CheckBoxDefaultCamera");
  // The check box takes focus only on a click, not by tabbing.
  CheckBoxDefaultCamera->setFocusPolicy(Qt::ClickFocus);
  ButtonCameraUpdate = NamedPageControl(new QPushButton(QStringLiteral("更新"), s), "ButtonCameraUpdate");
  r->addWidget(CheckBoxDefaultCamera, 1);
  r->addWidget(ButtonCameraUpdate);
  rows->addStretch(1);

  // valueChanged also fires when a fill sets the slider, which TrackBarCameraChange ignores while
  // filling_ is set.
  connect(TrackBarCameraAngle, &QSlider::valueChanged, this, [this] { TrackBarCameraChange(); });
  connect(TrackBarCameraRot, &QSlider::valueChanged, this, [this] { TrackBarCameraChange(); });
  // clicked fires only on user action, not when a fill sets the check state.
  connect(CheckBoxDefaultCamera, &QCheckBox::clicked, this, [this] { CheckBoxDefaultCameraClick(); });
  connect(ButtonCameraUpdate, &QPushButton::clicked, this, [this] {
    if (!filling_) StoreViewCamera();
  });
}

// Sizes, counts and up-downs pass true so the sheet is refilled after the store.
void CObject3DPages::BuildRoof() {
  QWidget* s = TabSheetRoof = Sheet("TabSheetRoof", "Roof");
  auto size = [this](int vk) {
    if (AppliesSize(vk)) EffectRoof(true);
  };
  auto count = [this](int) { EffectRoof(true); };
  auto effect = [this] { EffectRoof(true); };
  QVBoxLayout* rows = PageRows(s);
  QHBoxLayout* r = PageRow(rows);
  Label1 = PageLabel(s, "Label1", QStringLiteral("XYZ"));
  EditRoofX = Field(s, "EditRoofX", "100", size);
  EditRoofY = Field(s, "EditRoofY", "100", size);
  EditRoofZ = Field(s, "EditRoofZ", "100", size);
  Label2 = PageLabel(s, "Label2", QStringLiteral("cm"));
  r->addWidget(Label1);
  for (QLineEdit* e : {EditRoofX, EditRoofY, EditRoofZ}) {
    e->setFixedWidth(kSizeFieldWidth);
    r->addWidget(e);
  }
  r->addWidget(Label2);
  r->addStretch(1);

  r = PageRow(rows);
  LabelRoofLong = PageLabel(s, "LabelRoofLong", QStringLiteral("長辺の分割"));
  EditRoofDivLong = Field(s, "EditRoofDivLong", "1", count);
  UpDownRoofDivLong = UpDown(s, "UpDownRoofDivLong", EditRoofDivLong, effect);
  EditRoofDivLong->setFixedWidth(kCountFieldWidth);
  r->addWidget(LabelRoofLong);
  r->addWidget(EditRoofDivLong);
  r->addWidget(UpDownRoofDivLong);
  r->addStretch(1);

  r = PageRow(rows);
  LabelRoofShort = PageLabel(s, "LabelRoofShort", QStringLiteral("短辺の分割"));
  EditRoofDivShort = Field(s, "EditRoofDivShort", "1", count);
  UpDownRoofDivShort = UpDown(s, "UpDownRoofDivShort", EditRoofDivShort, effect);
  EditRoofDivShort->setFixedWidth(kCountFieldWidth);
  r->addWidget(LabelRoofShort);
  r->addWidget(EditRoofDivShort);
  r->addWidget(UpDownRoofDivShort);
  r->addStretch(1);

  r = PageRow(rows);
  LabelRoofCenter = PageLabel(s, "LabelRoofCenter", QStringLiteral("中央"));
  // Centre from 0 to 100 with 50 as start, stored as value/100, so 50 is the 0.5 of the starting
  // label.
  TrackBarRoofCenter = PageTrackBar(s, "TrackBarRoofCenter", 0, 100, 50, 50);
  LabelRoofCenterValue = PageLabel(s, "LabelRoofCenterValue", QStringLiteral("0.5"));
  LabelRoofCenterValue->setFixedWidth(32);
  r->addWidget(LabelRoofCenter);
  r->addWidget(TrackBarRoofCenter, 1);
  r->addWidget(LabelRoofCenterValue);
  rows->addStretch(1);
  connect(TrackBarRoofCenter, &QSlider::valueChanged, this, [this] {
    // The slider passes false: the object is updated and redrawn and the centre label rewritten,
    // but the sheet is not refilled while the slider moves.
    if (!filling_) EffectRoof(false);
  });
}

void CObject3DPages::BuildStairway() {
  QWidget* s = TabSheetStairway = Sheet("TabSheetStairway", "Stairway");
  auto size = [this](int vk) {
    if (AppliesSize(vk)) EffectStairway();
  };
  auto count = [this](int) { EffectStairway(); };
  auto effect = [this] { EffectStairway(); };
  QVBoxLayout* rows = PageRows(s);
  QHBoxLayout* r = PageRow(rows);
  Label3 = PageLabel(s, "Label3", QStringLiteral("XYZ"));
  EditStairwayX = Field(s, "EditStairwayX", "100", size);
  EditStairwayY = Field(s, "EditStairwayY", "100", size);
  EditStairwayZ = Field(s, "EditStairwayZ", "100", size);
  Label4 = PageLabel(s, "Label4", QStringLiteral("cm"));
  r->addWidget(Label3);
  for (QLineEdit* e : {EditStairwayX, EditStairwayY, EditStairwayZ}) {
    e->setFixedWidth(kSizeFieldWidth);
    r->addWidget(e);
  }
  r->addWidget(Label4);
  r->addStretch(1);

  // Holds the addresses of the member pointers, so the loop below can create each row's controls
  // and assign the members in one place.
  struct TCountRow {
    QLabel** label;
    const char* labelName;
    const char* caption;
    QLineEdit** edit;
    const char* editName;
    CUpDownPair** upDown;
    const char* upDownName;
  };
  // Three rows in display order: long division, short division, then step count. Each row uses the
  // same count handler and up-down effect.
  const TCountRow countRows[] = {
      {&LabelStairwayLong, "LabelStairwayLong", "長辺の分割", &EditStairwayDivLong, "EditStairwayDivLong",
       &UpDownStairwayDivLong, "UpDownStairwayDivLong"},
      {&LabelStairwayShort, "LabelStairwayShort", "短辺の分割", &EditStairwayDivShort, "EditStairwayDivShort",
       &UpDownStairwayDivShort, "UpDownStairwayDivShort"},
      {&LabelStairwayStep, "LabelStairwayStep", "段数", &EditStairwayStep, "EditStairwayStep",
       &UpDownStairwayStep, "UpDownStairwayStep"},
  };
  for (const TCountRow& c : countRows) {
    r = PageRow(rows);
    *c.label = PageLabel(s, c.labelName, QString::fromUtf8(c.caption));
    *c.edit = Field(s, c.editName, "1", count);
    *c.upDown = UpDown(s, c.upDownName, *c.edit, effect);
    (*c.edit)->setFixedWidth(kCountFieldWidth);
    r->addWidget(*c.label);
    r->addWidget(*c.edit);
    r->addWidget(*c.upDown);
    r->addStretch(1);
  }
  rows->addStretch(1);
}

// The mesh sheet: three size fields, each passing its own axis to ObjFieldEdited, and the check
// box that turns the proportion rule on.
void CObject3DPages::BuildObj() {
  QWidget* s = TabSheetObj = Sheet("TabSheetObj", "Obj");
  QVBoxLayout* rows = PageRows(s);
  QHBoxLayout* r = PageRow(rows);
  Label6 = PageLabel(s, "Label6", QStringLiteral("XYZ"));
  EditObjX = Field(s, "EditObjX", "1", [this](int vk) {
    if (AppliesSize(vk)) ObjFieldEdited(0);
  });
  EditObjY = Field(s, "EditObjY", "1", [this](int vk) {
    if (AppliesSize(vk)) ObjFieldEdited(1);
  });
  EditObjZ = Field(s, "EditObjZ", "1", [this](int vk) {
    if (AppliesSize(vk)) ObjFieldEdited(2);
  });
  Label5 = PageLabel(s, "Label5", QStringLiteral("cm"));
  r->addWidget(Label6);
  for (QLineEdit* e : {EditObjX, EditObjY, EditObjZ}) {
    e->setFixedWidth(kSizeFieldWidth);
    r->addWidget(e);
  }
  r->addWidget(Label5);
  r->addStretch(1);
  r = PageRow(rows);
  CheckBoxObjAspect =
      NamedPageControl(new QCheckBox(QStringLiteral("比率を固定する"), s), "CheckBoxObjAspect");
  // Checked at start, so by default editing one size scales the other two.
  CheckBoxObjAspect->setChecked(true);
  r->addWidget(CheckBoxObjAspect);
  rows->addStretch(1);
}

}  // namespace sarn
