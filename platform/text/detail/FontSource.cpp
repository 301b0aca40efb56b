/*
 * Chooses font faces for a request, from a fixed list of faces or from the fonts fontconfig knows.
 * Files ranks its list with Distance, while System walks fontconfig's sorted list and opens files
 * only as it needs them. Both then ask SimulationsFor whether the chosen face must be emboldened
 * or slanted, and keep the simulated faces so that repeated requests share one object. Each source
 * guards its caches with its own mutex.
 */
#include "platform/text/detail/FontSource.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "platform/runtime/Ascii.h"


namespace Platform::Text::detail {
namespace {

// How far a face is from a request; smaller is nearer. Stretch counts most, then style, then
// weight, as in CSS font matching.
int Distance(const FontFace& face, const FontRequest& r) {
  // With weights from 1 to 999 and a style penalty of at most 2, a lower term cannot outweigh a
  // higher one. For a request of 700 italic, a 400 italic face scores 300 and a 700 upright one
  // 20000, so the italic wins.
  const int stretch = std::abs(static_cast<int>(face.Stretch()) - static_cast<int>(r.stretch == FontStretch::Undefined ? FontStretch::Normal : r.stretch));
  int style = 0;
  // Italic and oblique stand in for each other at a penalty of 1; upright against either costs 2.
  if (face.Style() != r.style) style = (face.Style() == FontStyle::Normal || r.style == FontStyle::Normal) ? 2 : 1;
  const int weight = std::abs(static_cast<int>(face.Weight()) - static_cast<int>(r.weight));
  return stretch * 100000 + style * 10000 + weight;
}

// Glyph 0 is the one fonts keep for characters they lack.
bool Maps(const FontFace& face, char32_t c) { return face.GlyphIndex(c) != 0; }

// faces_ does not change after construction and is read without the lock; mutex_ guards only
// simulated_.
class Files final : public FontSource {
 public:
  explicit Files(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {}

  std::shared_ptr<FontFace> Match(const FontRequest& r) override {
    const auto candidates = Family(r.family);
    // Family falls back to the whole list, so this is empty only when the source has no faces.
    if (candidates.empty()) return nullptr;
    // min_element keeps the first of equals, so the order of the list breaks ties.
    const auto best = *std::min_element(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
      return Distance(*a, r) < Distance(*b, r);
    });
    return Simulated(best, r);
  }

  std::shared_ptr<FontFace> ForCharacter(const FontRequest& r, char32_t c) override {
    auto match = Match(r);
    if (!match || Maps(*match, c)) return match;
    // Takes the first face in list order that maps the character, whatever its family or its
    // Distance from the request.
    for (const auto& face : faces_) {
      if (Maps(*face, c)) return Simulated(face, r);
    }
    return match;
  }

  std::vector<std::string> FamilyNames() override {
    std::set<std::string> names;
    for (const auto& face : faces_) {
      for (const auto& name : face->Win32FamilyNames()) names.insert(name.text);
    }
    return {names.begin(), names.end()};
  }

 private:
  // The faces of the family, or every face when none has its name: a collection of files
  // never reaches beyond them.
  std::vector<std::shared_ptr<FontFace>> Family(std::string_view family) const {
    std::vector<std::shared_ptr<FontFace>> named;
    for (const auto& face : faces_) {
      const auto& names = face->Win32FamilyNames();
      if (std::any_of(names.begin(), names.end(), [&](const auto& n) { return Runtime::Ascii::EqualsIgnoreCase(n.text, family); })) {
        named.push_back(face);
      }
    }
    return named.empty() ? faces_ : named;
  }

  // `face` must come from faces_, which keeps it alive and so keeps the raw pointer in the key
  // valid.
  std::shared_ptr<FontFace> Simulated(const std::shared_ptr<FontFace>& face, const FontRequest& r) {
    const FontSimulations simulations = SimulationsFor(*face, r.weight, r.style);
    if (simulations == FontSimulations::None) return face;
    std::lock_guard lock(mutex_);
    auto& simulated = simulated_[{face.get(), simulations}];
    if (!simulated) simulated = face->WithSimulations(simulations);
    return simulated;
  }

  std::vector<std::shared_ptr<FontFace>> faces_;
  std::mutex mutex_;
  std::map<std::pair<const FontFace*, FontSimulations>, std::shared_ptr<FontFace>> simulated_;
};

// fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
double FcWeight(FontWeight weight) { return FcWeightFromOpenTypeDouble(static_cast<double>(weight)); }

int FcSlant(FontStyle style) {
  switch (style) {
    case FontStyle::Italic: return FC_SLANT_ITALIC;
    case FontStyle::Oblique: return FC_SLANT_OBLIQUE;
    case FontStyle::Normal: break;
  }
  return FC_SLANT_ROMAN;
}

int FcWidth(FontStretch stretch) {
  static constexpr int widths[] = {FC_WIDTH_NORMAL,        FC_WIDTH_ULTRACONDENSED, FC_WIDTH_EXTRACONDENSED,
                                   FC_WIDTH_CONDENSED,     FC_WIDTH_SEMICONDENSED,  FC_WIDTH_NORMAL,
                                   FC_WIDTH_SEMIEXPANDED,  FC_WIDTH_EXPANDED,       FC_WIDTH_EXTRAEXPANDED,
                                   FC_WIDTH_ULTRAEXPANDED};
  // Entries 1 to 9 follow the OpenType width classes; entry 0, normal width, also serves values
  // above 9.
  return widths[static_cast<int>(stretch) <= 9 ? static_cast<int>(stretch) : 0];
}

// Match and ForCharacter hold mutex_ for the whole call. Sorted and Load rely on that, since they
// change the caches without locking.
class System final : public FontSource {
 public:
  explicit System(FcConfig* config) : config_(config) {}
  ~System() override {
    for (auto& [key, fonts] : sorted_) FcFontSetDestroy(fonts);
    FcConfigDestroy(config_);
  }

