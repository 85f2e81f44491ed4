/*
 * Connects the main form's named menu items to commands on the active document, the shared
 * settings and the palettes. Hook looks an item up by name, enables it and runs its function
 * through RunWatched on whichever child is active at trigger time. Items the form does not have
 * are skipped. Document commands go through Doc, so they do nothing when no child with a core is
 * active, and most commands end with AfterSelectMenu. Long steps hold a CWaitCursor for their
 * scope, and the Window menu's checks are recomputed by UpdateWindowMenuCommands each time it
 * opens.
 */
#include "app/shell/main_form_commands.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QUrl>

#include <array>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/project/form_project.h"
#include "app/shell/about_box.h"
#include "app/shell/export_layers.h"
#include "app/shell/form_tab.h"
#include "app/shell/main_form.h"
#include "app/shell/print_command.h"
#include "app/shell/shell_dialogs.h"
#include "app/shell/snap_presets.h"
#include "app/shell/tab_key_route.h"
#include "app/shell/tool_index.h"
#include "engine/brush/manga_control.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/project/manga_project_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_clipboard.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/ops/event_select.h"
#include "engine/util/clipboard.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "engine/view/manga_view_event.h"
#include "platform/dialog_services.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// Holds the wait cursor for one command.
class CWaitCursor {
 public:
  // Pushes an override cursor, and the destructor pops it, so each scoped object undoes exactly
  // its own push, even when a command returns early.
  CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  // Copying is forbidden so that one push is never restored twice.
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Returns the active child only when it has a document core; callers treat null as "nothing to
// do".
TMDIChild* Doc(TMainForm& form) {
  TMDIChild* child = form.AC();
  return child && child->core ? child : nullptr;
}

// Every command of these menus runs watched for memory on the active document.
void Hook(TMainForm& form, const char* item, std::function<void()> fn) {
  // A name the form does not know leaves the command unconnected, without error.
  QAction* a = form.Item(QString::fromLatin1(item));
  if (!a) return;
  a->setEnabled(true);
  // The form is the connection's context object, so Qt drops the connection with the form. The
  // active child is fetched at each trigger, not at connection time.
  QObject::connect(a, &QAction::triggered, &form, [f = &form, fn = std::move(fn)] { RunWatched(f->AC(), fn); });
}

// A switch of the shared settings flipped from the menu: the canvas is redrawn.
void Toggle(TMainForm& form, const char* item, bool& value) {
  // The lambda holds a reference to the setting, which must live as long as the form's actions.
  Hook(form, item, [&form, &value] {
    value = !value;
    form.AfterSelectMenu();
  });
}


// Kind 0 switches snapping off and also resets the shape to 0. Every kind except 6 (the curve
// item's) ends a pending ruler-direction entry when a document is active. The align palette and
// menus are then refreshed.
void SetBrushSnap(TMainForm& form, int kind) {
  CMangaAlign* align = CanvasHost().Align();
  // Without an align object nothing happens, not even the menu refresh.
  if (!align) return;
  if (kind != 6 && form.AC()) align->rulerEntry = false;
  if (kind == 0) align->SetShape(0);
  align->SetBrush(kind);
  form.Palettes().AlignUpdateControl();
  form.AfterSelectMenu();
}

}  // namespace

// Kind 0 mirrors the view and kind 2 clears rotation and mirroring, both only when a view event
// exists. Kinds 3 and 4 rotate by the configured viewRotDeg, and kind 4 passes true to
// OnViewRotate.
void SetView(TMainForm& form, int kind) {
  TMDIChild* child = Doc(form);
  if (!child) return;
  {
    CWaitCursor wait;
    if (child->view.event) {
      if (kind == 0) child->view.event->OnReverse(child->Window());
      if (kind == 2) child->view.event->OnClearRotMirror(child->Window());
    }
    // The rotation's update flags go to FormUpdate while the wait cursor is still held.
    if (kind == 3 || kind == 4) form.FormUpdate(child->event.OnViewRotate(kind == 4, form.MangaSystem.viewRotDeg));
  }
  // The navigator, caption and menus refresh after the cursor has been restored.
  form.Palettes().NaviUpdateView();
  child->UpdateCaption();
  form.AfterSelectMenu();
}

