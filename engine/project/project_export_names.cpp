/*
 * Builds the export file names and paths and collects failed pages for the final message. It also
 * checks, before an export starts, whether any page's target file already exists in the chosen
 * folder.
 */
#include <string>

#include "engine/project/manga_project_view.h"
#include "engine/project/project_export.h"
#include "engine/project/project_export_page.h"
#include "engine/util/file_probe.h"
#include "engine/util/path_util.h"

namespace sarn {
namespace {

std::string PaddedPageNumber(int n) {
  std::string s;
  // Each test adds one zero: 7 gives "0007", 42 gives "0042", 1234 gives "1234". A negative number
  // passes all three tests, so -5 gives "000-5".
  if (n <= 9) s += '0';
  if (n < 100) s += '0';
  if (n < 1000) s += '0';
  return s + std::to_string(n);
}

}  // namespace

std::string ExportPSDName(int number) { return PaddedPageNumber(number) + ".psd"; }
std::string ExportPNGName(int number) { return PaddedPageNumber(number) + ".png"; }
std::string ExportJpegName(int number) { return PaddedPageNumber(number) + ".jpg"; }

std::u16string ExportTargetPath(const std::u16string& folder, const std::string& name) {
  // The names are plain ASCII.
  const std::u16string wide(name.begin(), name.end());
  // With an empty folder the bare name is returned.
  return folder.empty() ? wide : AddFolderDelimiter(folder) + wide;
}

std::u16string TProjectExportResult::FailedPages() const {
  std::string text;
  for (const TProjectExportFailure& f : failures) {
    if (!text.empty()) text += ", ";
    // Numbers are listed in the order the failures were added, and a number that failed twice
    // appears twice.
    text += std::to_string(f.number);
  }
  return std::u16string(text.begin(), text.end());
}

void AddExportFailure(TProjectExportResult* result, int number, TProjectExportFailureKind kind,
                      const std::u16string& file) {
  if (result) result->failures.push_back({number, kind, file});
}

bool ProjectExportWouldOverwrite(const CMangaProjectView& project, const std::u16string& folder,
                                 TProjectExportKind kind) {
  const int count = static_cast<int>(project.pages.size());
  // Every page of the project is checked, not only the chosen range or the pages that take part.
  for (int i = 0; i < count; ++i) {
    const int number = ExportPageNumber(project, i);
    if (kind == TProjectExportKind::kPSD) {
      if (IsFileExists(ExportTargetPath(folder, ExportPSDName(number)))) return true;
    } else {
      // Either format may be chosen afterwards: both names count.
      if (IsFileExists(ExportTargetPath(folder, ExportPNGName(number))) ||
          IsFileExists(ExportTargetPath(folder, ExportJpegName(number))))
        return true;
    }
  }
  return false;
}

bool ConfirmProjectExportOverwrite(const CMangaProjectView& project, const std::u16string& folder,
                                   TProjectExportKind kind, const std::function<bool()>& ask) {
  if (!ProjectExportWouldOverwrite(project, folder, kind)) return true;
  // Without an ask callback the answer is false, so nothing is overwritten.
  return ask && ask();
}

}  // namespace sarn
