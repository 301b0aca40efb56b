/*
 * Puts one interface over two kinds of font source, fontconfig's or a fixed list of loaded faces.
 * The factories pick the source, and name listing and matching are passed straight on to it.
 */
#include "platform/text/FontCollection.h"

#include <fontconfig/fontconfig.h>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/TextError.h"
#include "platform/text/detail/FontSource.h"

namespace Platform::Text {

FontCollection::FontCollection(std::unique_ptr<detail::FontSource> source) : source_(std::move(source)) {}

// Defined here because the header only declares FontSource, and unique_ptr needs the full type to
// delete it.
FontCollection::~FontCollection() = default;

std::shared_ptr<FontCollection> FontCollection::System() {
  // Initialization of a local static is thread-safe, and if it throws, the next call tries again.
  static const std::shared_ptr<FontCollection> system = [] {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
      throw Graphics::GraphicsException(ErrorCode::NoFont, "fontconfig cannot load the system's fonts");
    }
    return std::shared_ptr<FontCollection>(new FontCollection(detail::SystemFontSource(config)));
  }();
  return system;
}

std::shared_ptr<FontCollection> FontCollection::FromFiles(std::span<const std::filesystem::path> files) {
  std::vector<std::shared_ptr<FontFace>> faces;
  // One file that fails to load makes the whole call fail.
  for (const auto& file : files) faces.push_back(FontFace::FromFile(file));
  return std::shared_ptr<FontCollection>(new FontCollection(detail::FileFontSource(std::move(faces))));
}

std::vector<std::string> FontCollection::FamilyNames() const { return source_->FamilyNames(); }

std::shared_ptr<FontFace> FontCollection::MatchFace(std::string_view familyName, FontWeight weight,
                                                    FontStyle style, FontStretch stretch) const {
  return source_->Match({familyName, weight, style, stretch, {}});
}

}  // namespace Platform::Text
