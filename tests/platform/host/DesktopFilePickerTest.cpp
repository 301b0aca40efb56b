#include "platform/host/DesktopFilePicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/platform/host/DesktopEvents.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;
using Lumiva::Testing::DesktopEvents;
namespace fs = std::filesystem;

namespace {

class DesktopFilePickerTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    FilePickers::SetService(std::make_shared<Platform::Host::DesktopFilePicker>(*host));
  }
  void TearDown() override {
    // No dialog stays for the next test, which shares the server: the window takes any still open
    // with it, and the loop sends that to the server.
    host.reset();
    Settle();
    DesktopTest::TearDown();
  }

  // The X id of the dialog titled `title` once the server has mapped it: the map event ends the
  // wait, the limit is a backstop. 0 when it never came.
  unsigned long Find(const std::string& title) {
    unsigned long id = 0;
    WaitFor([&] { return (id = DesktopEvents::ShownWindow(title)) != 0; }, std::chrono::seconds(20));
    return id;
  }
  // Enter in the save dialog, for a name that exists: the question is then asked. GTK checks the
  // typed name in the background before it answers, and now and then (under load, at scale 2) an
  // Enter that comes while it settles the entry's completion is taken without an answer: Enter is
  // pressed again while the save dialog shows, unanswered and unquestioned, up to three times.
  // The question's map event ends each wait; its limit is a backstop for the lost Enter only.
  template <class T>
  void EnterUntilAsked(const Platform::Threading::Task<T>& task) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Keys("Return");
      if (WaitFor([&] { return DesktopEvents::ShownWindow("Replace File") != 0; }, std::chrono::seconds(5))) break;
      ASSERT_FALSE(task.IsCompleted()) << "the dialog answered without asking";
      ASSERT_NE(DesktopEvents::ShownWindow("Save"), 0u) << "the save dialog went without asking";
    }
    Answer("Replace File");
  }
  // Gives the keyboard to the dialog titled `title` once it is shown.
  void Answer(const std::string& title) {
    dialog = title;
    auto id = Find(title);
    ASSERT_NE(id, 0u) << "no dialog \"" << title << "\"";
    ASSERT_EQ(Run({"xdotool", "windowfocus", "--sync", std::to_string(id)}, nullptr, {}, Serve::Yes), 0);
  }
  // Whether the dialog titled `title` is shown once what is pending has been taken.
  bool Shows(const std::string& title) {
    Settle();
    return DesktopEvents::ShownWindow(title) != 0;
  }
  bool Closes(const std::string& title) { return WaitFor([&] { return DesktopEvents::ShownWindow(title) == 0; }); }
  void Keys(const std::string& keys) { ASSERT_EQ(Run({"xdotool", "key", "--clearmodifiers", keys}, nullptr, {}, Serve::Yes), 0); }
  // Types `text` into the answered dialog and waits until its focused entry reads `shown` (and
  // what GTK's completion may add to it): only then does an Enter act on the whole text.
  void Type(const std::string& text, const std::string& shown) {
    ASSERT_EQ(Run({"xdotool", "type", "--delay", "2", text}, nullptr, {}, Serve::Yes), 0);
    ASSERT_TRUE(WaitFor([&] { return DesktopEvents::FocusedText(dialog).rfind(shown, 0) == 0; }))
        << "the entry reads \"" << DesktopEvents::FocusedText(dialog) << "\"";
  }
  // Opens the location entry and enters `path` there, in place of what it offers.
  void EnterLocation(const fs::path& path) {
    Keys("ctrl+l");
    Type(path.string(), path.string());
    Keys("Return");
  }

  template <class T>
  T Answered(const Platform::Threading::Task<T>& task) {
    EXPECT_TRUE(WaitFor([&] { return task.IsCompleted(); }, std::chrono::seconds(20))) << "the dialog never answered";
    return task.IsCompleted() ? task.Result() : T{};
  }

  static std::vector<fs::path> Paths(const std::vector<std::shared_ptr<StorageFile>>& files) {
    std::vector<fs::path> paths;
    for (const auto& file : files) paths.push_back(file->Path());
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // A save dialog, with the test's folder typed in front of the suggested name.
  Platform::Threading::Task<std::shared_ptr<StorageFile>> Save(
      const std::string& suggested, const std::string& defaultExtension,
      const std::vector<std::pair<std::string, std::vector<std::string>>>& choices) {
    FileSavePicker picker;
    picker.SuggestedFileName(suggested);
    picker.DefaultFileExtension(defaultExtension);
    picker.FileTypeChoices() = choices;
    auto task = picker.PickSaveFileAsync();
    Answer("Save");
    EXPECT_TRUE(WaitFor([&] { return DesktopEvents::FocusedText(dialog) == suggested; }));
    Keys("Home");
    Type((folder.Path() / "").string(), (folder.Path() / suggested).string());
    return task;
  }

  fs::path File(const std::string& name, const std::string& text = "picture") {
    auto path = folder.Path() / name;
    Lumiva::Testing::WriteText(path, text);
    return path;
  }

  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::TempDirectory folder;
  // The title of the dialog the keyboard was last given to.
  std::string dialog;
};