// ---------------------------------------------------------------- File

bool ActionFileSaveExecute(TMainForm& form) {
  TMDIChild* child = Doc(form);
  if (!child) return false;
  const std::u16string name = child->core->title;
  bool ok;
  // A document still titled Untitled goes to Save As, and true is returned whatever Save As does.
  if (name == u"Untitled") {
    form.ActionFileSaveAsExecute();
    return true;
  }
  // SaveChildAs's result is returned; the menus refresh in either case.
  ok = form.SaveChildAs(child, name);
  form.AfterSelectMenu();
  return ok;
}

void ActionFileCloseExecute(TMainForm& form) {
  // Unlike Doc, this closes any active child, with or without a core.
  if (TMDIChild* child = form.AC()) child->close();
}

bool ActionFileSerialExecute(TMainForm& form) {
  TMDIChild* child = Doc(form);
  if (!child) return false;
  std::u16string folder;
  // A cancelled dialog or an empty folder ends the command here with false.
  if (!DialogServices().BrowseFolder(ToViewWindow(&form), std::u16string(), &folder) || folder.empty()) return false;
  // A slash is appended only when the path does not already end in one.
  if (folder.back() != u'/') folder += u'/';
  std::u16string problem;
  TExportLayersResult result;
  {
    CWaitCursor wait;
    // The wait cursor covers only the export, so it is gone before any warning dialog appears.
    result = ExportLayers(*child->core, folder, &problem);
  }
  // An existing file and a failed write each show their own message with the problem text below
  // it. Any other result counts as success.
  if (result == TExportLayersResult::kExists) {
    ShowDialog(ToViewWindow(&form), MainStr(45) + u"\n\n" + problem, kDialogWarning, kDialogOk);
    return false;
  }
  if (result == TExportLayersResult::kWriteFailed) {
    ShowDialog(ToViewWindow(&form), MainStr(46) + u"\n\n" + problem, kDialogWarning, kDialogOk);
    return false;
  }
  return true;
}

void ActionFileTabletModeExecute(TMainForm& form, int mode) {
  // Only the stored mode changes here; the status bar then shows the reset text.
  form.MainConfig.TabletMode = mode;
  // The tablet reaches the program through the windowing system, so a reset
  // always succeeds here.
  form.StatusPanel(0)->setText(form.NStr(22));
  form.AfterSelectMenu();
}

void SyncMouseCoordinates(TMainForm& form) {
  // Copies the checkable item's current state into tabletAsMouse. Nothing happens if either the
  // item or the control is missing.
  QAction* item = form.Item(QStringLiteral("FileTabletMouseItem"));
  CMangaControl* control = CanvasHost().Control();
  if (item && control) control->tabletAsMouse = item->isChecked();
}

// ---------------------------------------------------------------- Select

void DoSelect(TMainForm& form, int kind) {
  // Kind 0 selects all, 1 clears and 2 inverts. Any other kind only refreshes.
  TMDIChild* child = Doc(form);
  if (!child) return;
  {
    CWaitCursor wait;
    if (kind == 2) EventSelectInverse(&child->event);
    if (kind == 1) EventSelectClear(&child->event);
    if (kind == 0) EventSelectAll(&child->event);
  }
  form.AfterSelectMenu();
  // FormResize runs after the menu refresh.
  child->FormResize();
}

// The ants item cycles the display mode: 1 and 3 become 2, 2 becomes 3, and any other value stays.
// Starting at 1, presses give 2, 3, 2, 3 and so on.
int SelectDisplayAfterAnts(int mode) {
  if (mode == 1 || mode == 3) return 2;
  if (mode == 2) return 3;
  return mode;
}

// The colour item maps 1 to 3 and both 2 and 3 to 1, leaving other values alone. Starting at 1,
// presses give 3, 1, 3 and so on.
int SelectDisplayAfterColor(int mode) {
  if (mode == 1) return 3;
  if (mode == 2 || mode == 3) return 1;
  return mode;
}

// ---------------------------------------------------------------- Paper colour

