/*
 * Launches the desktop program as a child process with throwaway data and cache folders, waits
 * until its window is visible, lets it settle, then reads its processor time twice from /proc to
 * see what it costs while nobody touches it. The helpers share nothing but the process id that
 * Spawn returns: the tick and thread counts need the process still there, so they are read before
 * it is told to stop and reaped. The result is in the counters; the reported time also covers
 * start-up and the waits.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program beside this benchmark's build, or LUMIVA_PROGRAM.
fs::path Program() {
  if (const char* named = std::getenv("LUMIVA_PROGRAM")) return named;
  // Drops the executable's own name and then two folders: build/test/bench/host/bench_host leads
  // to build/test/LumivaPro.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "LumivaPro";
}

pid_t Spawn(const std::string& program, std::vector<std::string> arguments, const std::vector<std::string>& extra) {
  // The extra entries go ahead of the inherited ones, so a lookup that takes the first match finds
  // them even if this process has the same variable set.
  std::vector<std::string> environment = extra;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv, envp;
  // argv and envp only point into these strings, so neither vector may change between here and the
  // spawn.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // A bare name such as xdotool is searched for on PATH, a name with a slash is used as it is.
  // Failure comes back as the return value, not through errno.
  int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start " + program);
  return pid;
}

// Blocks until the child ends and reaps it. The result is the raw wait status, not the exit code.
int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// User and system time of the whole process, in clock ticks (fields 14 and 15 of its stat line).
long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The program name in field 2 stands in parentheses and may itself hold spaces or parentheses,
  // so the split starts after the last one. Skipping ") " lands on field 3, hence the loop's first
  // index.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int at = 3; fields >> field; ++at) {
    if (at == 14) user = std::stol(field);
    if (at == 15) {
      system = std::stol(field);
      break;
    }
  }
  return user + system;
}

int Threads(pid_t pid) { return static_cast<int>(std::distance(fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"), {})); }

// The real program's empty window at rest on the virtual display: the processor time its whole
// process takes over 10 s, as a share of one core. Goal: under 0.5 %.
//   tests/platform/host/run-on-virtual-display.sh build/test/bench/host/bench_host --benchmark_filter=Idle
void BM_IdleProgramWindow(benchmark::State& state) {
  auto folder = fs::temp_directory_path() / ("lumiva-idle-" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(folder);
    pid_t program = Spawn(Program(), {}, {"LUMIVA_DATA_DIR=" + (folder / "data").string(),
                                          "LUMIVA_CACHE_DIR=" + (folder / "cache").string()});
    // With --sync the search ends only once a matching visible window exists, so waiting for it is
    // waiting for the window.
    pid_t search = Spawn("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^LumivaPro$"}, {});
    Wait(search);
    // The start-up sequence and the first frames are over well within this.
    std::this_thread::sleep_for(5s);
    long before = ProcessorTicks(program);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(10s);
    long after = ProcessorTicks(program);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // At 100 ticks a second, 5 ticks over 10 s give 100 * 5 / 100 / 10 = 0.5 %; a single tick is
    // then 0.1 %, the finest step this can show.
    state.counters["core_percent"] =
        100.0 * static_cast<double>(after - before) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
    state.counters["threads"] = Threads(program);
    ::kill(program, SIGTERM);
    // The program must be gone before its folder is removed, or it could still be writing there.
    Wait(program);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_IdleProgramWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
