#include "tests/app/windows/run_as_main.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>

#include "app/brushes/form_brush_design.h"
#include "app/brushes/form_brush_size_list.h"
#include "app/brushes/form_texture_name.h"
#include "app/brushes/form_texture_property.h"
#include "app/devtools/form_debug_log.h"
#include "app/devtools/form_dev_bench.h"
#include "app/devtools/form_dev_test.h"
#include "app/filters/form_filter_argb.h"
#include "app/filters/form_filter_balance.h"
#include "app/filters/form_filter_channel.h"
#include "app/filters/form_filter_concent.h"
#include "app/filters/form_filter_gauss.h"
#include "app/filters/form_filter_hsv.h"
#include "app/filters/form_filter_level.h"
#include "app/filters/form_filter_mosaic.h"
#include "app/filters/form_filter_motion.h"
#include "app/filters/form_filter_noise.h"
#include "app/filters/form_filter_poster.h"
#include "app/filters/form_filter_radial.h"
#include "app/filters/form_filter_ryusen.h"
#include "app/filters/form_filter_tonecurve.h"
#include "app/filters/form_filter_uni.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/interface_language.h"
#include "app/objects/form_object_3d.h"
#include "app/objects/form_object_3d_prop.h"
#include "app/project/form_nombre_adjust.h"
#include "app/shell/main_form_document.h"
#include "app/tools/form_palette_prop.h"
#include "app/tools/form_toolbar.h"
#include "app/tools/tool_bar_model.h"
#include "engine/input/event_ops.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/util/manga_string.h"
#include "platform/interface_font.h"

