// The build installed into a fresh prefix, as a packager would install it, and the program run from
// there out of another folder with nothing pointing back at the build tree: its libraries come
// from the tree through its own run path and its packaged files are found from where it lies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/Package.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Lumiva::Testing::RunProgram;
using Lumiva::Testing::TempDirectory;

class InstalledTreeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<TempDirectory>();
    const auto installed = RunProgram(
        "cmake", {"--install", Lumiva::Testing::BesideProgram("build").string(), "--prefix", Prefix().string()});
    ASSERT_EQ(installed.ExitCode, 0) << installed.Output;
  }
  static void TearDownTestSuite() { prefix_.reset(); }

  static fs::path Prefix() { return prefix_->Path(); }
  static fs::path Program() { return Prefix() / "bin" / "LumivaPro"; }

  // The words that run the installed program from another folder, with none of the variables that
  // could point it back at the build tree.
  std::vector<std::string> FromElsewhere(std::vector<std::string> arguments) const {
    std::vector<std::string> words{"-C", elsewhere_.Path().string(), "-u", "LD_LIBRARY_PATH", "-u",
                                   "LUMIVA_PACKAGE_DIR", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                   "LUMIVA_DATA_DIR=" + data_.Path().string(),
                                   "LUMIVA_CACHE_DIR=" + cache_.Path().string(),
                                   "XDG_RUNTIME_DIR=" + runtime_.Path().string(), Program().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
  }

  static std::unique_ptr<TempDirectory> prefix_;
  TempDirectory elsewhere_;
  TempDirectory data_;
  TempDirectory cache_;
  TempDirectory runtime_;
};

std::unique_ptr<TempDirectory> InstalledTreeTest::prefix_;

TEST_F(InstalledTreeTest, TheTreeHoldsTheProgramItsOwnLibrariesItsFilesAndTheDesktopEntry) {
  EXPECT_TRUE(fs::is_regular_file(Program()));
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/lumivapro/config.json"));
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/lumivapro/App.xaml"));
  EXPECT_FALSE(fs::exists(Prefix() / "bin/assets"));
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/icons/hicolor/scalable/apps/lumivapro.svg"));

  // The system's library folder gets nothing of ours: a program's private libraries stay apart.
  std::string ours, elsewhere;
  for (const auto& entry : fs::recursive_directory_iterator(Prefix())) {
    const auto name = entry.path().filename().string();
    if (name.rfind("lib", 0) != 0 || name.find(".so") == std::string::npos) continue;
    (entry.path().parent_path() == Prefix() / "lib/lumivapro" ? ours : elsewhere) += name + " ";
  }
  EXPECT_EQ(elsewhere, "");
  EXPECT_NE(ours.find("libInkora.so"), std::string::npos) << ours;

  const auto desktop = Lumiva::Testing::ReadText(Prefix() / "share/applications/lumivapro.desktop");
  EXPECT_NE(desktop.find("\nExec=LumivaPro %U\n"), std::string::npos) << desktop;
  const auto types = desktop.find("\nMimeType=");
  ASSERT_NE(types, std::string::npos) << desktop;
  EXPECT_NE(desktop.substr(types, desktop.find('\n', types + 1) - types).find("x-scheme-handler/lumivapro;"),
            std::string::npos)
      << desktop;
}

TEST_F(InstalledTreeTest, EveryLibraryOfOursLoadsFromTheTree) {
  const auto loaded = RunProgram("env", {"-u", "LD_LIBRARY_PATH", "ldd", Program().string()});
  ASSERT_EQ(loaded.ExitCode, 0) << loaded.Output;
  // The loader names a library by the run path it came through ("bin/../lib/lumivapro/...").
  const auto ours = fs::canonical(Prefix() / "lib/lumivapro");
  bool engine = false;
  std::istringstream lines(loaded.Output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("libInkora.so") == std::string::npos && line.find("libplatform_") == std::string::npos) continue;
    engine = engine || line.find("libInkora.so") != std::string::npos;
    const auto from = line.find("=> "), end = line.find(" (");
    ASSERT_TRUE(from != std::string::npos && end != std::string::npos && end > from) << line;
    EXPECT_EQ(fs::weakly_canonical(line.substr(from + 3, end - from - 3)).parent_path(), ours) << line;
  }
  EXPECT_TRUE(engine) << loaded.Output;
}

TEST_F(InstalledTreeTest, TheProgramGivesItsVersionFromAnotherFolder) {
  const auto run = RunProgram("env", FromElsewhere({"--version"}));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, Platform::Runtime::Package::Version().ToString() + "\n");
}

// The start-up reads the application's markup from the package before it makes the event store: a
// program that does not find its package never makes it.
TEST_F(InstalledTreeTest, AHeadlessStartFromAnotherFolderFindsItsPackage) {
  auto words = FromElsewhere({"--headless"});
  words.insert(words.begin(), "env");
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto errors = runtime_.Path() / "errors.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  const bool started = Lumiva::Testing::Eventually([&] { return fs::is_regular_file(data_.Path() / "Database/logger.db"); });
  ::kill(pid, SIGTERM);
  EXPECT_EQ(Lumiva::Testing::ExitCodeOf(pid), 0);
  EXPECT_TRUE(started) << Lumiva::Testing::ReadText(errors);
}

}  // namespace
