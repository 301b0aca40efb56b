/*
 * Turns relative names, application URIs and absolute paths into file system paths. Relative input
 * passes Refusal before Normalised rebuilds it, and Combine puts the result under a root.
 * FromApplicationUri picks that root from the scheme, and Resolve tries the URI form, then a
 * leading "/", then the local folder.
 */
#include "platform/storage/PathResolver.h"

#include <algorithm>

#include "platform/net/PercentEncoding.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"

namespace Platform::Storage {

namespace {

// Why a relative path is refused, or nothing when it is fine.
const char* Refusal(std::string_view path) {
  // File calls that take a C string stop at the first null, so the name checked here and the file
  // opened would differ.
  if (path.find('\0') != std::string_view::npos) return "The path contains a null character.";
  // Normalised drops empty segments, so without this check "/etc" would quietly become "etc" under
  // the folder.
  if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
    return "The path must be relative to its folder.";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    // The whole segment is compared: "a/../b" is refused at its second segment, while "a..b"
    // passes.
    if (path.substr(start, end - start) == "..") return "The path must not leave its folder.";
    start = end + 1;
  }
  return nullptr;
}

// Does not look for "..", so callers run Refusal first. For example "a\.\b//c" gives a/b/c.
std::filesystem::path Normalised(std::string_view path) {
  std::filesystem::path result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    auto segment = path.substr(start, end - start);
    // Appending an empty segment to a path would leave a trailing separator on it.
    if (!segment.empty() && segment != ".") result /= std::string(segment);
    start = end + 1;
  }
  return result;
}

}  // namespace

std::filesystem::path PathResolver::Relative(std::string_view path) {
  if (const char* refusal = Refusal(path))
    throw Runtime::ArgumentException(refusal + std::string(" Path: ") + std::string(path), "path");
  return Normalised(path);
}

// An empty path is accepted and gives an engaged optional holding an empty path; only refused
// input or an exception, such as a failed allocation, gives nullopt.
std::optional<std::filesystem::path> PathResolver::TryRelative(std::string_view path) noexcept {
  try {
    if (Refusal(path)) return std::nullopt;
    return Normalised(path);
  } catch (...) {
    return std::nullopt;
  }
}

std::filesystem::path PathResolver::Combine(const std::filesystem::path& root,
                                            std::string_view relative) {
  auto tail = Relative(relative);
  // `root / ""` would add a trailing separator, so an empty tail returns the root unchanged.
  return tail.empty() ? root : root / tail;
}

bool PathResolver::IsApplicationUri(std::string_view text) noexcept {
  return Runtime::Ascii::StartsWithIgnoreCase(text, PackageScheme) || Runtime::Ascii::StartsWithIgnoreCase(text, LocalDataScheme) ||
         Runtime::Ascii::StartsWithIgnoreCase(text, TemporaryDataScheme);
}

std::filesystem::path PathResolver::FromApplicationUri(std::string_view uri) {
  // Decoding comes first so that an escaped "..", "/" or "\" is checked like a plain one.
  auto rest = [&](std::string_view scheme) { return Net::PercentEncoding::Decode(uri.substr(scheme.size())); };
  if (Runtime::Ascii::StartsWithIgnoreCase(uri, PackageScheme))
    return Combine(ApplicationData::PackageFolderPath(), rest(PackageScheme));
  if (Runtime::Ascii::StartsWithIgnoreCase(uri, LocalDataScheme))
    return Combine(ApplicationData::LocalFolderPath(), rest(LocalDataScheme));
  if (Runtime::Ascii::StartsWithIgnoreCase(uri, TemporaryDataScheme))
    return Combine(ApplicationData::TemporaryFolderPath(), rest(TemporaryDataScheme));
  throw Runtime::ArgumentException("Not an application URI: " + std::string(uri), "uri");
}

std::filesystem::path PathResolver::Resolve(std::string_view path) {
  if (IsApplicationUri(path)) return FromApplicationUri(path);
  // Only "/" marks an absolute path; a leading "\" goes on to Combine, which refuses it.
  if (!path.empty() && path.front() == '/') return std::filesystem::path(std::string(path));
  return Combine(ApplicationData::LocalFolderPath(), path);
}

// Swaps characters one for one and checks nothing: empty, "." and ".." segments stay as they are.
std::string PathResolver::ToOsSeparators(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string PathResolver::ToIdentitySeparators(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

}  // namespace Platform::Storage