bool DoBGColor(TMainForm& form) {
  TMDIChild* child = Doc(form);
  if (!child) return false;
  CMangaEngine* doc = child->core.get();
  const TBpp32 old = doc->bgColor;
  // The paper colour dialog previews in the document while it is open.
  if (const int answer = form.Palettes().BgColorExecute(old.Word()); answer >= 0) {
    if (answer == 0) return false;
    // The dialog has already written its choice into the document for the preview. The old colour
    // is put back just long enough for PushUndoBG to record it, and then the choice is restored.
    const TBpp32 chosen = doc->bgColor;
    doc->bgColor = old;
    child->undo.PushUndoBG(doc, "BG Color");
    doc->bgColor = chosen;
    doc->modified = true;
    child->UpdateViewDirty();
    form.Palettes().NaviFormResize();
    return true;
  }
  // Without the dialog: the system colour picker, which speaks 0x00BBGGRR.
  uint32_t colour = uint32_t(old.r) | uint32_t(old.g) << 8 | uint32_t(old.b) << 16;
  // The custom slots are static, so the user's custom colours persist across calls for the life of
  // the process.
  static uint32_t custom[kCustomColorCount] = {};
  if (!DialogServices().ChooseColor(ToViewWindow(&form), kCcRgbInit | kCcFullOpen | kCcAnyColor, &colour, custom))
    return false;
  // The bytes go to the constructor high to low (bits 16–23, then 8–15, then the low byte), with
  // alpha 255.
  const TBpp32 chosen(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 255);
  // Here the undo is recorded before the change, because the system picker never touched the
  // document.
  child->undo.PushUndoBG(doc, "BG Color");
  doc->bgColor = chosen;
  doc->modified = true;
  child->UpdateViewDirty();
  form.Palettes().NaviFormResize();
  return true;
}

// ---------------------------------------------------------------- Colour

void DoColor(TMainForm& form, int kind) {
  // Kind 0 resets the colours and kind 1 swaps them, each also updating the picker slots. Kinds 2
  // and 3 set transparency off and on, and kind 4 flips it.
  CMangaControl* control = CanvasHost().Control();
  if (!control) return;
  // Not while a stroke is being drawn.
  if (TMDIChild* child = form.AC(); child && child->StrokeOrHandActive()) return;
  switch (kind) {
    case 0:
      control->InitColor();
      form.Palettes().ColorPickerSlots(0);
      break;
    case 1:
      control->SwapColor();
      form.Palettes().ColorPickerSlots(1);
      break;
    case 2: control->transparentColor = false; break;
    case 3: control->transparentColor = true; break;
    case 4: control->transparentColor = !control->transparentColor; break;
    default: break;
  }
  // Every kind, including an unknown one, refreshes the colour window and the menus.
  form.Palettes().ColorUpdateView();
  form.Palettes().ColorOnSpoit();
  form.AfterSelectMenu();
}

// ---------------------------------------------------------------- Window

void ChangeTabState(TMainForm& form) {
  // PalettesShown holds the state before this call: true hides the palettes and false restores
  // them. The flag flips only at the end.
  CWaitCursor wait;
  // The palette windows answer through their links; none is hidden or restored
  // while they are not there.
  if (form.PalettesShown) {
    // The configuration's tab flags are copied into one bool per flag and passed as a raw array.
    const std::array<bool, CMainConfig::kTabFlags> hide = TabFlags(form.MainConfig);
    form.Palettes().HideForTab(hide.data());
  } else {
    form.Palettes().RestoreFromTab();
  }
  // The project window goes and comes back with the palettes while a project is
  // open (where the user lets the Tab key hide it), as it was when they went.
  TFormProject* project = form.FormProject();
  if (!project->View()->IsClosed()) {
    if (form.PalettesShown) {
      // The visibility before hiding is saved for the restore branch. The window itself is hidden
      // only when TabProject is set.
      project->restoreVisible = project->isVisible();
      if (form.MainConfig.TabProject) project->hide();
    } else {
      project->setVisible(project->restoreVisible);
    }
  }
  // The main window is activated again after palette windows have been shown or hidden.
  form.activateWindow();
  form.PalettesShown = !form.PalettesShown;
}

