#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analytics/DataContext/SqliteConnection.h"
#include "analytics/DataContext/SqliteException.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Lumiva::Testing::Eventually;
using namespace std::chrono_literals;

// Runs the real program, headless, in folders of its own; its standard error goes to a file.
class ProgramTest : public ::testing::Test {
 protected:
  struct Child {
    pid_t pid = -1;
    fs::path errors;
  };

  // `extra` replaces variables of this process's environment.
  Child Start(std::vector<std::string> arguments, const std::string& name, std::vector<std::string> extra = {}) {
    Child child;
    child.errors = runtime.Path() / (name + ".err");
    std::vector<std::string> environment{"LUMIVA_DATA_DIR=" + data.Path().string(),
                                         "LUMIVA_CACHE_DIR=" + cache.Path().string(),
                                         "XDG_RUNTIME_DIR=" + runtime.Path().string()};
    environment.insert(environment.end(), extra.begin(), extra.end());
    for (char** entry = environ; *entry; ++entry) {
      std::string text(*entry);
      // No test here may reach a desktop: without --headless the program must find none.
      if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
      auto replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& set) {
        return text.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0;
      });
      if (!replaced) environment.push_back(text);
    }
    std::string program = Lumiva::Testing::BesideProgram("LumivaPro").string();
    std::vector<char*> argv{program.data()}, envp;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, child.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    started.push_back(child.pid);
    return child;
  }

  static std::string Errors(const Child& child) {
    std::ifstream in(child.errors);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  int ExitCode(Child& child) {
    int code = Lumiva::Testing::ExitCodeOf(child.pid);
    if (code != -1) std::erase(started, child.pid);
    return code;
  }

  bool Running(const Child& child) {
    return Eventually([&] { return Errors(child).find("activation: launch") != std::string::npos; });
  }

  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  // The copies that activations make.
  std::vector<std::string> TemporaryCopies() const {
    std::vector<std::string> contents;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(cache.Path() / "Temp", error)) {
      std::ifstream in(entry.path(), std::ios::binary);
      contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
  }

  // The crash reports the program has stored, oldest first; none while it has not made its store.
  std::vector<std::string> StoredCrashes() const {
    const auto file = data.Path() / "Database" / "logger.db";
    if (!fs::exists(file)) return {};
    std::vector<std::string> crashes;
    try {
      LumivaPro::Analytics::DataContext::SqliteConnection store(file, 5000ms);
      auto rows = store.Prepare(R"(SELECT "CrashJson" FROM "Crashes" ORDER BY "Id")");
      while (rows.Step()) crashes.push_back(rows.Text(0).value_or(""));
    } catch (const LumivaPro::Analytics::DataContext::SqliteException&) {
    }
    return crashes;
  }

  Lumiva::Testing::TempDirectory data;
  Lumiva::Testing::TempDirectory cache;
  Lumiva::Testing::TempDirectory runtime;
  std::vector<pid_t> started;
};

TEST_F(ProgramTest, ASecondStartHandsItsFileToTheFirstAndTheSessionsEndStopsIt) {
  auto first = Start({"--headless"}, "first");
  ASSERT_TRUE(Running(first)) << Errors(first);
  EXPECT_FALSE(fs::exists(data.Path() / "WebAuthentication")) << "headless, no sign-in window is made";
  auto picture = data.Path() / "picture.png";
  std::ofstream(picture) << "png";
  auto second = Start({"--headless", picture.string()}, "second");
  EXPECT_EQ(ExitCode(second), 0) << Errors(second);
  EXPECT_TRUE(Eventually([&] { return Errors(first).find("activation: file") != std::string::npos; }));
  // The path is outside input and stays out of the trace.
  EXPECT_EQ(Errors(first).find(picture.string()), std::string::npos);
  EXPECT_TRUE(Eventually([&] { return TemporaryCopies() == std::vector<std::string>{"png"}; }));

  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(ExitCode(first), 0);
  EXPECT_NE(Errors(first).find("the session is ending"), std::string::npos);
}

TEST_F(ProgramTest, AStartWithoutLanguageSettingsMakesTheEventDatabaseAndKeepsRunning) {
  auto first = Start({"--headless"}, "first", {"LANG=C", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="});
  EXPECT_TRUE(Eventually([&] { return fs::is_regular_file(data.Path() / "Database" / "logger.db"); })) << Errors(first);
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(ExitCode(first), 0) << Errors(first);
}

TEST_F(ProgramTest, ASocketLeftByAKilledInstanceDoesNotStopTheNextStart) {
  auto first = Start({"--headless"}, "first");
  ASSERT_TRUE(Running(first));
  ::kill(first.pid, SIGKILL);
  EXPECT_EQ(ExitCode(first), 128 + SIGKILL);
  auto next = Start({"--headless"}, "next");
  EXPECT_TRUE(Running(next)) << Errors(next);
  ::kill(next.pid, SIGHUP);
  EXPECT_EQ(ExitCode(next), 0);
}

// One long line from a server reaches every log of the program: the reply's reason phrase is cut,
// and what is logged is bounded and scrubbed in one pass.
TEST_F(ProgramTest, ASettingsReplyWithAVeryLongReasonPhraseIsLoggedOnceAndBounded) {
  const std::string reason(99'000, 'r');
  Lumiva::Testing::RawHttpServer backend([&](const Lumiva::Testing::RawExchange&) {
    return "HTTP/1.1 500 " + reason + "\r\nContent-Length: 0\r\n\r\n";
  });
  auto child = Start({"--headless"}, "reason", {"LUMIVA_CONFIG_BACKEND_BASEURL=" + backend.BaseUrl() + "/api/"});
  ASSERT_TRUE(Running(child)) << Errors(child).substr(0, 2000);
  ASSERT_TRUE(Eventually([&] { return !StoredCrashes().empty(); })) << Errors(child).substr(0, 2000);
  ::kill(child.pid, SIGTERM);
  EXPECT_EQ(ExitCode(child), 0) << Errors(child).substr(0, 2000);

  std::vector<std::string> statusFailures;
  for (const auto& crash : StoredCrashes())
    if (crash.find(" 500 ") != std::string::npos) statusFailures.push_back(crash);
  ASSERT_EQ(statusFailures.size(), 1u);
  EXPECT_LT(statusFailures[0].size(), 16u * 1024);
  EXPECT_NE(statusFailures[0].find(std::string(1000, 'r')), std::string::npos);
  EXPECT_EQ(statusFailures[0].find(std::string(1025, 'r')), std::string::npos);
  std::istringstream lines(Errors(child));
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 65u * 1024);
}

TEST_F(ProgramTest, WithoutADisplayTheProgramSaysSoAndEndsWithStatusOne) {
  auto child = Start({}, "nodisplay");
  EXPECT_EQ(ExitCode(child), 1);
  EXPECT_NE(Errors(child).find("cannot open a window"), std::string::npos) << Errors(child);
}

TEST_F(ProgramTest, TheVersionNeedsNoDisplay) {
  auto child = Start({"--version"}, "version");
  EXPECT_EQ(ExitCode(child), 0);
  EXPECT_EQ(Errors(child), "");
}

}  // namespace
