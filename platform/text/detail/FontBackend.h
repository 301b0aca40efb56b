#pragma once

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/text/FontFace.h"
#include "platform/text/TextTypes.h"

namespace Platform::Text::detail {

// A fontconfig configuration and the Pango font map over it. Pango's font map is not safe
// between threads: hold Lock() while using Map() or FaceFor().
class FontBackend {
 public:
  explicit FontBackend(FcConfig* config);  // takes the reference
  ~FontBackend();
  FontBackend(const FontBackend&) = delete;
  FontBackend& operator=(const FontBackend&) = delete;

  std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex_); }
  FcConfig* Config() const { return config_; }
  PangoFontMap* Map() const { return map_; }

  // The face behind a font Pango chose, with the simulations the request needs on it; none
  // for no font.
  std::shared_ptr<FontFace> FaceFor(PangoFont* font, FontWeight requestedWeight,
                                    FontStyle requestedStyle);
  // The face the map chooses for a request; none when the collection is empty.
  std::shared_ptr<FontFace> LoadFace(PangoContext* context, std::string_view family,
                                     FontWeight weight, FontStyle style, FontStretch stretch);

 private:
  FcConfig* config_;
  PangoFontMap* map_;
  mutable std::mutex mutex_;
  std::map<std::tuple<std::string, std::uint32_t, FontSimulations>, std::shared_ptr<FontFace>> faces_;
};

// Releases Pango and GLib objects by their kind.
struct PangoFree {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
  void operator()(PangoItem* item) const { pango_item_free(item); }
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using PangoPtr = std::unique_ptr<T, PangoFree>;

// Pango's names for our font properties.
PangoWeight ToPango(FontWeight weight);
PangoStyle ToPango(FontStyle style);
PangoStretch ToPango(FontStretch stretch);

// Which simulations draw `face` as a request for `weight` and `style`.
FontSimulations SimulationsFor(const FontFace& face, FontWeight weight, FontStyle style);

}  // namespace Platform::Text::detail
