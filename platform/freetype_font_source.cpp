#include "platform/freetype_font_source.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/font_enum.h"
#include "platform/utf16_text.h"

namespace sarn {
namespace {

// One face of one file at one cell height, with what it takes to draw with it.
struct TSizedFace {
  FT_Face face = nullptr;
  hb_font_t* hb = nullptr;  // made on the first vertical character
  int cell = 0;
  int ascent = 0;
  double ppem = 0.0;
  ~TSizedFace() {
    if (hb) hb_font_destroy(hb);
    if (face) FT_Done_Face(face);
  }
};

struct TResolved {
  std::string file;
  int index = 0;
  std::string family;
  bool synthBold = false;
  bool synthItalic = false;
};

// Full-width characters: those a vertical face stands upright. The East Asian wide and
// full-width ranges.
bool IsFullWidth(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

struct TPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct TFontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct TObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

// What to ask fontconfig for: a scalable face of the family (sans-serif when none is
// named) in the style, one that writes Japanese, with the configuration's defaults.
TPattern StylePattern(const std::string& family, bool bold, bool italic) {
  TPattern p(FcPatternCreate());
  if (!p) return p;
  FcPatternAddString(p.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
  FcPatternAddString(p.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(p.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, p.get(), FcMatchPattern);
  FcDefaultSubstitute(p.get());
  return p;
}

bool ReadMatch(FcPattern* font, bool bold, bool italic, TResolved* out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  out->file = reinterpret_cast<const char*>(file);
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
    out->family = reinterpret_cast<const char*>(family);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) out->index = index;
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  out->synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  out->synthItalic = italic && slant == FC_SLANT_ROMAN;
  return true;
}

// A face named by its full name ("DejaVu Sans Bold", as the font list shows faces)
// is that very face; otherwise the name is a family, and fontconfig picks the style.
bool ResolveFace(const std::string& name, bool bold, bool italic, TResolved* out) {
  if (!FcInit()) return false;
  if (!name.empty()) {
    std::unique_ptr<FcPattern, TPatternDeleter> p(FcPatternCreate());
    std::unique_ptr<FcObjectSet, TObjectSetDeleter> os(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_FAMILY, nullptr));
    if (p && os) {
      FcPatternAddString(p.get(), FC_FULLNAME, reinterpret_cast<const FcChar8*>(name.c_str()));
      std::unique_ptr<FcFontSet, TFontSetDeleter> set(FcFontList(nullptr, p.get(), os.get()));
      if (set && set->nfont > 0) {
        // A full name that is also a family name goes the family road, so that bold
        // and italic pick the family's own styles.
        FcChar8* family = nullptr;
        const bool isFamily = FcPatternGetString(set->fonts[0], FC_FAMILY, 0, &family) == FcResultMatch &&
                              name == reinterpret_cast<const char*>(family);
        if (!isFamily) return ReadMatch(set->fonts[0], bold, italic, out);
      }
    }
  }
  // Unknown names and the default face fall back to a face that writes Japanese.
  const TPattern p = StylePattern(name, bold, italic);
  if (!p) return false;
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, TPatternDeleter> match(FcFontMatch(nullptr, p.get(), &result));
  if (!match) return false;
  return ReadMatch(match.get(), bold, italic, out);
}

// A face that can lend characters, and the characters it has.
struct TLender {
  std::string file;
  int index = 0;
  FcCharSet* chars = nullptr;  // a reference of our own
};

// The faces that lend one face the characters it lacks, in fontconfig's order of
// preference for it, and which of them lent each character asked for so far: the
// lists are drawn again on every pointer move, and a character is looked up once.
class CLenders {
 public:
  CLenders() = default;
  CLenders(const CLenders&) = delete;
  CLenders& operator=(const CLenders&) = delete;
  ~CLenders() {
    for (TLender& f : faces_)
      if (f.chars) FcCharSetDestroy(f.chars);
  }

  // fontconfig's ranking of every installed face against the face's family, style and
  // Japanese, with `first` (the default face) moved to the front, so that what the
  // default face has keeps its look; the face itself is left out.
  void Sort(const TResolved& self, const TResolved* first, bool bold, bool italic) {
    const TPattern p = StylePattern(self.family, bold, italic);
    if (!p) return;
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, TFontSetDeleter> set(FcFontSort(nullptr, p.get(), FcFalse, nullptr, &result));
    if (!set) return;
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* chars = nullptr;
      FcBool scalable = FcTrue;
      FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
      if (!scalable || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file ||
          FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars)
        continue;
      int index = 0;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      TLender lender{reinterpret_cast<const char*>(file), index, nullptr};
      if (lender.file == self.file && lender.index == self.index) continue;
      lender.chars = FcCharSetCopy(chars);
      faces_.push_back(lender);
    }
    if (first) {
      auto it = std::find_if(faces_.begin(), faces_.end(),
                             [&](const TLender& f) { return f.file == first->file && f.index == first->index; });
      if (it != faces_.end()) std::rotate(faces_.begin(), it, it + 1);
    }
  }

  // The face that lends the character, -1 when none has it.
  int For(char32_t ch) {
    auto it = picked_.find(ch);
    if (it != picked_.end()) return it->second;
    int found = -1;
    for (size_t i = 0; i < faces_.size(); ++i) {
      if (FcCharSetHasChar(faces_[i].chars, ch)) {
        found = static_cast<int>(i);
        break;
      }
    }
    picked_.emplace(ch, found);
    return found;
  }

  const TLender& Face(int i) const { return faces_[static_cast<size_t>(i)]; }

 private:
  std::vector<TLender> faces_;
  std::unordered_map<char32_t, int> picked_;
};

class CFreeTypeFont;

}  // namespace

struct CFreeTypeFontSource::TImpl {
  FT_Library library = nullptr;
  // Resolved names, and opened faces by (file, index, cell), the most recent first.
  std::map<std::tuple<std::u16string, bool, bool>, TResolved> resolved;
  struct TFaceEntry {
    std::string file;
    int index;
    int cell;
    double ppem;  // a lent face's em and ascent, the borrower's; 0 for a face at its own
    int ascent;
    std::shared_ptr<TSizedFace> face;
  };
  std::list<TFaceEntry> faces;
  // Room for the lists' few sizes, each with its face and the faces lending to it.
  static constexpr size_t kFaceCapacity = 48;
  // The lenders of each face by (file, index, bold, italic).
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<CLenders>> lenders;

