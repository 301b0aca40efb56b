/*
 * Shows the help view in a window with a scripted web view in place of a real browser and checks
 * which page it opens and how page notifications resize it. HelpAt writes the site's address to
 * the configuration, which has to happen before Show makes the view. The scripted web view must
 * also exist by then, so that the view under test picks it up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pages/UserControls/ZendeskWebView.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/window/Window.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/ScriptedWebView.h"
#include "tests/support/TraceCapture.h"

namespace {

using LumivaPro::UserControls::ZendeskWebView;

// The configured host followed by the view's own path to the help page.
constexpr const char* kHelp = "https://help.example/windows/help.html";

class HelpViewTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Platform::UI::Window::Create({800, 600});
  }
  // The configuration file is removed and then reloaded, so the host set by one test is not seen
  // by the next.
  void TearDown() override {
    window.reset();
    std::filesystem::remove(folders.Local() / "config.json");
    Platform::Storage::AppConfig::Reload();
    DispatcherTest::TearDown();
  }
  void HelpAt(const std::string& host) {
    Lumiva::Testing::WriteText(folders.Local() / "config.json", R"({"Site": {"HelpBaseUrl": ")" + host + R"("}})");
    // Rereads the file, since writing it alone does not change settings already loaded.
    Platform::Storage::AppConfig::Reload();
  }
  std::shared_ptr<ZendeskWebView> Show() {
    auto help = ZendeskWebView::Create();
    auto page = std::make_shared<Platform::UI::Grid>();
    page->Children().Append(help);
    window->Content(page);
    window->UpdateLayout();
    return help;
  }
  std::pair<double, double> Size(const ZendeskWebView& help) const {
    return {help.Zendesk()->Width(), help.Zendesk()->Height()};
  }

  // Declared first and so destroyed last: the global slots are restored after the other members
  // have gone.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TraceCapture trace;
  std::shared_ptr<Platform::UI::Window> window;
};

TEST_F(HelpViewTest, TheHelpPageLoadsOnceAndItsNotificationsResizeTheView) {
  HelpAt("https://help.example/");
  Lumiva::Testing::ScriptedWebView web;
  auto help = Show();
  ASSERT_TRUE(web.Live());
  EXPECT_EQ(web.Live()->navigations, std::vector<std::string>{kHelp});
  web.Load(kHelp);

  struct Row {
    const char* from;
    const char* value;
    std::pair<double, double> size;
  };
  // The rows run in order on one view, so each size is what the notifications so far have left. A
  // repeated "open" changes nothing, "close" from another host leaves 400 by 400, "close" from the
  // help page gives 130 by 60, and the unknown "resize" keeps that.
  for (const auto& row : {Row{kHelp, "open", {400, 400}}, Row{kHelp, "open", {400, 400}}, Row{kHelp, "Open", {400, 400}},
                          Row{"https://other.example/help.html", "close", {400, 400}}, Row{kHelp, "close", {130, 60}},
                          Row{kHelp, "resize", {130, 60}}}) {
    web.Notify(row.from, row.value);
    EXPECT_EQ(Size(*help), row.size) << row.from << " " << row.value;
  }
  // The web view gets its bounds from layout, so the new width shows there only after a pass.
  window->UpdateLayout();
  EXPECT_EQ(web.Live()->bounds.Width, 130);
}

TEST_F(HelpViewTest, WithoutAHelpPageNothingLoadsAndOneLineIsTraced) {
  Lumiva::Testing::ScriptedWebView web;
  Show();
  ASSERT_TRUE(web.Live());
  EXPECT_TRUE(web.Live()->navigations.empty());
  int lines = 0;
  // Adds one for each line that names the setting; the total of 1 rules out silence as well as
  // repeated tracing.
  for (const auto& line : trace.Lines()) lines += line.find("Site.HelpBaseUrl") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