TEST_F(DesktopFilePickerTest, APathTypedIntoTheOpenDialogGivesThatFile) {
  File("a.png");
  auto chosen = File("b.png");
  FileOpenPicker picker;
  picker.FileTypeFilter() = {".jpg", ".png"};
  auto task = picker.PickSingleFileAsync();
  Answer("Open");
  EnterLocation(chosen);
  auto file = Answered(task);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Path(), chosen);
  EXPECT_FALSE(Shows("Open"));
}

TEST_F(DesktopFilePickerTest, EscapeGivesNull) {
  File("a.png");
  FileOpenPicker single;
  single.FileTypeFilter() = {"*"};
  auto one = single.PickSingleFileAsync();
  Answer("Open");
  Keys("Escape");
  EXPECT_EQ(Answered(one), nullptr);

  FileOpenPicker multiple;
  multiple.FileTypeFilter() = {".png"};
  auto many = multiple.PickMultipleFilesAsync();
  Answer("Open");
  Keys("Escape");
  EXPECT_TRUE(Answered(many).empty());
}

struct SaveCase {
  std::string suggested;
  std::string defaultExtension;
  std::vector<std::pair<std::string, std::vector<std::string>>> choices;
  std::string saved;
};

TEST_F(DesktopFilePickerTest, TheSaveDialogOffersTheSuggestedNameAndAddsTheExtension) {
  const std::pair<std::string, std::vector<std::string>> png{"PNG", {".png"}}, jpeg{"JPEG", {".jpg", ".jpeg"}};
  const SaveCase cases[] = {
      {"Holiday", ".png", {png, jpeg}, "Holiday.png"},
      {"Holiday", ".png", {jpeg, png}, "Holiday.png"},
      // Without a default, the type chosen in the dialog (the first) gives it.
      {"Holiday", "", {jpeg, png}, "Holiday.jpg"},
      {"Holiday.jpeg", ".png", {png, jpeg}, "Holiday.jpeg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved + " from " + c.suggested + " " + c.defaultExtension);
    auto task = Save(c.suggested, c.defaultExtension, c.choices);
    Keys("Return");
    auto file = Answered(task);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Path(), folder.Path() / c.saved);
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / c.saved));
    EXPECT_EQ(fs::file_size(folder.Path() / c.saved), 0u) << "created empty";
    fs::remove(folder.Path() / c.saved);
  }
}

TEST_F(DesktopFilePickerTest, CancellingTheSaveDialogGivesNullAndCreatesNothing) {
  auto task = Save("Nothing", ".png", {{"PNG", {".png"}}});
  Keys("Escape");
  EXPECT_EQ(Answered(task), nullptr);
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_F(DesktopFilePickerTest, OverwritingAnExistingFileAsksFirst) {
  auto existing = File("Old.png", "kept");
  auto task = Save("Old", ".png", {{"PNG", {".png"}}});
  // Declined, by Escape and by Enter: the dialog stays, and the file is untouched.
  for (const char* decline : {"Escape", "Return"}) {
    SCOPED_TRACE(decline);
    EnterUntilAsked(task);
    Keys(decline);
    ASSERT_TRUE(Closes("Replace File"));
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(Shows("Save"));
    Answer("Save");
  }
  EnterUntilAsked(task);
  Keys("alt+r");
  auto file = Answered(task);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Path(), existing);
  EXPECT_EQ(Lumiva::Testing::ReadText(existing), "kept") << "replacing is the caller's write";
  EXPECT_FALSE(Shows("Replace File"));
}

