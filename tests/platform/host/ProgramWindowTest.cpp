#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/XServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The real program on the virtual display, as the README starts it; its standard error goes to a
// file, and xdotool finds its window.
class ProgramWindowTest : public ::testing::Test {
 protected:
  static std::vector<std::string> Environment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
      if (std::string(*entry).rfind("LUMIVA_DATA_DIR=", 0) != 0 && std::string(*entry).rfind("LUMIVA_CACHE_DIR=", 0) != 0)
        environment.emplace_back(*entry);
    return environment;
  }

  pid_t Start(std::vector<std::string> arguments) {
    auto environment = Environment();
    environment.push_back("LUMIVA_DATA_DIR=" + data.Path().string());
    environment.push_back("LUMIVA_CACHE_DIR=" + (folder.Path() / "cache").string());
    started = Spawn(Lumiva::Testing::BesideProgram("LumivaPro").string(), std::move(arguments), environment,
                    errors.c_str());
    return started;
  }

  // A test that stopped early leaves no program behind for the next one to find.
  void TearDown() override {
    if (started > 0 && ::waitpid(started, nullptr, WNOHANG) == 0) {
      ::kill(started, SIGKILL);
      ::waitpid(started, nullptr, 0);
    }
  }

  static pid_t Spawn(const std::string& program, std::vector<std::string> arguments,
                     const std::vector<std::string>& environment, const char* errorFile, const char* outputFile = "/dev/null") {
    std::vector<std::string> entries = environment;
    std::string path = program;
    std::vector<char*> argv{path.data()}, envp;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static int ExitCode(pid_t pid, std::chrono::milliseconds limit = 20s) {
    int code = Lumiva::Testing::ExitCodeOf(pid, limit);
    if (code == -1) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    return code;
  }

  // The program's window, found by its title. A search fails outright when a window goes away
  // while it looks (the program's start makes and drops some): it is asked again, within 20 s.
  unsigned long Window() {
    auto found = folder.Path() / "found";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    do {
      auto pid = Spawn("timeout", {"20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^LumivaPro$"},
                       Environment(), "/dev/null", found.c_str());
      if (ExitCode(pid) == 0) {
        std::istringstream text(Read(found));
        unsigned long id = 0;
        text >> id;
        if (id != 0) return id;
      }
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
  }

  // A start that becomes the instance: its window shows, and a close ends it.
  void ExpectANewStartToShowItsWindow() {
    auto next = Start({});
    auto shown = Window();
    ASSERT_NE(shown, 0u) << Read(errors);
    Lumiva::Testing::XServer::AskToClose(shown);
    EXPECT_EQ(ExitCode(next), 0) << Read(errors);
  }

  // xdotool, to its end.
  int Tool(const std::vector<std::string>& arguments) {
    return ExitCode(Spawn("xdotool", arguments, Environment(), "/dev/null"));
  }

  Lumiva::Testing::TempDirectory data;
  Lumiva::Testing::TempDirectory folder;
  pid_t started = -1;
  std::filesystem::path errors = folder.Path() / "errors";
};

TEST_F(ProgramWindowTest, TheProgramOpensItsWindowAndAnAcceptedCloseEndsIt) {
  auto pid = Start({});
  auto id = Window();
  ASSERT_NE(id, 0u) << Read(errors);
  // The sign-in window was made with the window: its store is there, private to the user.
  struct stat store {};
  EXPECT_EQ(::stat((data.Path() / "WebAuthentication").c_str(), &store), 0) << Read(errors);
  EXPECT_EQ(store.st_mode & 07777, 0700u);
  Lumiva::Testing::XServer::AskToClose(id);
  EXPECT_EQ(ExitCode(pid), 0) << Read(errors);
  EXPECT_EQ(Read(errors).find("suspension did not finish"), std::string::npos) << Read(errors);
}

TEST_F(ProgramWindowTest, AWindowTheDesktopDestroysEndsTheProgramAndTheNextStartOpensOne) {
  auto pid = Start({});
  auto id = Window();
  ASSERT_NE(id, 0u) << Read(errors);
  ASSERT_EQ(Tool({"windowclose", std::to_string(id)}), 0);
  // As a close does, at once: the process does not stay behind, hidden, holding its socket.
  EXPECT_EQ(ExitCode(pid, 2s), 0) << Read(errors);
  auto said = Read(errors);
  EXPECT_NE(said.find("the window was destroyed by the desktop"), std::string::npos) << said;
  // A paint that crossed the destruction names a window the server no longer has: no reason to end
  // with an error.
  EXPECT_EQ(said.find("X Window System error"), std::string::npos) << said;
  ExpectANewStartToShowItsWindow();
}

TEST_F(ProgramWindowTest, AKilledInstanceDoesNotSwallowTheNextStart) {
  auto pid = Start({});
  ASSERT_NE(Window(), 0u) << Read(errors);
  ::kill(pid, SIGKILL);
  EXPECT_EQ(ExitCode(pid), 128 + SIGKILL);
  // Its socket is left; nobody answers there, so the next start is the instance.
  ExpectANewStartToShowItsWindow();
}

TEST_F(ProgramWindowTest, TheSessionsEndReachesTheProgramThroughTheDesktopsLoop) {
  auto pid = Start({});
  ASSERT_NE(Window(), 0u) << Read(errors);
  ::kill(pid, SIGTERM);
  EXPECT_EQ(ExitCode(pid), 0);
  EXPECT_NE(Read(errors).find("the session is ending (signal 15)"), std::string::npos) << Read(errors);
}

}  // namespace