  ~TImpl() {
    faces.clear();
    if (library) FT_Done_FreeType(library);
  }

  const TResolved* Resolve(const std::u16string& face, bool bold, bool italic) {
    const auto key = std::make_tuple(face, bold, italic);
    auto it = resolved.find(key);
    if (it == resolved.end()) {
      TResolved r;
      if (!ResolveFace(Utf16ToUtf8(face), bold, italic, &r)) return nullptr;
      it = resolved.emplace(key, r).first;
    }
    return &it->second;
  }

  CLenders* Lenders(const TResolved& self, bool bold, bool italic) {
    auto& slot = lenders[std::make_tuple(self.file, self.index, bold, italic)];
    if (!slot) {
      slot = std::make_unique<CLenders>();
      slot->Sort(self, Resolve(u"", false, false), bold, italic);
    }
    return slot.get();
  }

  // A face at the cell height, its em and ascent from its own metrics; or, with
  // `like`, at the em and on the baseline of that face, so that a character it lends
  // stands as tall as its neighbours and on their line.
  std::shared_ptr<TSizedFace> Face(const std::string& file, int index, int cell, const TSizedFace* like = nullptr) {
    const double likePpem = like ? like->ppem : 0.0;
    const int likeAscent = like ? like->ascent : 0;
    for (auto it = faces.begin(); it != faces.end(); ++it) {
      if (it->file == file && it->index == index && it->cell == cell && it->ppem == likePpem &&
          it->ascent == likeAscent) {
        faces.splice(faces.begin(), faces, it);
        return it->face;
      }
    }
    if (!library && FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      return nullptr;
    }
    auto sized = std::make_shared<TSizedFace>();
    if (FT_New_Face(library, file.c_str(), index, &sized->face) != 0) {
      sized->face = nullptr;
      return nullptr;
    }
    FT_Face f = sized->face;
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return nullptr;
    // The cell is the asked height, split into ascent and descent as the font's
    // Windows metrics split it (hhea where it has none).
    double up = f->ascender;
    double down = -static_cast<double>(f->descender);
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
      if (os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        up = os2->usWinAscent;
        down = os2->usWinDescent;
      }
    }
    if (up + down <= 0) {
      up = f->units_per_EM * 0.88;
      down = f->units_per_EM * 0.12;
    }
    sized->cell = cell;
    sized->ppem = like ? like->ppem : cell * f->units_per_EM / (up + down);
    sized->ascent = like ? like->ascent : static_cast<int>(std::lround(cell * up / (up + down)));
    const FT_F26Dot6 size = std::max<FT_F26Dot6>(1, static_cast<FT_F26Dot6>(std::lround(sized->ppem * 64.0)));
    if (FT_Set_Char_Size(f, 0, size, 72, 72) != 0) return nullptr;
    faces.push_front({file, index, cell, likePpem, likeAscent, sized});
    if (faces.size() > kFaceCapacity) faces.pop_back();
    return sized;
  }
};