bool ActionWindowTabSettingsExecute(TMainForm& form) {
  // Each check box loads from the configuration member at the same index of kTabFlagMembers. The
  // boxes are written back only when the dialog is accepted, so a cancel leaves the configuration
  // untouched.
  TFormTab& dialog = FormTab();
  for (int i = 0; i < CMainConfig::kTabFlags; ++i)
    dialog.CheckBoxes[i]->setChecked(form.MainConfig.*kTabFlagMembers[i]);
  if (!RunDialog(dialog)) return false;
  for (int i = 0; i < CMainConfig::kTabFlags; ++i)
    form.MainConfig.*kTabFlagMembers[i] = dialog.CheckBoxes[i]->isChecked();
  return true;
}

bool ActionWindowInitExecute(TMainForm& form) {
  // The reset happens only after the user confirms with OK: palette positions, the project window
  // position and the fixed child geometry.
  if (ShowDialog(ToViewWindow(&form), MainStr(29), kDialogQuestion, kDialogOkCancel) != kDialogResultOk) return false;
  // The palettes go back to their places through their own links as they come.
  form.Palettes().InitWindowPositions();
  form.FormProject()->InitWindowPos();
  form.MainConfig.InitFixedChild();
  form.AfterSelectMenu();
  return true;
}

namespace {

// True when the widget is neither minimized nor maximized. Other states, such as full screen,
// count as normal.
bool NormalState(const QWidget* w) { return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)); }

}  // namespace

bool ActionWindowCanvasFixExecute(TMainForm& form) {
  TMDIChild* child = form.AC();
  // A missing, minimized or maximized child returns false and stores nothing.
  if (!child || !NormalState(child)) return false;
  const QRect g = child->geometry();
  CMainConfig& c = form.MainConfig;
  c.ChildLeft = g.left();
  c.ChildTop = g.top();
  c.ChildWidth = g.width();
  c.ChildHeight = g.height();
  return true;
}

// The Window menu's items that show and hide a palette.
const char* const kPaletteToggles[] = {"WindowNaviItem",    "WindowAlignItem",        "WindowLayerItem",
                                       "WindowObjectItem",  "WindowBrushItem",        "WindowBrushControlItem",
                                       "WindowControlItem", "WindowToolItem",         "WindowColorItem",
                                       "WindowPaletteItem", "WindowUndoItem"};

void UpdateWindowMenuCommands(TMainForm& form) {
  for (const char* item : kPaletteToggles) {
    QAction* a = form.Item(QString::fromLatin1(item));
    // A negative answer leaves the item as it is. An answer of 1 checks it, and any other
    // non-negative answer unchecks it.
    const int shown = form.Palettes().PaletteShown(item);
    if (a && shown >= 0) {
      a->setEnabled(true);
      a->setChecked(shown == 1);
    }
  }
  // Tab settings and window reset are enabled only while the palettes are shown.
  if (QAction* a = form.Item(QStringLiteral("WindowTabSettingItem"))) a->setEnabled(form.PalettesShown);
  if (QAction* a = form.Item(QStringLiteral("WindowInitItem"))) a->setEnabled(form.PalettesShown);
  QAction* fix = form.Item(QStringLiteral("WindowCanvasFixItem"));
  if (!fix) return;
  TMDIChild* child = form.AC();
  if (!child) {
    // With no active child, the fix item is enabled only when exactly one subwindow exists.
    fix->setEnabled(form.MDIArea()->subWindowList().size() == 1);
    return;
  }
  const QRect g = child->geometry();
  const CMainConfig& c = form.MainConfig;
  const bool same = g.left() == c.ChildLeft && g.top() == c.ChildTop && g.width() == c.ChildWidth &&
                    g.height() == c.ChildHeight;
  // Fixing is offered only when the child is in normal state and its geometry differs from the
  // stored one. Unchanged geometry disables it.
  fix->setEnabled(NormalState(child) && !same);
}

// ---------------------------------------------------------------- wiring

