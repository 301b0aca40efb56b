/*
 * Gives the host's tests a real window on a display and the means to drive it. SetUp builds a main
 * loop on the dispatcher, opens a window, waits until it is drawn and gives it the keyboard;
 * TearDown undoes this in reverse. Input comes from outside, through xdotool started by Run, and
 * the waiting helpers then run the loop until its effects have been handled. Waits go through
 * WaitFor, except where Run is told not to serve the loop.
 */
#include "tests/platform/host/DesktopTest.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

#include "platform/host/Desktop.h"
#include "platform/threading/Dispatcher.h"
#include "tests/platform/host/XServer.h"

// Handed to the spawned programs, so they see the same environment, the display included, as this
// process.
extern char** environ;

namespace Lumiva::Testing {

namespace {
constexpr std::chrono::seconds kProgramLimit{20};
}  // namespace

void DesktopTest::SetUpTestSuite() {
  ASSERT_TRUE(Platform::Host::Desktop::Open()) << "the host's tests run on a virtual display (run-on-virtual-display.sh)";
}

void DesktopTest::SetUp() {
  DispatcherTest::SetUp();
  loop = std::make_unique<Platform::Host::MainLoop>(dispatcher);
  window = Platform::UI::Window::Create();
  host = std::make_unique<Platform::Host::HostWindow>(window);
  window->Activate();
  // The focus is requested only after the first paint, when the window is known to be on the
  // display.
  ASSERT_TRUE(WaitFor([&] { return host->PaintCount() > 0; })) << "the window was never drawn";
  Focus(*host);
}

void DesktopTest::TearDown() {
  // The host goes before the window it was built on, and the loop before the base fixture ends the
  // dispatcher.
  host.reset();
  // The window is null if SetUp stopped early, and a test may already have closed it.
  if (window && !window->IsClosed()) window->Close();
  window.reset();
  loop.reset();
  DispatcherTest::TearDown();
}

bool DesktopTest::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  loop->RunUntil(done, std::chrono::steady_clock::now() + limit);
  // The answer is the condition itself, asked once more after the loop ends, so `done` has to bear
  // being called again after it was true.
  return done();
}

// Gives the program's exit code, or -1 when it could not be started, was ended by a signal or ran
// past the limit.
int DesktopTest::Run(const std::vector<std::string>& command, std::string* output, const std::string& input,
                     Serve serve) {
  int out[2], in[2];
  // Close-on-exec keeps the original pipe ends out of the child, which gets just the duplicates at
  // 0 and 1. If it inherited the write end of its own input, it would never see that input end.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The argument array needs writable strings, so the words are copied; the copies outlive the
  // spawn.
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The closes below drop the child's ends in this process. With out[1] still open here, the
  // waiter's read would never reach the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return -1;
  }
  std::atomic<bool> ended{false};
  std::promise<void> reaped;
  auto waited = reaped.get_future();
  std::string text;
  int status = -1;
  // The program may need this window's answers (a clipboard request), so the loop keeps running
  // while a thread waits for the program.
  std::thread waiter([&, write = in[1], read = out[0]] {
    if (!input.empty()) [[maybe_unused]] auto written = ::write(write, input.data(), input.size());
    ::close(write);
    char buffer[4096];
    for (ssize_t got; (got = ::read(read, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(read);
    ::waitpid(pid, &status, 0);
    // Set only after the output is read and the program reaped, so whoever sees it true finds both
    // complete.
    ended = true;
    reaped.set_value();
    // An empty piece of work wakes the loop, so that it looks at `ended` again without waiting for
    // some other event.
    if (serve == Serve::Yes) dispatcher->Post(Platform::Threading::DispatcherPriority::Normal, [] {});
  });
  // A program that waits for something that never comes (xdotool's --sync) is ended at the limit,
  // a backstop only, and counts as failed.
  const bool done = serve == Serve::Yes ? WaitFor([&] { return ended.load(); }, kProgramLimit)
                                        : waited.wait_for(kProgramLimit) == std::future_status::ready;
  // Ending the program lets the waiter's waitpid return, without which the join would hang.
  if (!done) ::kill(pid, SIGKILL);
  // `text` and `status` are written by the waiter, so they are read only after the join.
  waiter.join();
  if (output) *output = text;
  return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int DesktopTest::Tool(std::vector<std::string> arguments) {
  // Only a word that is exactly "%w" is replaced by the test window's id.
  for (auto& word : arguments)
    if (word == "%w") word = Id();
  arguments.insert(arguments.begin(), "xdotool");
  return Run(arguments);
}

void DesktopTest::Focus(Platform::Host::HostWindow& shown) {
  std::string id = std::to_string(shown.NativeId());
  ASSERT_EQ(Run({"xdotool", "windowfocus", "--sync", id}), 0);
  // xdotool waits for the display's side of the change; this waits until the host has handled the
  // event as well.
  ASSERT_TRUE(WaitFor([&] { return shown.HasFocus(); })) << "the window did not get the keyboard";
}

// Rounds after scaling, not before: 10.5 at scale 2 is device pixel 21.
std::string DesktopTest::Device(double view) const { return std::to_string(std::lround(view * Scale())); }

void DesktopTest::MoveTo(double x, double y) {
  ASSERT_EQ(Tool({"mousemove", "--window", "%w", Device(x), Device(y)}), 0);
  Settle();
}

void DesktopTest::Settle() {
  // Idle work runs only once the desktop has nothing pending for us and the dispatcher is empty.
  bool ran = false;
  dispatcher->Post(Platform::Threading::DispatcherPriority::Idle, [&] { ran = true; });
  ASSERT_TRUE(WaitFor([&] { return ran; }));
}

void DesktopTest::Drawn() {
  // Painting follows the display's frames, which are no work of the dispatcher's: wait for both
  // to be done.
  for (int round = 0; round == 0 || host->HasDamageToPaint(); ++round) {
    // Settling can bring new damage, so the loop goes round again until none is left, at least
    // once and at most 20 times.
    ASSERT_LT(round, 20) << "the window never stopped being damaged";
    Settle();
    ASSERT_TRUE(WaitFor([&] { return !host->HasDamageToPaint(); }));
    Settle();
  }
}

std::shared_ptr<Platform::Graphics::Bitmap> DesktopTest::Screen(int x, int y, int width, int height) {
  int s = Scale();
  // The display counts device pixels: at scale 2, an area 10 wide is read as 20 pixels, with rows
  // of 80 bytes at four bytes each.
  auto pixels = XServer::ReadPixels(host->NativeId(), x * s, y * s, width * s, height * s);
  return Platform::Graphics::Bitmap::Create({static_cast<std::uint32_t>(width * s), static_cast<std::uint32_t>(height * s)},
                                            pixels, static_cast<std::uint32_t>(width * s * 4));
}

}  // namespace Lumiva::Testing