namespace {

class CFreeTypeFont final : public IFont {
 public:
  CFreeTypeFont(std::shared_ptr<CFreeTypeFontSource::TImpl> source, std::shared_ptr<TSizedFace> face,
                CLenders* lenders, const TFontSpec& spec, bool vertical)
      : source_(std::move(source)),
        face_(std::move(face)),
        lenders_(lenders),
        spec_(spec),
        vertical_(vertical) {
    // Emboldening widens each glyph by a twenty-fourth of the em, at least a pixel.
    strength_ = std::max<FT_Pos>(64, static_cast<FT_Pos>(face_->ppem * 64.0 / 24.0));
  }

  int CellHeight() const override { return face_->cell; }
  int Ascent() const override { return face_->ascent; }

  int Advance(char32_t ch) const override {
    auto it = advances_.find(ch);
    if (it != advances_.end()) return it->second;
    int adv = 0;
    FT_UInt glyph = 0;
    TSizedFace* f = Pick(ch, &glyph);
    if (f && FT_Load_Glyph(f->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      adv = static_cast<int>(std::lround(f->face->glyph->linearHoriAdvance / 65536.0)) +
            static_cast<int>((BoldStrength(f) + 32) >> 6);
    }
    advances_.emplace(ch, adv);
    return adv;
  }

  void DrawChar(const TCoverageTarget& t, int x, int y, char32_t ch) const override {
    if (!t.bits || t.width <= 0 || t.height <= 0) return;
    const int adv = Advance(ch);
    FT_UInt glyph = 0;
    TSizedFace* f = Pick(ch, &glyph);
    const bool upright = vertical_ && IsFullWidth(ch);
    if (f && upright) glyph = VerticalForm(f, ch, glyph);
    if (f && glyph != 0 && Render(f, glyph)) {
      const FT_Bitmap& bm = f->face->glyph->bitmap;
      const int left = f->face->glyph->bitmap_left;
      const int top = f->face->glyph->bitmap_top;
      const int baseline = y + face_->ascent;
      if (!upright) {
        for (unsigned row = 0; row < bm.rows; ++row) {
          for (unsigned col = 0; col < bm.width; ++col) {
            Put(t, x + left + static_cast<int>(col), baseline - top + static_cast<int>(row), Coverage(bm, col, row));
          }
        }
      } else {
        // Turned a quarter anticlockwise about the centre of the character's em square,
        // which sits on the baseline with an eighth of it below.
        const double em = face_->ppem;
        const double cx = x + adv * 0.5;
        const double cy = baseline - em * 0.5 + em * 0.12;
        for (unsigned row = 0; row < bm.rows; ++row) {
          for (unsigned col = 0; col < bm.width; ++col) {
            const uint8_t c = Coverage(bm, col, row);
            if (!c) continue;
            // Source pixel centre relative to the centre; (dx, dy) goes to (dy, -dx).
            const double dx = x + left + col + 0.5 - cx;
            const double dy = baseline - top + row + 0.5 - cy;
            Put(t, static_cast<int>(std::floor(cx + dy)), static_cast<int>(std::floor(cy - dx)), c);
          }
        }
      }
    }
    if (spec_.underline || spec_.strikeOut) DrawLines(t, x, y, adv);
  }

 private:
  // How much bold a face that is not bold itself is given. fontconfig may report a
  // regular face as bold when asked for bold (it expects the renderer to embolden
  // it), so the face's own style decides; a lent face decides for itself.
  FT_Pos BoldStrength(const TSizedFace* f) const {
    if (!spec_.bold) return 0;
    const FT_Face face = f->face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) ||
                          (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600);
    return boldFace ? 0 : strength_;
  }

