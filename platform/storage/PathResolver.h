#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Storage {

// The one place where the application's path forms become real paths. Paths that name files in
// the application's folders are written with "\" (as identities keep them) or "/"; application
// URIs name the package ("ms-appx:///…") or the data folders ("ms-appdata:///local/…",
// "ms-appdata:///temp/…").
//
// A relative path never leaves the folder it is joined to: an absolute or rooted path and any ".."
// segment are refused with an argument error, since such paths come from outside input (a server
// reply, a package id, a typed name) and nothing of our own needs them.
class PathResolver {
 public:
  static constexpr std::string_view PackageScheme = "ms-appx:///";
  static constexpr std::string_view LocalDataScheme = "ms-appdata:///local/";
  static constexpr std::string_view TemporaryDataScheme = "ms-appdata:///temp/";

  // "a\\b/c\\" → "a/b/c"; empty and "." segments are dropped, so "" is the folder itself.
  static std::filesystem::path Relative(std::string_view path);
  static std::optional<std::filesystem::path> TryRelative(std::string_view path) noexcept;
  // `root` joined with the checked relative form of `relative`.
  static std::filesystem::path Combine(const std::filesystem::path& root, std::string_view relative);

  // True for the three URI forms above; their scheme part is matched without regard to case.
  static bool IsApplicationUri(std::string_view text) noexcept;
  // The real path of an application URI, its %-escapes decoded. Other texts: argument error.
  static std::filesystem::path FromApplicationUri(std::string_view uri);
  // Any form the application uses: an application URI, an absolute path (taken as it is: the
  // application's own or one the user picked) or a path relative to the local folder.
  static std::filesystem::path Resolve(std::string_view path);

  // "\\" → "/" and back: the OS form and the identity form of a relative path.
  static std::string ToOsSeparators(std::string_view path);
  static std::string ToIdentitySeparators(std::string_view path);
};

}  // namespace Platform::Storage
