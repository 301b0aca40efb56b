#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextTypes.h"

namespace Platform::Text {

namespace detail {
class FontSource;
}

// The fonts a text format chooses from: the system's, or only those of some font files. A
// collection of files never reaches a system font, even one of the same family name. Safe to
// share between threads.
class FontCollection final : public Runtime::Object {
 public:
  // The fonts fontconfig finds on the system, loaded once.
  static std::shared_ptr<FontCollection> System();
  // Face 0 of each file, used through FreeType and HarfBuzz directly. Fails as
  // FontFace::FromFile does.
  static std::shared_ptr<FontCollection> FromFiles(std::span<const std::filesystem::path> files);
  ~FontCollection() override;

  // Sorted, each once.
  std::vector<std::string> FamilyNames() const;
  // The face a request is drawn with, carrying the simulations that make up for a missing
  // bold or slanted face; none when the collection is empty.
  std::shared_ptr<FontFace> MatchFace(std::string_view familyName, FontWeight weight,
                                      FontStyle style, FontStretch stretch) const;

  detail::FontSource& Source() const { return *source_; }

 private:
  explicit FontCollection(std::unique_ptr<detail::FontSource> source);
  std::unique_ptr<detail::FontSource> source_;
};

}  // namespace Platform::Text
