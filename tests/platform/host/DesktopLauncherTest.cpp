/*
 * Checks which addresses the launcher hands to the desktop's handler, by having a real handler
 * write down what it gets. The outer fixture writes a shell script, a desktop entry and a list of
 * defaults into a temporary folder, then starts this test program again for one named inner case,
 * with the environment pointing at that folder. The inner case installs the launcher, launches
 * addresses through a live window and reads the record back. Its verdict returns as the child's
 * exit code, which the outer test expects to be 0.
 */
#include "platform/host/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/platform/host/DesktopTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TraceCapture.h"

using Platform::UI::Launcher;
namespace fs = std::filesystem;

namespace {

// The desktop's handlers are read once per process: each case registers a recording handler in
// data and configuration folders of its own and runs in a process of its own.
class DesktopLauncherTest : public ::testing::Test {
 protected:
  // The handler records the address it is started with; `entry` adds to its desktop entry.
  int RunCase(const std::string& name, const std::string& entry = {}) {
    auto handler = folder.Path() / "record";
    // `>>` appends, so several launches in one case leave one line each instead of overwriting
    // each other. `$1` is the address, put there by the `%u` of the Exec line below.
    Lumiva::Testing::WriteText(handler, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Record().string() + "'\n");
    fs::permissions(handler, fs::perms::owner_all);
    // `entry` comes last but still inside the [Desktop Entry] group, so a line such as
    // "Path=...\n" becomes one more key of this handler.
    Lumiva::Testing::WriteText(folder.Path() / "data" / "applications" / "lumiva-recorder.desktop",
                               "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Recorder\n"
                               "NoDisplay=true\n"
                               "Exec=" + handler.string() + " %u\n"
                               "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n" +
                                   entry);
    Lumiva::Testing::WriteText(folder.Path() / "config" / "mimeapps.list",
                               "[Default Applications]\n"
                               "x-scheme-handler/http=lumiva-recorder.desktop\n"
                               "x-scheme-handler/https=lumiva-recorder.desktop\n"
                               "x-scheme-handler/mailto=lumiva-recorder.desktop\n");
    // `name` has to match a DesktopLauncherCase test below. The record's path travels in the
    // environment too, and its presence tells the inner case that it may run.
    return Lumiva::Testing::RunThisTestProgram("DesktopLauncherCase." + name,
                                               {{"XDG_DATA_HOME", (folder.Path() / "data").string()},
                                                {"XDG_CONFIG_HOME", (folder.Path() / "config").string()},
                                                {"LUMIVA_LAUNCH_RECORD", Record().string()}},
                                               std::chrono::seconds(60));
  }
  fs::path Record() const { return folder.Path() / "launched"; }

  Lumiva::Testing::TempDirectory folder;
};

TEST_F(DesktopLauncherTest, AddressesThatPassReachTheDefaultHandlerExactly) {
  EXPECT_EQ(RunCase("AddressesThatPass"), 0);
}

TEST_F(DesktopLauncherTest, OtherAddressesNeverReachTheHandler) { EXPECT_EQ(RunCase("OtherAddresses"), 0); }

TEST_F(DesktopLauncherTest, AHandlerThatCannotStartGivesFalse) {
  // Its working folder is missing.
  EXPECT_EQ(RunCase("HandlerFails", "Path=" + (folder.Path() / "missing").string() + "\n"), 0);
}

// The cases, in the processes above.
class DesktopLauncherCase : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    const char* record = std::getenv("LUMIVA_LAUNCH_RECORD");
    // The skip returns from here with the member `record` still empty, which is how TearDown knows
    // that the base fixture was never set up.
    if (!record) GTEST_SKIP() << "only as a child process";
    this->record = record;
    // The base comes first because it creates the `host` that the launcher is built on.
    DesktopTest::SetUp();
    Launcher::Install(std::make_shared<Platform::Host::DesktopLauncher>(*host));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a skip in SetUp.
    if (!record.empty()) DesktopTest::TearDown();
  }

  bool Launch(const std::string& address) {
    // The task is completed while the desktop's loop runs, so the loop is driven until then; only
    // afterwards is the result read.
    auto task = Launcher::LaunchUriAsync(address);
    EXPECT_TRUE(WaitFor([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // What reached the handler, once it holds `count` addresses.
  std::vector<std::string> Launched(std::size_t count) {
    std::vector<std::string> lines;
    // The script writes from a process of its own, so the file is read again until enough lines
    // are there. Each attempt starts from an empty list, or lines of an earlier read would count
    // twice. A missing file is an answer only when no address is expected.
    Lumiva::Testing::Eventually([&] {
      lines.clear();
      if (!fs::exists(record)) return count == 0;
      std::istringstream text(Lumiva::Testing::ReadText(record));
      for (std::string line; std::getline(text, line);) lines.push_back(line);
      return lines.size() >= count;
    });
    // Handlers started one after another may append in a different order, so the lines are sorted
    // and callers compare them with a sorted list.
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  Lumiva::Testing::RestoreGlobalSlots slots;
  fs::path record;
};

TEST_F(DesktopLauncherCase, AddressesThatPass) {
  std::vector<std::string> addresses{"http://example.test/profile/ana",
                                     "https://example.test:8443/a%20b/?q=1&r=%C3%A4#part",
                                     "mailto:support@example.test?subject=Hello%20there"};
  for (const auto& address : addresses) EXPECT_TRUE(Launch(address)) << address;
  std::sort(addresses.begin(), addresses.end());
  // The wait ends at three lines or more, and the comparison is with the whole list, so an extra
  // or altered address fails as well.
  EXPECT_EQ(Launched(3), addresses);
}

TEST_F(DesktopLauncherCase, OtherAddresses) {
  Lumiva::Testing::TraceCapture trace;
  for (const char* address : {"file:///etc/passwd", "javascript:x", "profile/ana", "/etc/passwd", "ftp://example.test/"})
    EXPECT_FALSE(Launch(address)) << address;
  // Five refused addresses, five trace lines: a refusal is reported and not just returned as
  // false.
  EXPECT_EQ(trace.Lines().size(), 5u);
  // Started after the others: a refused address that had reached the handler would be recorded
  // beside it.
  ASSERT_TRUE(Launch("https://example.test/last"));
  EXPECT_EQ(Launched(1), std::vector<std::string>{"https://example.test/last"});
}

TEST_F(DesktopLauncherCase, HandlerFails) {
  Lumiva::Testing::TraceCapture trace;
  EXPECT_FALSE(Launch("https://example.test/sign-in?token=secret"));
  // The one line has to name the host, so that the failure can be traced, while the query with its
  // token stays out of it.
  ASSERT_EQ(trace.Lines().size(), 1u);
  const auto line = trace.Lines().front();
  EXPECT_NE(line.find("example.test"), std::string::npos) << line;
  EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