  static uint8_t Coverage(const FT_Bitmap& bm, unsigned col, unsigned row) {
    const unsigned char* line = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      if (bm.num_grays == 256 || bm.num_grays < 2) return line[col];
      return static_cast<uint8_t>(line[col] * 255 / (bm.num_grays - 1));
    }
    return 0;
  }

  static void Put(const TCoverageTarget& t, int x, int y, uint8_t c) {
    x -= t.originX;
    y -= t.originY;
    if (x < 0 || y < 0 || x >= t.width || y >= t.height || !c) return;
    uint8_t* p = t.bits + static_cast<ptrdiff_t>(y) * t.stride + x;
    if (*p < c) *p = c;
  }

  // The face that has the character: ours, else the first of its lenders that has it
  // (the default Japanese face first), as the system's own font linking would give it.
  TSizedFace* Pick(char32_t ch, FT_UInt* glyph) const {
    *glyph = FT_Get_Char_Index(face_->face, ch);
    if (*glyph != 0 || !lenders_) return face_.get();
    const int i = lenders_->For(ch);
    TSizedFace* f = i < 0 ? nullptr : Lent(i);
    const FT_UInt g = f ? FT_Get_Char_Index(f->face, ch) : 0;
    if (g == 0) return face_.get();
    *glyph = g;
    return f;
  }

  // Lender i at our em, opened on its first character.
  TSizedFace* Lent(int i) const {
    for (const auto& [index, face] : lent_)
      if (index == i) return face.get();
    const TLender& l = lenders_->Face(i);
    std::shared_ptr<TSizedFace> face = source_->Face(l.file, l.index, face_->cell, face_.get());
    lent_.emplace_back(i, face);
    return face.get();
  }

