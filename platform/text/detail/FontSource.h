#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/TextTypes.h"

typedef struct _FcConfig FcConfig;

namespace Platform::Text::detail {

struct FontRequest {
  std::string_view family;
  FontWeight weight = FontWeight::Normal;
  FontStyle style = FontStyle::Normal;
  FontStretch stretch = FontStretch::Normal;
  std::string_view locale;  // BCP 47; helps choose between fonts for CJK text
};

// Chooses faces for text. Implementations are safe to call from several threads.
class FontSource {
 public:
  virtual ~FontSource() = default;
  // The face for the request, with the simulations it needs; none when there are no fonts.
  virtual std::shared_ptr<FontFace> Match(const FontRequest& request) = 0;
  // A face that maps `character`, the request's own when it does; the request's face when none
  // does.
  virtual std::shared_ptr<FontFace> ForCharacter(const FontRequest& request, char32_t character) = 0;
  virtual std::vector<std::string> FamilyNames() = 0;
};

// Face 0 of each file and nothing else.
std::unique_ptr<FontSource> FileFontSource(std::vector<std::shared_ptr<FontFace>> faces);
// The system's fonts as fontconfig finds and orders them; takes the configuration's reference.
std::unique_ptr<FontSource> SystemFontSource(FcConfig* config);

// Which simulations draw `face` as a request for `weight` and `style`.
FontSimulations SimulationsFor(const FontFace& face, FontWeight weight, FontStyle style);

}  // namespace Platform::Text::detail
