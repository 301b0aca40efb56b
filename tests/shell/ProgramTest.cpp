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

  // Whether the child starts with the session's end signals blocked. The program blocks them first
  // thing; before that the loader runs, and a signal then is no part of the program's start-up.
  enum class EndSignals { Open, Blocked };

  // `extra` replaces variables of this process's environment.
  Child Start(std::vector<std::string> arguments, const std::string& name, std::vector<std::string> extra = {},
              EndSignals signals = EndSignals::Open) {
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
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (signals == EndSignals::Blocked) {
      sigset_t blocked;
      sigemptyset(&blocked);
      for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&blocked, signal);
      posix_spawnattr_setsigmask(&attributes, &blocked);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    EXPECT_EQ(posix_spawn(&child.pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()), 0);
    posix_spawnattr_destroy(&attributes);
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

  // A file that passes for a picture: the PNG signature, then anything.
  fs::path Picture(const std::string& name) const {
    auto path = data.Path() / name;
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n" << name;
    return path;
  }

  static std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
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
  auto picture = Picture("picture.png");
  auto second = Start({"--headless", picture.string()}, "second");
  EXPECT_EQ(ExitCode(second), 0) << Errors(second);
  EXPECT_TRUE(Eventually([&] { return Errors(first).find("activation: file") != std::string::npos; }));
  // The path is outside input and stays out of the trace.
  EXPECT_EQ(Errors(first).find(picture.string()), std::string::npos);
  EXPECT_TRUE(Eventually([&] { return TemporaryCopies() == std::vector<std::string>{"\x89PNG\r\n\x1a\npicture.png"}; }));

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

TEST_F(ProgramTest, StartsWithAFileLeaveNoCopyBehindAndWhatAKilledOneLeftGoesAfterADay) {
  auto temporary = cache.Path() / "Temp";
  fs::create_directories(temporary);
  std::ofstream(temporary / "tmpleft") << "left";
  std::ofstream(temporary / "tmpfresh") << "fresh";
  fs::last_write_time(temporary / "tmpleft", fs::file_time_type::clock::now() - std::chrono::hours(25));
  auto picture = Picture("picture.png");
  auto copied = [&] {
    auto copies = TemporaryCopies();
    return std::count(copies.begin(), copies.end(), "\x89PNG\r\n\x1a\npicture.png") == 1;
  };
  for (int start = 0; start < 10; ++start) {
    SCOPED_TRACE(start);
    auto child = Start({"--headless", picture.string()}, "start");
    ASSERT_TRUE(Eventually(copied)) << Errors(child);
    ::kill(child.pid, SIGTERM);
    ASSERT_EQ(ExitCode(child), 0) << Errors(child);
  }
  // Another process's fresh file is not this one's to judge.
  EXPECT_EQ(TemporaryCopies(), std::vector<std::string>{"fresh"});
}

TEST_F(ProgramTest, AFileThatIsMissingOrNotAPictureIsSaidOnceAndTheProgramGoesOnWithoutIt) {
  std::ofstream(data.Path() / "passwd") << "root:x:0:0:root:/root:/bin/bash\n";
  const std::pair<fs::path, std::string> cases[] = {
      {data.Path() / "missing.png", "does not exist"},
      {data.Path() / "passwd", "is not a picture (PNG, JPEG or BMP)"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path.filename().string());
    auto child = Start({"--headless", path.string()}, "start");
    ASSERT_TRUE(Running(child)) << Errors(child);
    ::kill(child.pid, SIGTERM);
    ASSERT_EQ(ExitCode(child), 0) << Errors(child);
    auto errors = Errors(child);
    EXPECT_EQ(Occurrences(errors, "trace: activation: \"" + path.string() + "\" " + why + "; it is not opened\n"), 1u)
        << errors;
    EXPECT_EQ(Occurrences(errors, "activation: file"), 0u) << errors;
    EXPECT_TRUE(TemporaryCopies().empty());
  }
}

// The shipped configuration names no backend: its requests are refused unsent, which is no crash.
TEST_F(ProgramTest, AStartWithNoBackendConfiguredRecordsNoCrashAndSaysSoOnce) {
  auto child = Start({"--headless"}, "start");
  const std::string said = "trace: service: The address Backend.BaseUrl is not configured; the request is not sent.\n";
  ASSERT_TRUE(Eventually([&] { return Occurrences(Errors(child), said) > 0; })) << Errors(child);
  ::kill(child.pid, SIGTERM);
  ASSERT_EQ(ExitCode(child), 0) << Errors(child);
  EXPECT_EQ(Occurrences(Errors(child), said), 1u) << Errors(child);
  EXPECT_TRUE(fs::exists(data.Path() / "Database" / "logger.db"));
  EXPECT_TRUE(StoredCrashes().empty());
}

// Start-up work on the thread pool meets the process's end at every stage: the program stops it
// and returns from main, its statics' destructors running, and never crashes.
TEST_F(ProgramTest, TheSessionsEndDuringStartUpEndsTheProgramCleanlyEveryTime) {
  auto store = data.Path() / "Database" / "logger.db";
  for (int run = 0; run < 100; ++run) {
    SCOPED_TRACE(run);
    // Each start is a first one: it makes the event store on the pool.
    fs::remove_all(store.parent_path());
    auto child = Start({"--headless"}, "start", {}, EndSignals::Blocked);
    // At once (registrations, the instance's socket), once the start-up sequence has begun, or
    // once it works on the event store.
    if (run % 3 == 1) {
      ASSERT_TRUE(Running(child)) << Errors(child);
    } else if (run % 3 == 2) {
      ASSERT_TRUE(Eventually([&] { return fs::exists(store); })) << Errors(child);
    }
    ::kill(child.pid, SIGTERM);
    ASSERT_EQ(ExitCode(child), 0) << Errors(child);
  }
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
