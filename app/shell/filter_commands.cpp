/*
 * Binds the Filter menu to the filter entry table: each last-filter number 1 to kCount names a
 * menu item through kFilterItems at index number - 1, and the entry registered under that number
 * is what the item runs. ConnectFilterMenus must run first: it points the shared filter host at
 * the main window, registers the shell's own entries, then connects each item that exists and has
 * an entry. RunFilterCommand and FilterRetry look the entry up again on every call.
 */
#include "app/shell/filter_commands.h"

#include <QAction>
#include <QPointer>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_entries.h"
#include "app/filters/filter_host.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_document.h"

namespace sarn {
namespace {

const char* const kFilterItems[CFilterEntries::kCount] = {
    "FilterColorLevelItem",  "FilterColorTonecurveItem", "FilterColorChannelItem", "FilterColorARGBItem",
    "FilterColorHSVItem",    "FilterColorBalanceItem",   "FilterColorMonoYItem",   "FilterColorMonoRGBItem",
    "FilterColorPosterItem", "FilterBlurGaussItem",      "FilterBlurMotionItem",   "FilterBlurRadialItem",
    "FilterPixelMosaicItem", "FilterPixelNoiseItem",     "FilterDrawConcentItem",  "FilterDrawRyusenItem",
    "FilterDrawUniItem",     "FilterDrawCloudItem",      "FilterDrawSandItem",
};

// Numbers follow kFilterItems: 7 and 8 are the two mono items, and 18 and 19 are the cloud and
// sand items.
void RegisterShellFilters(CFilterEntries& e) {
  e.Set(7, [] { FilterMono(0); });
  e.Set(8, [] { FilterMono(1); });
  e.Set(18, [] { FilterCloudExecute(0); });
  e.Set(19, [] { FilterCloudExecute(1); });
}

}  // namespace

const char* FilterItemName(int number) {
  if (number < 1 || number > CFilterEntries::kCount) return nullptr;
  return kFilterItems[number - 1];
}

bool FilterCommandBuilt(const char* itemName) {
  for (int n = 1; n <= CFilterEntries::kCount; ++n) {
    if (qstrcmp(kFilterItems[n - 1], itemName) == 0) return FilterEntries().Get(n) != nullptr;
  }
  // Names outside the filter list are not filter commands, so they count as built.
  return true;
}

void RunFilterCommand(TMainForm* form, int number) {
  const TFilterEntry* entry = FilterEntries().Get(number);
  if (!form || !entry) return;
  // The number is stored before the run, so Last Filter repeats it even when this run had no
  // active canvas.
  form->lastFilter = number;
  RunWatched(form->AC(), *entry);
  form->AfterSelectMenu();
}

void FilterRetry(TMainForm* form) {
  if (!form || !form->AC()) return;
  const TFilterEntry* entry = FilterEntries().Get(form->lastFilter);
  if (!entry) return;
  RunWatched(form->AC(), *entry);
  form->AfterSelectMenu();
}

void ConnectFilterMenus(TMainForm* form) {
  // The dialogs are made as the entries register, as children of the main window.
  TFilterHost& host = FilterHost();
  // Tests make and drop several main windows: the host forgets a dropped one.
  QPointer<TMainForm> main(form);
  host.activeCanvas = [main]() -> TMDIChild* { return main ? main->AC() : nullptr; };
  host.formUpdate = [main](int flags) {
    if (main) main->FormUpdate(flags);
  };
  host.parent = form;
  RegisterShellFilters(FilterEntries());
  for (int n = 1; n <= CFilterEntries::kCount; ++n) {
    QAction* a = form->Item(QString::fromLatin1(kFilterItems[n - 1]));
    if (!a || !FilterEntries().Get(n)) continue;
    QObject::connect(a, &QAction::triggered, form, [form, n] { RunFilterCommand(form, n); });
  }
  if (QAction* retry = form->Item(QStringLiteral("FilterRetryItem")))
    QObject::connect(retry, &QAction::triggered, form, [form] { FilterRetry(form); });
}

}  // namespace sarn
