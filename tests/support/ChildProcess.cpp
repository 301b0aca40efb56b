/*
 * Starts child processes with posix_spawn and turns the way they end into a plain exit code or a
 * bool. RunThisTestProgram re-executes the running binary with a test filter and an altered
 * environment, and RanInChildWithin builds on it to put the current test under a deadline.
 * WaitForExit bounds the waiting and leaves the child uncollected, so Reap follows it to fetch the
 * status and clear the zombie. RunProgram instead drains the child's standard output through a
 * pipe before it reaps.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace Lumiva::Testing {

namespace {

// Waits until `pid` ends or `limit` has passed; false on time-out. A process descriptor follows
// the child through an exec of itself.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (descriptor < 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool ended = false;
  for (;;) {
    // The time left is worked out afresh on each pass, so a poll interrupted by a signal goes on
    // with the remainder and not with the full limit. Less than a whole millisecond truncates to 0
    // and counts as timed out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd entry{descriptor, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    // A process descriptor becomes readable when the process terminates. The child stays a zombie,
    // so its pid cannot be reused before Reap.
    if (ready > 0) {
      ended = true;
      break;
    }
    if (ready < 0 && errno != EINTR) {
      ended = true;
      break;
    }
  }
  ::close(descriptor);
  return ended;
}

// Collects the ended (or ending) child's wait status; false when it cannot be had.
bool Reap(pid_t pid, int& status) {
  // A signal can interrupt waitpid without the child having ended, so EINTR only means trying
  // again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

int RunThisTestProgram(const std::string& filter, const std::map<std::string, std::string>& environment,
                       std::optional<std::chrono::milliseconds> limit) {
  // The link is resolved here because in the child /proc/self would mean the child itself.
  std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filterArgument = "--gtest_filter=" + filter;
  std::vector<char*> argv{executable.data(), filterArgument.data(), nullptr};

  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    std::string variable(*entry);
    // Inherited variables that the caller overrides are left out, so no name appears twice: with
    // A=1 inherited and {A, 2} given, the child gets just A=2.
    if (!environment.count(variable.substr(0, variable.find('=')))) variables.push_back(std::move(variable));
  }
  for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers are taken once the list is complete, since a growing vector moves its strings and
  // would leave them dangling.
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  const bool ended = !limit || WaitForExit(pid, *limit);
  // SIGKILL cannot be caught or ignored, so the blocking Reap below has an end to wait for.
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  if (!Reap(pid, status)) return -1;
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RanInChildWithin(std::chrono::milliseconds deadline) {
  static constexpr const char* kChild = "LUMIVA_TEST_DEADLINE_CHILD";
  // The variable marks the child. Without this test the child would start a child of its own, and
  // so on.
  if (std::getenv(kChild)) return false;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  EXPECT_EQ(RunThisTestProgram(name, {{kChild, "1"}}, deadline), 0)
      << name << " failed, or did not end within " << deadline.count() << " ms, in its child process";
  return true;
}

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is looked at before the clock, so one that already holds gives true even with a
  // limit of zero.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (!WaitForExit(pid, std::chrono::seconds(20)) || !Reap(pid, status)) return -1;
  // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  ProgramResult result;
  int output[2];
  // Close-on-exec keeps both pipe ends out of the new program, while the copy that dup2 makes as
  // its standard output stays open.
  if (::pipe2(output, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  // The parent's write end is closed by now, so read gives 0 once the child's side is closed.
  // Reading comes before reaping because a child that fills the pipe would block and never end.
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t read = ::read(output[0], buffer, sizeof buffer);
      if (read > 0) result.Output.append(buffer, static_cast<std::size_t>(read));
      else if (read == 0 || errno != EINTR) break;
    }
  }
  ::close(output[0]);
  if (spawned != 0) return result;
  int status = 0;
  if (!Reap(pid, status)) return result;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace Lumiva::Testing
