/*
 * Finds includes that point upwards in the source tree. Check walks the judged folders and reads
 * each source file line by line; IncludedName pulls out the included name, Resolve turns it into a
 * path from the root, and Judge compares the two paths against the tables below. An include that
 * drops out at any of these steps is not judged. Everything after the reading works on path text,
 * so an included file need not exist. The order of entries in the layer and engine tables is the
 * rule itself: the index is the rank.
 */
#include "tests/linkage/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace Lumiva::Testing {
namespace {

namespace fs = std::filesystem;

// Lowest first; folders of one layer may include each other.
const std::vector<std::vector<std::string_view>> kLayers = {
    {"platform"}, {"foundation", "strings"}, {"engine"}, {"shell"}, {"analytics"}, {"network"},
    {"editor/document", "editor"}, {"editor/workspace"}, {"catalogues"}, {"start"}, {"pages"}, {"app"}};

// The folders whose files are judged.
const std::vector<std::string_view> kChecked = {"platform", "foundation", "strings", "engine", "shell"};

// Each platform module and the modules it links (see its CMakeLists.txt); what they link comes
// with them.
const std::map<std::string, std::vector<std::string>> kPlatformModules = {
    {"runtime", {}},
    {"threading", {"runtime"}},
    {"security", {"runtime"}},
    {"json", {"runtime"}},
    {"globalization", {"runtime"}},
    {"net", {"runtime", "threading"}},
    {"storage", {"runtime", "threading", "security", "json", "globalization", "net"}},
    {"imaging", {"runtime", "storage"}},
    {"graphics", {"runtime"}},
    {"text", {"graphics"}},
    {"ui", {"graphics", "threading", "runtime", "net", "text", "storage", "globalization", "imaging"}},
    {"host", {"ui", "storage", "graphics", "threading", "runtime", "imaging"}},
    {"host/web", {"host", "net", "threading", "runtime"}},
};

// Lowest first.
const std::vector<std::string_view> kEngineFolders = {"corvane", "core", "brushes"};

// Compared with the last extension, dot included and case-sensitive, so a template such as
// Version.h.in counts through ".in".
const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc", ".inc", ".def", ".in"};

// The slash after the folder name is required, so "platformX/A.h" is not in "platform", and
// neither is the bare word "platform".
bool StartsWithFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The layer of a path from the source root, and the folder that placed it there; none outside
// every layer.
std::optional<std::pair<std::size_t, std::string_view>> LayerOf(std::string_view path) {
  // The longest matching folder wins, whatever the table order. "editor/workspace/A.h" matches
  // both "editor" (rank 6) and "editor/workspace" (rank 7) and gets 7. The returned view points
  // into the table, not into the path.
  std::optional<std::pair<std::size_t, std::string_view>> found;
  for (std::size_t rank = 0; rank < kLayers.size(); ++rank)
    for (std::string_view folder : kLayers[rank])
      if (StartsWithFolder(path, folder) && (!found || folder.size() > found->second.size())) found = {rank, folder};
  return found;
}

// "platform/ui/core/X.h" is module "ui"; the sign-in window's folder is a module of its own.
std::string PlatformModuleOf(std::string_view path) {
  // The path must start with "platform/", which Judge makes sure of. The nested folder is tested
  // first, because cutting at the first slash would turn "host/web" into "host".
  std::string_view rest = path.substr(std::string_view("platform/").size());
  if (StartsWithFolder(rest, "host/web")) return "host/web";
  return std::string(rest.substr(0, rest.find('/')));
}

// Collects everything reachable through the module table: for "text" that is graphics and, through
// it, runtime. The module itself is not put in, so callers compare for equality first. An unknown
// module gives an empty set.
std::set<std::string> LinkedModules(const std::string& module) {
  std::set<std::string> linked;
  std::vector<std::string> pending{module};
  while (!pending.empty()) {
    auto at = kPlatformModules.find(pending.back());
    pending.pop_back();
    if (at == kPlatformModules.end()) continue;
    // Only modules seen for the first time are queued, so shared dependencies are expanded once
    // and even a cycle in the table would end.
    for (const auto& below : at->second)
      if (linked.insert(below).second) pending.push_back(below);
  }
  return linked;
}

// Gives no rank for an engine folder outside the list, and Judge then lets the include pass.
std::optional<std::size_t> EngineRankOf(std::string_view path) {
  std::string_view rest = path.substr(std::string_view("engine/").size());
  for (std::size_t rank = 0; rank < kEngineFolders.size(); ++rank)
    if (StartsWithFolder(rest, kEngineFolders[rank])) return rank;
  return std::nullopt;
}

// The included file's path from the source root: as written when it starts with a folder of the
// tree, else relative to the including file; none for anything else.
std::optional<std::string> Resolve(const fs::path& root, const fs::path& file, const std::string& included) {
  if (LayerOf(included)) return included;
  // Works on the text alone, without touching the disk: from platform/ui/core,
  // "../../../shell/Model.h" becomes shell/Model.h. A name with no folder lands beside the
  // including file, so it belongs to that file's module.
  fs::path beside = (file.parent_path() / included).lexically_normal();
  fs::path relative = beside.lexically_relative(root);
  std::string text = relative.generic_string();
  // Drops paths that climb out of the root or lie in no known layer.
  if (relative.empty() || text.rfind("..", 0) == 0 || !LayerOf(text)) return std::nullopt;
  return text;
}

// The name in `#include "name"` or `#include <name>`; none for any other line.
std::optional<std::string> IncludedName(std::string_view line) {
  auto skipSpace = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpace();
  if (line.empty() || line.front() != '#') return std::nullopt;
  line.remove_prefix(1);
  skipSpace();
  // substr shortens itself at the end of the line, so short lines are harmless. "#include_next"
  // passes here but is turned away below, where a quote or bracket must follow.
  if (line.substr(0, 7) != "include") return std::nullopt;
  line.remove_prefix(7);
  skipSpace();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  char close = line.front() == '"' ? '"' : '>';
  line.remove_prefix(1);
  auto end = line.find(close);
  // An unclosed or empty name counts as no include. Text after the closing mark, such as a
  // trailing comment, is ignored.
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  return std::string(line.substr(0, end));
}

// Why `from` may not include `to`; empty when it may.
std::string Judge(std::string_view from, std::string_view to) {
  auto source = LayerOf(from);
  auto target = LayerOf(to);
  if (!source || !target) return {};
  // Strictly greater, so folders sharing a rank, such as foundation and strings, may include each
  // other. For shell (3) including editor/document (6) the result is "editor/document is above
  // shell".
  if (target->first > source->first)
    return std::string(target->second) + " is above " + std::string(source->second);
  if (source->second == "platform" && target->second == "platform") {
    std::string own = PlatformModuleOf(from), other = PlatformModuleOf(to);
    // Checked before the links, even for an include within one module, so a new platform folder
    // has to be entered in the table.
    if (!kPlatformModules.contains(own)) return "platform/" + own + " is not in the platform's module order";
    if (!kPlatformModules.contains(other)) return "platform/" + other + " is not in the platform's module order";
    if (own != other && !LinkedModules(own).contains(other))
      return "platform/" + own + " does not link platform/" + other;
  }
  if (source->second == "engine" && target->second == "engine") {
    auto own = EngineRankOf(from), other = EngineRankOf(to);
    // core (1) including brushes (2) is refused, while brushes including corvane (0) is fine.
    if (own && other && *other > *own)
      return "engine/" + std::string(kEngineFolders[*other]) + " is above engine/" + std::string(kEngineFolders[*own]);
  }
  return {};
}

}  // namespace

// Returns one violation per offending include, grouped by folder in the order of the checked list.
// The recorded name is the one written in the source, not the resolved path.
std::vector<IncludeViolation> IncludeRules::Check(const fs::path& root) {
  std::vector<IncludeViolation> violations;
  for (std::string_view folder : kChecked) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      if (entry.is_regular_file() && kSourceExtensions.contains(entry.path().extension().string()))
        files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::string from = file.lexically_relative(root).generic_string();
      std::ifstream stream(file);
      std::string line;
      // The count advances in the loop header, so lines skipped with continue are still counted
      // and numbers match an editor's, starting at 1.
      for (int number = 1; std::getline(stream, line); ++number) {
        auto included = IncludedName(line);
        if (!included) continue;
        auto to = Resolve(root, file, *included);
        if (!to) continue;
        std::string rule = Judge(from, *to);
        if (!rule.empty()) violations.push_back({from, number, *included, rule});
      }
    }
  }
  return violations;
}

}  // namespace Lumiva::Testing