TEST_F(DesktopFilePickerTest, ADialogStillOpenWhenItsWindowGoesIsCancelled) {
  FileOpenPicker picker;
  auto task = picker.PickMultipleFilesAsync();
  Answer("Open");
  host.reset();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result().empty());
  Settle();
  EXPECT_FALSE(Shows("Open"));
}

// The start folders come from the desktop's user folders, which are read once per process: these
// tests run in a process of their own, with a home and user folders of their own.
class DesktopFilePickerInHome : public ::testing::Test {
 protected:
  int RunInHome(const std::string& test) {
    auto home = folder.Path() / "home";
    Lumiva::Testing::WriteText(folder.Path() / "config" / "user-dirs.dirs",
                               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                               "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                               "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                               "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    for (const char* name : {"", "Bilder", "Dokumente", "Schreibtisch", "Downloads", "Musik", "Videos"})
      Lumiva::Testing::WriteText(home / name / "here.png", name);
    return Lumiva::Testing::RunThisTestProgram("DesktopFilePickerHome." + test,
                                               {{"HOME", home.string()},
                                                {"XDG_CONFIG_HOME", (folder.Path() / "config").string()},
                                                {"XDG_DATA_HOME", (folder.Path() / "data").string()},
                                                {"LUMIVA_PICKER_HOME", home.string()}},
                                               std::chrono::seconds(120));
  }

  Lumiva::Testing::TempDirectory folder;
};

TEST_F(DesktopFilePickerInHome, TheStartLocationIsTheMatchingUserFolder) { EXPECT_EQ(RunInHome("StartLocations"), 0); }

TEST_F(DesktopFilePickerInHome, MultipleSelectionGivesEveryFileChosen) {
  EXPECT_EQ(RunInHome("MultipleSelection"), 0);
}

class DesktopFilePickerHome : public DesktopFilePickerTest {
 protected:
  void SetUp() override {
    const char* path = std::getenv("LUMIVA_PICKER_HOME");
    if (!path) GTEST_SKIP() << "only as a child process";
    home = path;
    DesktopFilePickerTest::SetUp();
  }
  void TearDown() override {
    if (!home.empty()) DesktopFilePickerTest::TearDown();
  }

  fs::path home;
};

TEST_F(DesktopFilePickerHome, StartLocations) {
  // Music's folder is configured but missing: the home folder stands in.
  fs::remove_all(home / "Musik");
  const std::pair<PickerLocationId, std::string> cases[] = {
      {PickerLocationId::PicturesLibrary, "Bilder"}, {PickerLocationId::DocumentsLibrary, "Dokumente"},
      {PickerLocationId::Desktop, "Schreibtisch"},   {PickerLocationId::Downloads, "Downloads"},
      {PickerLocationId::VideosLibrary, "Videos"},   {PickerLocationId::MusicLibrary, ""},
      {PickerLocationId::ComputerFolder, ""},        {PickerLocationId::Unspecified, ""},
  };
  for (const auto& [location, name] : cases) {
    SCOPED_TRACE(static_cast<int>(location));
    FileOpenPicker picker;
    picker.SuggestedStartLocation(location);
    auto task = picker.PickSingleFileAsync();
    Answer("Open");
    // A bare name is looked up in the folder the dialog shows.
    EnterLocation("here.png");
    auto file = Answered(task);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Path(), home / name / "here.png");
  }
}

TEST_F(DesktopFilePickerHome, MultipleSelection) {
  auto pictures = home / "Bilder";
  for (const char* name : {"one.png", "two.PNG", "notes.txt"}) Lumiva::Testing::WriteText(pictures / name, name);
  FileOpenPicker picker;
  picker.SuggestedStartLocation(PickerLocationId::PicturesLibrary);
  picker.FileTypeFilter() = {".png"};
  auto task = picker.PickMultipleFilesAsync();
  Answer("Open");
  // Every file the dialog shows: the list fills in the background, so it is selected once it has.
  ASSERT_TRUE(WaitFor([&] { return DesktopEvents::ListedFiles("Open") == 3; })) << DesktopEvents::ListedFiles("Open");
  Keys("ctrl+a");
  ASSERT_TRUE(WaitFor([&] { return DesktopEvents::ChosenFiles("Open") == 3; }));
  Keys("Return");
  EXPECT_EQ(Paths(Answered(task)), (std::vector<fs::path>{pictures / "here.png", pictures / "one.png", pictures / "two.PNG"}));
}

}  // namespace
