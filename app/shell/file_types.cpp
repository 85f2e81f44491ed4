/*
 * Decides which extensions the recent-files menu may open and which a document may be saved under,
 * and builds the filter texts of the open and import dialogs, which QtNameFilters then turns into
 * Qt's own name-filter form. Extension tests compare exactly against fixed lists, so callers pass
 * the result of LowerExt.
 */
#include "app/shell/file_types.h"

#include <QString>

#include <algorithm>
#include <array>

#include "app/l10n/main_str.h"
#include "engine/util/path_util.h"

namespace sarn {

namespace {

constexpr std::array<const char16_t*, 9> kLoadable = {u".jpg", u".jpeg", u".png", u".tif", u".tiff",
                                                      u".bmp", u".rvl",  u".vyp", u".yrv"};
constexpr std::array<const char16_t*, 9> kSavable = {u".jpg", u".jpeg", u".png", u".tif", u".tiff",
                                                     u".bmp", u".vyp",  u".yrv", u".psd"};

bool InList(const std::u16string& ext, const auto& list) {
  return std::any_of(list.begin(), list.end(), [&](const char16_t* e) { return ext == e; });
}

// The image pairs shared by both filters: PNG, BMP, JPEG, TIFF.
constexpr const char16_t* kImagePairs =
    u"|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff";

}  // namespace

bool IsLoadableExt(const std::u16string& ext) {
  // Beyond the shared list, .vyps and .psd also count as loadable; .psd is savable through
  // kSavable, while .rvl is only loadable.
  return InList(ext, kLoadable) || ext == u".vyps" || ext == u".psd";
}

bool IsSavableExt(const std::u16string& ext) { return InList(ext, kSavable); }

std::u16string OpenImageFilter() {
  const std::u16string p = u"tavrik+";
  std::u16string f = MainStr(41);
  f += u"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.vyp;*.yrv;*.yrvbin;*.rvl;*.psd";
  f += u"|" + p + u" (*.vyp)|*.vyp";
  f += u"|" + p + u" (*.yrv+.yrvbin)|*.yrv;*.yrvbin";
  f += u"|" + p + MainStr(40) + u" (*.vyps)|*.vyps";
  f += u"|PSD (*.psd)|*.psd";
  f += kImagePairs;
  return f;
}

std::u16string ImportImageFilter() {
  return MainStr(41) + u"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff" + kImagePairs;
}

QStringList QtNameFilters(const std::u16string& filter) {
  const QStringList parts = QString::fromStdU16String(filter).split(QLatin1Char('|'));
  QStringList out;
  // Walks text and pattern pairs: for "A|*.png;*.jpg|B" the parts are A, *.png;*.jpg and B, giving
  // "A (*.png *.jpg)"; at i = 2 no pattern part follows, so B is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& s : patterns) s = s.trimmed();
    // Qt takes the patterns from the last bracket of a filter, so they always go
    // last, even after a display text with a bracket of its own.
    out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

std::u16string LowerExt(const std::u16string& path) {
  std::u16string ext = GetFileExt(path);
  // Only ASCII A to Z are lowered, so ".PNG" becomes ".png" while any other letter stays as it is.
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return ext;
}

}  // namespace sarn