void ConnectCommands(TMainForm& form) {
  // Must run after the form's items exist, since Hook skips any name that Item does not find.
  TMainForm* f = &form;
  // File
  Hook(form, "FileSaveItem", [f] { ActionFileSaveExecute(*f); });
  Hook(form, "FileCloseItem", [f] { ActionFileCloseExecute(*f); });
  // The export's result is ignored; the menus refresh either way.
  Hook(form, "FileSerialItem", [f] {
    ActionFileSerialExecute(*f);
    f->AfterSelectMenu();
  });
  Hook(form, "FilePrintItem", [f] {
    PrintDocument(*f);
    f->AfterSelectMenu();
  });
  Hook(form, "FilePrintSetItem", [f] {
    PrinterSettings(*f);
    f->AfterSelectMenu();
  });
  // This item only shows the reset text and changes no mode.
  Hook(form, "FileTabletInitItem", [f] { f->StatusPanel(0)->setText(f->NStr(22)); });
  Hook(form, "FileTabletMode0Item", [f] { ActionFileTabletModeExecute(*f, 0); });
  Hook(form, "FileTabletMode1Item", [f] { ActionFileTabletModeExecute(*f, 1); });
  // The item is checkable: its check has flipped when this runs.
  Hook(form, "FileTabletMouseItem", [f] {
    SyncMouseCoordinates(*f);
    f->AfterSelectMenu();
  });

  // Edit
  Hook(form, "EditFillItem", [f] {
    f->LayerFill(0);
    f->AfterSelectMenu();
  });
  Hook(form, "EditFillPatternItem", [f] {
    f->LayerFill(1);
    f->AfterSelectMenu();
  });
  // The clipboard edits of raster layers; selected objects belong to the object palette.
  Hook(form, "EditCutItem", [f] {
    // A vector layer hands the cut to the object palette. A raster layer is cut through the event,
    // and with no active layer only the menus refresh.
    if (TMDIChild* child = Doc(*f)) {
      const CMangaLayer* layer = child->core->ActiveLayer();
      if (layer && layer->type == kLayerVector) {
        f->Palettes().ObjectSetClipboardCut();
      } else if (layer) {
        CWaitCursor wait;
        f->FormUpdate(EventCut(&child->event));
        // The bitmap replaced any object block: the cut marks go with it.
        f->Palettes().ObjectChangeCutState();
      }
    }
    f->AfterSelectMenu();
  });
  Hook(form, "EditCopyItem", [f] {
    if (TMDIChild* child = Doc(*f)) {
      const CMangaLayer* layer = child->core->ActiveLayer();
      if (layer && layer->type == kLayerVector) {
        f->Palettes().ObjectSetClipboardCopy();
      } else if (layer) {
        CWaitCursor wait;
        // The copy does not change the document, so no FormUpdate follows; the object palette's
        // cut state is still updated.
        EventCopy(&child->event);
        f->Palettes().ObjectChangeCutState();
      }
    }
    f->AfterSelectMenu();
  });
  Hook(form, "EditCopyCombinedItem", [f] {
    if (TMDIChild* child = Doc(*f)) {
      CWaitCursor wait;
      // Unlike cut and copy, the combined copy ignores the active layer's type.
      EventCopyCombined(&child->event);
      f->Palettes().ObjectChangeCutState();
    }
    f->AfterSelectMenu();
  });
  Hook(form, "EditPasteItem", [f] {
    if (TMDIChild* child = Doc(*f)) {
      const CMangaLayer* layer = child->core->ActiveLayer();
      // Objects go into a vector layer unless a bitmap waits on the clipboard.
      if (layer && layer->type == kLayerVector && !ClipboardIsImage()) {
        f->Palettes().ObjectPasteClipboard();
      } else {
        // This branch also runs when there is no active layer.
        CWaitCursor wait;
        // The watch spans the paste, so a shortage during it can be checked afterwards.
        const CMemoryWatch watch;
        const TFormUpdateFlag flags = EventPaste(&child->event, ToViewWindow(f));
        f->FormUpdate(flags);
        // A picture that memory could not hold pasted nothing; that is said.
        if (!flags && watch.Short() && !watch.Shown())
          ShowDialog(ToViewWindow(f), watch.Text(), kDialogWarning, kDialogOk);
      }
    }
    f->AfterSelectMenu();
  });
  Hook(form, "EditClearItem", [f] {
    if (TMDIChild* child = Doc(*f)) {
      const CMangaLayer* layer = child->core->ActiveLayer();
      // Deleting selected objects belongs to the object palette.
      if (layer && layer->type == kLayerVector) {
        f->Palettes().ObjectDeleteItemClick();
      } else if (layer) {
        CWaitCursor wait;
        f->FormUpdate(EventClearSelect(&child->event));
      }
    }
    f->AfterSelectMenu();
  });
  Hook(form, "EditDraftDeleteItem", [f] {
    if (TMDIChild* child = Doc(*f)) {
      // The menus refresh only when a document is active, unlike the other Edit items.
      f->FormUpdate(EventDraftDelete(&child->event));
      f->AfterSelectMenu();
    }
  });

  // Select
  Hook(form, "SelectAllItem", [f] { DoSelect(*f, 0); });
  Hook(form, "SelectClearItem", [f] { DoSelect(*f, 1); });
  Hook(form, "SelectInverseItem", [f] { DoSelect(*f, 2); });
  Hook(form, "SelectTransformItem", [f] {
    TMDIChild* child = Doc(*f);
    if (!child) return;
    // The one item toggles: it ends a running transform or starts a new one.
    if (child->transforming)
      f->EndTransforming();
    else
      f->BeginTransforming();
    f->AfterSelectMenu();
  });
  Hook(form, "SelectAntsItem", [f] {
    f->MangaSystem.selectDisplay = SelectDisplayAfterAnts(f->MangaSystem.selectDisplay);
    f->AfterSelectMenu();
  });
  Hook(form, "SelectColorItem", [f] {
    f->MangaSystem.selectDisplay = SelectDisplayAfterColor(f->MangaSystem.selectDisplay);
    f->AfterSelectMenu();
  });

  // View
  Hook(form, "ViewZoomInItem", [f] {
    if (TMDIChild* child = Doc(*f)) child->ZoomIn(true);
    f->AfterSelectMenu();
  });
  Hook(form, "ViewZoomOutItem", [f] {
    if (TMDIChild* child = Doc(*f)) child->ZoomOut(true);
    f->AfterSelectMenu();
  });
  Hook(form, "ViewFitWindowItem", [f] {
    if (TMDIChild* child = Doc(*f)) child->FitWindow();
    f->AfterSelectMenu();
  });
  // The fixed magnifications of the Zoom submenu; 100% stands at its head as well.
  const std::pair<const char*, double> zooms[] = {
      {"ViewZoom100Item", 1.0},   {"ViewZoom12Item", 0.125}, {"ViewZoom25Item", 0.25},  {"ViewZoom33Item", 1 / 3.0},
      {"ViewZoom50Item", 0.5},    {"ViewZoom66Item", 2 / 3.0}, {"ViewZoom100bItem", 1.0}, {"ViewZoom150Item", 1.5},
      {"ViewZoom200Item", 2.0},   {"ViewZoom300Item", 3.0}};
  // Each lambda copies zoom by name, because C++17 lambdas cannot capture structured bindings
  // directly.
  for (const auto& [item, zoom] : zooms) {
    Hook(form, item, [f, zoom = zoom] {
      if (TMDIChild* child = Doc(*f)) child->Zoom(zoom);
      f->AfterSelectMenu();
    });
  }
  Hook(form, "ViewMirrorItem", [f] { SetView(*f, 0); });
  Hook(form, "ViewAllEndItem", [f] { SetView(*f, 2); });
  Hook(form, "ViewLeftItem", [f] { SetView(*f, 3); });
  Hook(form, "ViewRightItem", [f] { SetView(*f, 4); });
  // These toggles bind to members of the form's MangaSystem, which live as long as the form does.
  Toggle(form, "ViewOpenFitItem", form.MangaSystem.fitZoom);
  Toggle(form, "ViewRulerItem", form.MangaSystem.rulerShow);
  Toggle(form, "ViewGridItem", form.MangaSystem.grid.gridShow);
  Toggle(form, "ViewPixelGridItem", form.MangaSystem.gridZoomEnabled);
  Toggle(form, "ViewBrushSizeItem", form.MangaSystem.brushSizeShow);
  Toggle(form, "ViewLayerPreviewItem", form.MangaSystem.layerPreview);
  Toggle(form, "ViewMultiThreadItem", form.MangaSystem.multiThread);
  Hook(form, "ViewCheckerItem", [f] {
    if (TMDIChild* child = Doc(*f)) {
      // The checker flag is recorded by the same background undo as the paper colour before it
      // flips.
      child->undo.PushUndoBG(child->core.get(), "BG Color");
      child->core->checkerBG = !child->core->checkerBG;
      child->core->modified = true;
      child->UpdateViewDirty();
      f->Palettes().NaviFormResize();
    }
    f->AfterSelectMenu();
  });
  Hook(form, "ViewBGColorItem", [f] {
    DoBGColor(*f);
    f->AfterSelectMenu();
  });
  Hook(form, "ViewOnionItem", [f] {
    TMDIChild* child = Doc(*f);
    if (!child) return;
    CWaitCursor wait;
    CMangaEngine* doc = child->core.get();
    doc->animation->enabled = !doc->animation->enabled;
    // After onion skinning flips, the current layer is set active again (or -1 on an empty
    // document), and the scroll cache is cleared before the canvas and navigator redraw.
    doc->SetActive(doc->layers.Count() > 0 ? doc->layers.current : -1);
    child->ClearScrollCache();
    f->FormUpdate(fuCanvasView | fuNaviResize);
  });

  // Snap
  Hook(form, "SnapOffItem", [f] { SetBrushSnap(*f, 0); });
  Hook(form, "SnapBrushParaItem", [f] {
    CMangaAlign* align = CanvasHost().Align();
    // Chosen again while its direction is being picked: the picking stops and the
    // previous direction stays.
    if (align && f->AC() && align->rulerEntry && align->Brush() == kAlignBrushPara) {
      align->rulerEntry = false;
      f->Palettes().AlignUpdateControl();
      f->AfterSelectMenu();
      return;
    }
    // With a canvas the direction is picked from where the pointer last was on it.
    if (TMDIChild* child = Doc(*f); child && child->event.mouse) {
      // The pointer's last image coordinates are truncated to int.
      child->StartRulerDirection(static_cast<int>(child->event.mouse->imageX),
                                 static_cast<int>(child->event.mouse->imageY));
      f->Palettes().AlignUpdateControl();
      f->AfterSelectMenu();
      return;
    }
    // Without a document or a recorded pointer, the parallel brush is set directly.
    SetBrushSnap(*f, kAlignBrushPara);
  });
  const std::pair<const char*, int> brushes[] = {{"SnapBrushXyItem", 2}, {"SnapBrushVanishItem", 3},
                                                 {"SnapBrushRadialItem", 4}, {"SnapBrushCircleItem", 5},
                                                 {"SnapBrushCurveItem", 6}, {"SnapBrush3DItem", 7}};
  // Kind 6 keeps any pending ruler-direction entry, because SetBrushSnap clears it for every other
  // kind.
  for (const auto& [item, kind] : brushes) Hook(form, item, [f, kind = kind] { SetBrushSnap(*f, kind); });
  const std::pair<const char*, int> shapes[] = {{"SnapShapeGridItem", 1}, {"SnapShapeCmItem", 2}, {"SnapShapeMmItem", 3}};
  for (const auto& [item, kind] : shapes) {
    Hook(form, item, [f, kind = kind] {
      // Shapes bypass SetBrushSnap, so the brush kind and the ruler entry are left alone. The
      // refresh runs even without an align object.
      if (CMangaAlign* align = CanvasHost().Align()) align->SetShape(kind);
      f->Palettes().AlignUpdateControl();
      f->AfterSelectMenu();
    });
  }
  Hook(form, "SnapAddItem", [f] { SaveSnap(*f); });
  for (bool taper : {false, true}) {
    // Both items share one body; taper is true only for the Iri item and goes to EventFillBrush
    // with the align's curve points.
    Hook(form, taper ? "SnapDrawIriItem" : "SnapDrawItem", [f, taper] {
      TMDIChild* child = Doc(*f);
      CMangaAlign* align = CanvasHost().Align();
      if (child && align) {
        CWaitCursor wait;
        DocumentEventOps().EventFillBrush(child->event, align->curvePoints, taper, true);
        f->FormUpdate(fuLayerResize | fuCanvasView | fuNaviResize);
      }
      f->AfterSelectMenu();
    });
  }
  for (int i = 0; i < 10; ++i) {
    QAction* a = form.Item(QStringLiteral("Snap%1Item").arg(i));
    if (!a) continue;
    // Preset items Snap0Item to Snap9Item are connected directly rather than through Hook. They
    // are therefore neither enabled here nor run under the memory watch.
    QObject::connect(a, &QAction::triggered, &form, [f, i] {
      LoadSnap(*f, i);
      f->AfterSelectMenu();
    });
  }

  // Colour: the colour window follows through its refresh.
  const std::pair<const char*, int> colours[] = {{"ColorForeBgItem", 2}, {"ColorTransItem", 3}, {"ColorToggleItem", 4}};
  for (const auto& [item, kind] : colours) Hook(form, item, [f, kind = kind] { DoColor(*f, kind); });

  // The colour picker's layout; the colours start again from black on white.
  for (const auto& [item, type] : {std::pair<const char*, int>{"ColorBarItem", 0}, {"ColorWheelItem", 1}}) {
    Hook(form, item, [f, type = type] {
      f->Palettes().ColorSetPickerType(type);
      DoColor(*f, 0);
    });
  }
  Hook(form, "ColorLockPaletteItem", [f] { f->Palettes().PaletteToggleLock(); });

  // Initialise and swap are offered in every state; their keys reach the same items.
  Hook(form, "ColorInitItem", [f] { DoColor(*f, 0); });
  Hook(form, "ColorSwapItem", [f] { DoColor(*f, 1); });

  // Tool
  for (int i = 0; i < kToolCount; ++i) {
    Hook(form, ToolItemName(i), [f, i] {
      // Through the tool bar when there is one, so that it remembers the choice.
      if (!f->Palettes().ToolbarSetActiveTool(i)) SetToolIndex(MangaTool(), i);
      // With an active child, its reaction to the new tool feeds FormUpdate. Without one, only the
      // palettes and menus refresh.
      if (TMDIChild* child = f->AC()) f->FormUpdate(child->ToolChanged());
      f->Palettes().ToolbarUpdateView();
      f->Palettes().ControlUpdateView();
      f->AfterSelectMenu();
    });
  }

  // Window
  for (const char* item : kPaletteToggles) {
    // The item pointer comes from kPaletteToggles, whose string literals stay valid for the
    // program's lifetime.
    Hook(form, item, [f, item] {
      f->Palettes().TogglePalette(item);
      f->AfterSelectMenu();
    });
  }
  Hook(form, "WindowTabItem", [f] {
    ChangeTabState(*f);
    f->AfterSelectMenu();
  });
  if (QAction* tab = form.Item(QStringLiteral("WindowTabItem"))) new CTabKeyRoute(&form, tab);

  Hook(form, "WindowTabSettingItem", [f] { ActionWindowTabSettingsExecute(*f); });
  Hook(form, "WindowInitItem", [f] { ActionWindowInitExecute(*f); });
  Hook(form, "WindowCanvasFixItem", [f] { ActionWindowCanvasFixExecute(*f); });
  // The Window menu's checks and enables are recomputed each time it opens, and once right away
  // for the initial state.
  if (QAction* window = form.Item(QStringLiteral("WindowItem")); window && window->menu())
    QObject::connect(window->menu(), &QMenu::aboutToShow, &form, [f] { UpdateWindowMenuCommands(*f); });
  UpdateWindowMenuCommands(form);

  // Help
  Hook(form, "HelpVersionItem", [f] {
    RunDialog(AboutBox());
    f->AfterSelectMenu();
  });
  Hook(form, "HelpFolderItem", [f] {
    CWaitCursor wait;
    // The settings folder opens with the desktop's default handler, and openUrl's result is
    // ignored.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdU16String(f->SettingsFolder)));
  });
}

}  // namespace sarn
