#pragma once

#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The name of a downloaded font in the local "Fonts" folder: the family as one safe name
// component, "-", 8 hexadecimal digits of the SHA-256 of the address the font came from, and the
// lower-cased extension of the address's path. Two faces of one family, or one font behind two
// addresses, get files of their own; a query string never reaches the name.
class FontFileName {
 public:
  // The local folder's subfolder the fonts are installed in.
  static constexpr const char* Folder = "Fonts";

  // ".ttf" or ".otf", lower-cased, from the address's path; an argument error for any other (and
  // for a text that is no address), before anything is downloaded.
  static std::string Extension(std::string_view address);
  // An argument error when the family reduces to nothing or the extension is refused.
  static std::string For(std::string_view family, std::string_view address);
};

}  // namespace LumivaPro::Editor
