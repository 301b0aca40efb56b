/*
 * Runs the include checker twice over: once on the real source tree, where no violation may
 * appear, and once on tiny generated trees, where each row says whether its single include breaks
 * a rule. The second test backs the first, since a checker that found nothing would pass on the
 * real tree unnoticed. Both turn the violations into text through the same helper, so a failure
 * names file, line and rule.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/linkage/IncludeRules.h"
#include "tests/support/TempDirectory.h"

namespace {

using Lumiva::Testing::IncludeRules;
using Lumiva::Testing::IncludeViolation;

// Gives one line per violation in the file:line form, for example platform/ui/A.cpp:3: includes
// "shell/Model.h": shell is above platform. An empty list gives an empty string.
std::string Describe(const std::vector<IncludeViolation>& violations) {
  std::string text;
  for (const auto& v : violations)
    text += v.file + ":" + std::to_string(v.line) + ": includes \"" + v.included + "\": " + v.rule + "\n";
  return text;
}

// The tree CTest names; the check reads our own sources, never a build.
TEST(IncludeDirection, NoLibraryOfTheTreeIncludesAFolderAboveIt) {
  const char* root = std::getenv("LUMIVA_SOURCE_DIR");
  // This must stop the test, because the next line builds a path from the pointer.
  ASSERT_NE(root, nullptr) << "LUMIVA_SOURCE_DIR names the source root (CTest sets it)";
  // The checker skips folders that do not exist, so a wrong root would give no violations and
  // pass. Asking for the platform folder rules that out.
  ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(root) / "platform")) << root;
  auto violations = IncludeRules::Check(root);
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// The included files are never created: the checker judges the text of the include and the paths
// alone.
TEST(IncludeDirection, EachRuleFindsTheIncludeThatBreaksIt) {
  struct Row {
    const char* file;
    const char* line;
    bool breaks;
  };
  // Some rows turn on less obvious rules. platform/text may include platform/runtime because it
  // links graphics, which links runtime. platform/newmodule fails even for the lowest module,
  // since a module missing from the order is itself a violation. PackageVersion.h resolves beside
  // its includer, into the same module, and so passes.
  const Row rows[] = {
      // Layers.
      {"platform/ui/core/A.cpp", "#include \"shell/Model.h\"", true},
      {"foundation/A.h", "#include \"network/Client.h\"", true},
      {"strings/A.h", "#include \"engine/core/Layer.h\"", true},
      {"engine/core/A.cpp", "#include \"shell/Model.h\"", true},
      {"shell/A.cpp", "#include \"app/RegisterSubsystems.h\"", true},
      {"shell/A.cpp", "#include \"editor/document/Sprite.h\"", true},
      {"shell/A.cpp", "#include \"analytics/Common/Log.h\"", true},
      {"shell/A.cpp", "#include \"engine/core/Layer.h\"", false},
      {"shell/A.cpp", "#include \"foundation/DiskCache.h\"", false},
      {"foundation/A.cpp", "#include \"strings/Texts.h\"", false},
      {"engine/brushes/A.cpp", "#include \"platform/graphics/Bitmap.h\"", false},
      // Above the libraries nothing is judged.
      {"pages/A.cpp", "#include \"app/RegisterSubsystems.h\"", false},
      // How an include is written.
      {"platform/ui/A.cpp", "#  include <shell/Model.h>", true},
      {"platform/ui/A.cpp", "\t#include\"shell/Model.h\" // trailing", true},
      {"platform/ui/core/A.cpp", "#include \"../../../shell/Model.h\"", true},
      {"platform/ui/core/A.cpp", "#include \"Sibling.h\"", false},
      {"platform/ui/A.cpp", "// #include \"shell/Model.h\"", false},
      {"platform/ui/A.cpp", "#include <pugixml.hpp>", false},
      {"platform/runtime/A.cpp", "#include \"PackageVersion.h\"", false},
      // The platform's own order.
      {"platform/graphics/A.cpp", "#include \"platform/ui/core/UIElement.h\"", true},
      {"platform/graphics/A.cpp", "#include \"platform/text/Font.h\"", true},
      {"platform/runtime/A.h", "#include \"platform/threading/Task.h\"", true},
      {"platform/host/A.cpp", "#include \"platform/host/web/WebAuthenticationWindow.h\"", true},
      {"platform/text/A.cpp", "#include \"platform/runtime/Object.h\"", false},
      {"platform/host/web/A.cpp", "#include \"platform/host/HostWindow.h\"", false},
      {"platform/imaging/A.cpp", "#include \"platform/net/Uri.h\"", false},
      {"platform/newmodule/A.cpp", "#include \"platform/runtime/Object.h\"", true},
      // The engine's own order.
      {"engine/core/Layer.cpp", "#include \"engine/brushes/Brush.h\"", true},
      {"engine/corvane/A.cpp", "#include \"engine/core/Layer.h\"", true},
      {"engine/brushes/A.cpp", "#include \"engine/corvane/Graph.h\"", false},
      {"engine/core/A.cpp", "#include \"engine/core/Layer.h\"", false},
  };
  for (const Row& row : rows) {
    // A fresh tree for each row keeps files of earlier rows from adding violations to this one.
    Lumiva::Testing::TempDirectory tree;
    auto path = tree.Path() / row.file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#pragma once\n\n" << row.line << "\n";
    auto violations = IncludeRules::Check(tree.Path());
    SCOPED_TRACE(std::string(row.file) + ": " + row.line);
    if (!row.breaks) {
      EXPECT_TRUE(violations.empty()) << Describe(violations);
      continue;
    }
    // Stops the test on any other count, because the lines below index the first element.
    ASSERT_EQ(violations.size(), 1u) << Describe(violations);
    EXPECT_EQ(violations[0].file, row.file);
    EXPECT_EQ(violations[0].line, 3);
    EXPECT_FALSE(violations[0].rule.empty());
  }
}

}  // namespace