  std::shared_ptr<FontFace> Match(const FontRequest& r) override {
    std::lock_guard lock(mutex_);
    FcFontSet* fonts = Sorted(r);
    // The best font may be one that Load turns away, so the next in order gets its turn.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      if (auto face = Load(fonts->fonts[i], r)) return face;
    }
    return nullptr;
  }

  std::shared_ptr<FontFace> ForCharacter(const FontRequest& r, char32_t c) override {
    std::lock_guard lock(mutex_);
    FcFontSet* fonts = Sorted(r);
    std::shared_ptr<FontFace> first;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      FcCharSet* charset = nullptr;
      const bool covers = FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                          FcCharSetHasChar(charset, c);
      // Coverage comes from fontconfig's charset, so once there is a face to fall back on, fonts
      // lacking the character are passed over without opening their files. If A loads but lacks
      // the character, B has it but will not load, and C has it and loads, then A is remembered
      // and C returned.
      if (first && !covers) continue;
      auto face = Load(fonts->fonts[i], r);
      if (!face) continue;
      if (covers) return face;
      first = face;
    }
    return first;
  }

  std::vector<std::string> FamilyNames() override {
    // An empty pattern matches every font. A font can carry several family names, so the inner
    // loop counts up until fontconfig has no more. The strings belong to the set and are copied
    // before it is destroyed.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config_, all, family);
    std::set<std::string> names;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      FcChar8* name = nullptr;
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        names.insert(reinterpret_cast<const char*>(name));
      }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(family);
    FcPatternDestroy(all);
    return {names.begin(), names.end()};
  }

 private:
  using Key = std::tuple<std::string, FontWeight, FontStyle, FontStretch, std::string>;

  // fontconfig's fonts for the request, best first, each adding coverage; kept per request.
  FcFontSet* Sorted(const FontRequest& r) {
    // Copies the strings, because the request only views its caller's text and the cache entry
    // outlives the call. The copies also give fontconfig the null-terminated strings it needs.
    const Key key{std::string(r.family), r.weight, r.style, r.stretch, std::string(r.locale)};
    if (const auto it = sorted_.find(key); it != sorted_.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::get<0>(key).c_str()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeight(r.weight));
    FcPatternAddInteger(pattern, FC_SLANT, FcSlant(r.style));
    FcPatternAddInteger(pattern, FC_WIDTH, FcWidth(r.stretch));
    if (!r.locale.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(std::get<4>(key).c_str()));
    // Both substitutions have to come before FcFontSort, which expects a completed pattern: the
    // first applies the configuration's rules, such as aliases, and the second fills in values
    // still unset.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config_, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    sorted_[key] = fonts;
    return fonts;
  }

  // The face of a font fontconfig listed, or none for a file we cannot draw (bitmap fonts).
  std::shared_ptr<FontFace> Load(FcPattern* font, const FontRequest& r) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const std::pair<std::string, int> key{reinterpret_cast<const char*>(file), index};
    // A new entry starts out null and stays so when loading throws, so a file that cannot be used
    // is tried only once.
    auto [it, added] = faces_.try_emplace(key);
    if (added) {
      try {
        it->second = FontFace::FromFile(key.first, static_cast<std::uint32_t>(index));
      } catch (const std::exception&) {
        it->second = nullptr;
      }
    }
    if (!it->second) return nullptr;
    // Judged by the loaded face's own weight and style, not by the values in fontconfig's pattern.
    const FontSimulations simulations = SimulationsFor(*it->second, r.weight, r.style);
    if (simulations == FontSimulations::None) return it->second;
    auto& simulated = simulated_[{key, simulations}];
    if (!simulated) simulated = it->second->WithSimulations(simulations);
    return simulated;
  }

  FcConfig* config_;
  std::mutex mutex_;
  std::map<Key, FcFontSet*> sorted_;
  std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces_;
  std::map<std::pair<std::pair<std::string, int>, FontSimulations>, std::shared_ptr<FontFace>> simulated_;
};

}  // namespace

std::unique_ptr<FontSource> FileFontSource(std::vector<std::shared_ptr<FontFace>> faces) {
  return std::make_unique<Files>(std::move(faces));
}

std::unique_ptr<FontSource> SystemFontSource(FcConfig* config) { return std::make_unique<System>(config); }

// Bold is simulated only across the SemiBold threshold: a request for 700 on a 400 face gets it,
// one for 900 on a 700 face does not. An italic or oblique request slants an upright face, but a
// slanted face is not straightened for a Normal request.
FontSimulations SimulationsFor(const FontFace& face, FontWeight weight, FontStyle style) {
  constexpr int BoldFrom = static_cast<int>(FontWeight::SemiBold);
  FontSimulations simulations = FontSimulations::None;
  if (static_cast<int>(weight) >= BoldFrom && static_cast<int>(face.Weight()) < BoldFrom) {
    simulations = simulations | FontSimulations::Bold;
  }
  if (style != FontStyle::Normal && face.Style() == FontStyle::Normal) {
    simulations = simulations | FontSimulations::Oblique;
  }
  return simulations;
}

}  // namespace Platform::Text::detail
