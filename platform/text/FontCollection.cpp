#include "platform/text/FontCollection.h"

#include <algorithm>
#include <set>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/TextError.h"
#include "platform/text/detail/FontBackend.h"

namespace Platform::Text {
namespace {

using Graphics::GraphicsException;

}  // namespace

FontCollection::FontCollection(std::unique_ptr<detail::FontBackend> backend)
    : backend_(std::move(backend)) {}

FontCollection::~FontCollection() = default;

std::shared_ptr<FontCollection> FontCollection::System() {
  static const std::shared_ptr<FontCollection> system = [] {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
      throw GraphicsException(ErrorCode::NoFont, "fontconfig cannot load the system's fonts");
    }
    return std::shared_ptr<FontCollection>(
        new FontCollection(std::make_unique<detail::FontBackend>(config)));
  }();
  return system;
}

std::shared_ptr<FontCollection> FontCollection::FromFiles(std::span<const std::filesystem::path> files) {
  // A configuration of its own with no directories and no rules: only these files are in it.
  // Pango reads a configuration's fonts when it is given one, so it is filled first.
  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcConfigCreate(), &FcConfigDestroy);
  for (const auto& file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      throw GraphicsException(ErrorCode::FileNotFound, "The font file '" + file.string() + "' does not exist");
    }
    if (!FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()))) {
      throw GraphicsException(ErrorCode::FileFormat, "'" + file.string() + "' holds no font that can be read");
    }
  }
  return std::shared_ptr<FontCollection>(
      new FontCollection(std::make_unique<detail::FontBackend>(config.release())));
}

std::vector<std::string> FontCollection::FamilyNames() const {
  FcPattern* all = FcPatternCreate();
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(backend_->Config(), all, family);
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

std::shared_ptr<FontFace> FontCollection::MatchFace(std::string_view familyName, FontWeight weight,
                                                    FontStyle style, FontStretch stretch) const {
  auto lock = backend_->Lock();
  detail::PangoPtr<PangoContext> context(pango_font_map_create_context(backend_->Map()));
  return backend_->LoadFace(context.get(), familyName, weight, style, stretch);
}

}  // namespace Platform::Text