  // The glyph that top-to-bottom shaping gives the character (its vertical form, for
  // the punctuation and small kana that have one).
  FT_UInt VerticalForm(TSizedFace* f, char32_t ch, FT_UInt glyph) const {
    if (!f->hb) f->hb = hb_ft_font_create_referenced(f->face);
    if (!f->hb) return glyph;
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(&ch), 1, 0, 1);
    hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f->hb, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const FT_UInt out = (n == 1 && info[0].codepoint != 0) ? info[0].codepoint : glyph;
    hb_buffer_destroy(buf);
    return out;
  }

  bool Render(TSizedFace* f, FT_UInt glyph) const {
    const FT_Int32 load = spec_.aa ? FT_LOAD_TARGET_LIGHT : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    if (FT_Load_Glyph(f->face, glyph, load | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (const FT_Pos strength = BoldStrength(f)) FT_Outline_Embolden(&slot->outline, strength);
    if (spec_.italic && !(f->face->style_flags & FT_STYLE_FLAG_ITALIC)) {
      // Leaning right by a fifth of the height, as the common oblique does.
      FT_Matrix shear;
      shear.xx = 0x10000L;
      shear.xy = 0x0366AL;
      shear.yx = 0;
      shear.yy = 0x10000L;
      FT_Outline_Transform(&slot->outline, &shear);
    }
    return FT_Render_Glyph(slot, spec_.aa ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
  }

  // Underline and strike-out over the whole cell, from the font's own metrics.
  void DrawLines(const TCoverageTarget& t, int x, int y, int adv) const {
    FT_Face f = face_->face;
    const double scale = face_->ppem / f->units_per_EM;
    const int baseline = y + face_->ascent;
    auto bar = [&](double posUnits, double sizeUnits) {
      const int thick = std::max(1, static_cast<int>(std::lround(sizeUnits * scale)));
      const int top = baseline - static_cast<int>(std::lround(posUnits * scale));
      for (int yy = top; yy < top + thick; ++yy)
        for (int xx = x; xx < x + adv; ++xx) Put(t, xx, yy, 255);
    };
    const double thickness = f->underline_thickness > 0 ? f->underline_thickness : f->units_per_EM / 20.0;
    if (spec_.underline) {
      const double pos = f->underline_position != 0 ? f->underline_position : -f->units_per_EM / 10.0;
      bar(pos + thickness / 2.0, thickness);
    }
    if (spec_.strikeOut) {
      double pos = f->units_per_EM * 0.3;
      double size = thickness;
      if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
        if (os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) pos = os2->yStrikeoutPosition;
        if (os2->version != 0xFFFF && os2->yStrikeoutSize > 0) size = os2->yStrikeoutSize;
      }
      bar(pos + size / 2.0, size);
    }
  }

  // The source outlives its fonts' faces and lenders.
  std::shared_ptr<CFreeTypeFontSource::TImpl> source_;
  std::shared_ptr<TSizedFace> face_;
  CLenders* lenders_;
  mutable std::vector<std::pair<int, std::shared_ptr<TSizedFace>>> lent_;
  TFontSpec spec_;
  bool vertical_;
  FT_Pos strength_ = 0;
  mutable std::unordered_map<char32_t, int> advances_;
};

}  // namespace

CFreeTypeFontSource::CFreeTypeFontSource() : impl_(std::make_shared<TImpl>()) {}
CFreeTypeFontSource::~CFreeTypeFontSource() = default;

std::vector<std::u16string> CFreeTypeFontSource::Faces() {
  std::set<std::u16string> seen;
  std::vector<std::u16string> out;
  for (uint8_t charset : {kShiftJisCharset, kAnsiCharset}) {
    EnumFontFaces(charset, [&](const TFontFace& face) {
      if (face.fontType == kTrueTypeFontType && seen.insert(face.fullName).second) out.push_back(face.fullName);
      return true;
    });
  }
  return out;
}

std::unique_ptr<IFont> CFreeTypeFontSource::Open(const TFontSpec& spec) {
  std::u16string name = spec.face;
  const bool vertical = !name.empty() && name[0] == kVerticalFacePrefix;
  if (vertical) name.erase(0, 1);
  const int cell = std::clamp(spec.cellHeight, 1, 32760);
  const TResolved* r = impl_->Resolve(name, spec.bold, spec.italic);
  if (!r) return nullptr;
  const TResolved resolved = *r;
  std::shared_ptr<TSizedFace> face = impl_->Face(resolved.file, resolved.index, cell);
  if (!face) return nullptr;
  CLenders* lenders = impl_->Lenders(resolved, spec.bold, spec.italic);
  return std::make_unique<CFreeTypeFont>(impl_, face, lenders, spec, vertical);
}

bool CFreeTypeFontSource::Resolve(const std::u16string& face, bool bold, bool italic, std::string* file, int* index,
                                  bool* synthBold, bool* synthItalic) {
  TResolved r;
  std::u16string name = face;
  if (!name.empty() && name[0] == kVerticalFacePrefix) name.erase(0, 1);
  if (!ResolveFace(Utf16ToUtf8(name), bold, italic, &r)) return false;
  if (file) *file = r.file;
  if (index) *index = r.index;
  if (synthBold) *synthBold = r.synthBold;
  if (synthItalic) *synthItalic = r.synthItalic;
  return true;
}

}  // namespace sarn
