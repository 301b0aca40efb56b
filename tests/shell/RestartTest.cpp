#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "analytics/AnalyticsServices.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/ApplicationData.h"
#include "platform/ui/navigation/Page.h"
#include "shell/App.h"
#include "shell/ProgramMain.h"
#include "shell/SingleInstance.h"
#include "shell/StartupHooks.h"
#include "tests/support/AppFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"

namespace RestartSamples {

// The first page of the old instance: once it is shown, the application asks to be started again,
// as the new instance only the probe below.
class RestartingPage : public Platform::UI::Page {
 public:
  RestartingPage() {
    Loaded.add([](const auto&, const auto&) {
      LumivaPro::App::Current()->RequestRestart({"--gtest_filter=RestartChildProcess.TheNewInstanceFindsTheSocketReleased"});
    });
  }
};

}  // namespace RestartSamples

PLATFORM_TYPE(RestartSamples::RestartingPage) { type.Base<Platform::UI::Page>(); }

namespace {

using namespace std::chrono_literals;
using LumivaPro::SingleInstance;

constexpr const char* MarkerVariable = "LUMIVA_RESTART_MARKER";
constexpr const char* OldProcessVariable = "LUMIVA_RESTART_OLD_PROCESS";

std::filesystem::path InstanceSocket() {
  return SingleInstance::SocketPath(Platform::Storage::ApplicationData::LocalFolderPath());
}

// Run by the test below in a process of its own; skipped when run directly. The real start-up
// runs until its first page, which asks for the restart.
TEST(RestartChildProcess, TheOldInstanceRestartsFromItsFirstPage) {
  if (!std::getenv(MarkerVariable)) GTEST_SKIP() << "only as a child process";
  LumivaPro::Analytics::ProvideServices();
  LumivaPro::Analytics::RegisterStartupHooks();
  auto page = Platform::Runtime::Type::Of<RestartSamples::RestartingPage>();
  LumivaPro::StartupHooks::SetPages({page, page});
  ::setenv(OldProcessVariable, std::to_string(::getpid()).c_str(), 1);
  LumivaPro::Program::Main({"--headless"});
  ADD_FAILURE() << "the program ended instead of starting again";
}

// What the program runs as when started again: the old instance's socket must be gone before this
// process begins, so that it becomes the instance itself.
TEST(RestartChildProcess, TheNewInstanceFindsTheSocketReleased) {
  const char* marker = std::getenv(MarkerVariable);
  const char* old = std::getenv(OldProcessVariable);
  if (!marker || !old) GTEST_SKIP() << "only as a restarted child process";
  std::string found;
  // The same process, started again, not a new one beside it.
  if (std::to_string(::getpid()) != old) found += "another process; ";
  auto socket = InstanceSocket();
  if (std::filesystem::exists(socket)) found += "the old socket is still there; ";
  if (SingleInstance::Send(socket, {}, 1s) != SingleInstance::HandOver::NoInstance) found += "an instance answers; ";
  if (!SingleInstance::Listen(socket, [](LumivaPro::ActivationRequest) {})) found += "cannot become the instance; ";
  Lumiva::Testing::WriteText(marker, found.empty() ? "released" : found);
  EXPECT_EQ(found, "");
}

TEST(RestartTest, ARequestedRestartStartsTheProgramAgainOnlyOnceTheSocketIsReleased) {
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory runtime;
  auto marker = folders.Temporary() / "restarted";
  // Real processes take real time to start; the wait ends when the child does.
  int status = Lumiva::Testing::RunThisTestProgram(
      "RestartChildProcess.TheOldInstanceRestartsFromItsFirstPage",
      {{MarkerVariable, marker.string()}, {"XDG_RUNTIME_DIR", runtime.Path().string()}}, 60s);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Lumiva::Testing::ReadText(marker), "released");
}

}  // namespace