namespace sarn::test {

namespace {

// The font a run finds at its start: the platform's, in the face fontconfig gives
// the locale's language. Fontconfig keeps the language of the first run of the
// process for every later match, so the English face is asked for by name; Japanese
// and Chinese runs put their interface font in themselves.
QFont StartFont() {
  static const QString english = QString::fromStdString(InterfaceFontFamily("", "en"));
  QFont font = PlatformFont();
  if (!english.isEmpty()) font.setFamilies({english});
  return font;
}

template <class TForm>
TMaker MadeOnMain() {
  return [](CRunAsMain& run) { return new TForm(run.form.get()); };
}

// The tool options show one panel a tool: each tool in turn, the first last.
TWindowStates EveryTool() {
  return {kToolIcons, [](CRunAsMain& run, int state) {
            run.palettes->Toolbar()->SetActiveTool((state + 1) % kToolIcons, false);
          }};
}

}  // namespace

const QFont& PlatformFont() {
  static const QFont font = QApplication::font();
  return font;
}

CRunAsMain::CRunAsMain(const char* lang, TSettings settings) {
  if (settings == kFreshSettings) QDir(ConfigHome() + QStringLiteral("/tavrik++")).removeRecursively();
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", lang, 1);
  // A process starts at Japanese, with the platform's font: a run of another
  // language before this one must not leave its interface font behind.
  SetSLocale(kLocaleJapanese);
  QApplication::setFont(StartFont());
  services_.Install();
  surfaces_.Install();
  clipboard_.Install();
  displays_.Install();
  SetDialogServices(&dialogs);
  SetEventOps(&DocumentEventOps());

  form = std::make_unique<TMainForm>();
  ApplyInterfaceLanguage();
  canvasHost_ = std::make_unique<CShellCanvasHost>(form.get());
  canvasHost_->Install();
  progress_ = std::make_unique<TFormProgress>(form.get());
  SetProgressForm(progress_.get());
  CreateDocumentDialogs(form.get());
  progressLink_.Install();
  form->show();
  paletteHost_ = std::make_unique<CShellPaletteHost>(form.get());
  palettes = std::make_unique<CPalettes>(paletteHost_.get(), form.get());
  form->SetPalettes(palettes.get());
  form->FinishStartUp();
  QApplication::processEvents();
  // The offscreen platform may hand out no activation of its own.
  if (form->FirstActivation) form->FormActivate();
}

CRunAsMain::~CRunAsMain() {
  made.clear();
  form->close();
  form->SetPalettes(nullptr);
  palettes.reset();
  paletteHost_.reset();
  SetProgressForm(nullptr);
  progress_.reset();
  form.reset();
  canvasHost_.reset();
  SetEventOps(nullptr);
  SetDialogServices(nullptr);
  SetSLocale(kLocaleJapanese);
  QApplication::setFont(PlatformFont());
}

const std::vector<TWindowRow>& Windows() {
  static const std::vector<TWindowRow> rows = {
      // The palettes.
      {"FormToolbar", nullptr},
      {"FormControl", nullptr, EveryTool()},
      {"FormUndo", nullptr},
      {"FormNavi", nullptr},
      {"FormAlign", nullptr},
      {"FormColor", nullptr},
      {"FormPalette", nullptr},
      {"FormLayer", nullptr},
      {"FormObject", nullptr},
      {"FormBrush", nullptr},
      {"FormBrushControl", nullptr},
      // The palettes' dialogs made with them.
      {"FormBgColor", nullptr},
      {"FormCustomLayer", nullptr},
      {"FormLayerProperty", nullptr},
      {"FormLayerHalftone", nullptr},
      {"FormObjectAdd", nullptr},
      {"FormObjectAddPolygon", nullptr},
      {"FormObjectComic", nullptr},
      {"FormObjectImg", nullptr},
      {"FormObjectProperty", nullptr},
      {"FormObjectText", nullptr},
      // The document dialogs.
      {"FormNew", nullptr},
      {"FormProgress", nullptr},
      {"FormCanvasSize", nullptr},
      {"FormCanvasReso", nullptr},
      {"FormRot", nullptr},
      {"FormZoom", nullptr},
      {"FormGridSet", nullptr},
      {"FormSelectExtend", nullptr},
      {"FormSelectBorder", nullptr},
      {"FormSelectMode", nullptr},
      {"FormDither", nullptr},
      {"FormExport", nullptr},
      {"FormHomo", nullptr},
      {"FormKomaDiv", nullptr},
      {"FormRasterizeOption", nullptr},
      {"FormPSDOption", nullptr},
      {"FormName", nullptr},
      {"FormTab", nullptr},
      {"FormMove", nullptr},
      {"FormMoveItem", nullptr},
      // The key-binding editor and its key-capture dialog.
      {"FormShortcut", nullptr},
      {"FormShortcutInput", nullptr},
      // The project window and its dialogs.
      {"FormProject", nullptr},
      {"FormNewProject", nullptr},
      {"FormPageAdd", nullptr},
      {"FormProjectDelete", nullptr},
      {"FormProjectInsert", nullptr},
      {"FormProjectWeb", nullptr},
      {"FormProjectExport", nullptr},
      {"FormPrintOut", nullptr},
      // The preferences dialog.
      {"FormEnv", nullptr},
      // Made on first use.
      {"FormPaletteProp", [](CRunAsMain& run) { return new TFormPaletteProp(run.palettes->Palette()); }},
      {"FormBrushDesign", [](CRunAsMain& run) { return new TFormBrushDesign(run.palettes->Brush()); }},
      {"FormBrushSizeList", [](CRunAsMain& run) { return new TFormBrushSizeList(run.palettes->Brush()); }},
      {"FormTextureName", [](CRunAsMain& run) { return new TFormTextureName(run.palettes->Brush()); }},
      {"FormTextureProperty",
       [](CRunAsMain& run) {
         return new TFormTextureProperty(run.palettes->Brush(), &run.palettes->Brush()->currentTexture);
       }},
      {"FormObject3D", MadeOnMain<TFormObject3D>()},
      {"FormObject3DProperty", MadeOnMain<TFormObject3DProperty>()},
      {"FormNombreAdjust", MadeOnMain<TFormNombreAdjust>()},
      // The developer windows: their captions stay as designed, in English.
      {"FormDevBench", MadeOnMain<TFormDevBench>()},
      {"FormDebugLog", MadeOnMain<TFormDebugLog>()},
      {"FormDevTest", MadeOnMain<TFormDevTest>()},
      {"FormFilterARGB", MadeOnMain<TFormFilterARGB>()},
      {"FormFilterBalance", MadeOnMain<TFormFilterBalance>()},
      {"FormFilterChannel", MadeOnMain<TFormFilterChannel>()},
      {"FormFilterConcent", MadeOnMain<TFormFilterConcent>()},
      {"FormFilterGauss", MadeOnMain<TFormFilterGauss>()},
      {"FormFilterHSV", MadeOnMain<TFormFilterHSV>()},
      {"FormFilterLevel", MadeOnMain<TFormFilterLevel>()},
      {"FormFilterMosaic", MadeOnMain<TFormFilterMosaic>()},
      {"FormFilterMotion", MadeOnMain<TFormFilterMotion>()},
      {"FormFilterNoise", MadeOnMain<TFormFilterNoise>()},
      {"FormFilterPoster", MadeOnMain<TFormFilterPoster>()},
      {"FormFilterRadial", MadeOnMain<TFormFilterRadial>()},
      {"FormFilterRyusen", MadeOnMain<TFormFilterRyusen>()},
      {"FormFilterTonecurve", MadeOnMain<TFormFilterTonecurve>()},
      {"FormFilterUni", MadeOnMain<TFormFilterUni>()},
  };
  return rows;
}

QWidget* WindowOf(CRunAsMain& run, const TWindowRow& row) {
  if (!row.make) return TranslatedWindow(row.instance);
  run.made.emplace_back(row.make(run));
  QWidget* window = run.made.back().get();
  // A dialog is made as it is opened: its own window, whatever its parent.
  window->setWindowFlag(Qt::Window, true);
  return window;
}

}  // namespace sarn::test
