#include "platform/host/DesktopFilePicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/platform/host/DesktopTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;
namespace fs = std::filesystem;

namespace {

class DesktopFilePickerTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    FilePickers::SetService(std::make_shared<Platform::Host::DesktopFilePicker>(*host));
  }

  // Gives the keyboard to the visible dialog titled `title` once it is there.
  void Answer(const std::string& title) {
    std::string found;
    ASSERT_EQ(Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"}, &found, {}, Serve::Yes), 0)
        << "no dialog \"" << title << "\"";
    dialog = found.substr(0, found.find('\n'));
    ASSERT_EQ(Run({"xdotool", "windowfocus", "--sync", dialog}, nullptr, {}, Serve::Yes), 0);
  }
  bool Shows(const std::string& title) {
    std::string found;
    Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, &found, {}, Serve::Yes);
    return !found.empty();
  }
  void Keys(const std::string& keys) { ASSERT_EQ(Run({"xdotool", "key", "--clearmodifiers", keys}, nullptr, {}, Serve::Yes), 0); }
  void Type(const std::string& text) { ASSERT_EQ(Run({"xdotool", "type", "--delay", "2", text}, nullptr, {}, Serve::Yes), 0); }
  // Opens the location entry and enters `path` there.
  void EnterLocation(const fs::path& path) {
    Keys("ctrl+l");
    Type(path.string());
    Keys("Return");
  }

  template <class T>
  T Answered(const Platform::Threading::Task<T>& task) {
    EXPECT_TRUE(WaitFor([&] { return task.IsCompleted(); }, std::chrono::seconds(20))) << "the dialog never answered";
    return task.Result();
  }

  static std::vector<fs::path> Paths(const std::vector<std::shared_ptr<StorageFile>>& files) {
    std::vector<fs::path> paths;
    for (const auto& file : files) paths.push_back(file->Path());
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  fs::path File(const std::string& name, const std::string& text = "picture") {
    auto path = folder.Path() / name;
    Lumiva::Testing::WriteText(path, text);
    return path;
  }

  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::TempDirectory folder;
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

TEST_F(DesktopFilePickerTest, MultipleSelectionGivesEveryFileChosen) {
  std::vector<fs::path> all{File("one.png"), File("two.PNG"), File("three.png")};
  std::sort(all.begin(), all.end());
  FileOpenPicker picker;
  picker.FileTypeFilter() = {".png"};
  auto task = picker.PickMultipleFilesAsync();
  Answer("Open");
  // Into the folder, then every file shown there.
  EnterLocation(folder.Path() / "");
  Keys("Tab");
  Keys("ctrl+a");
  Keys("Return");
  EXPECT_EQ(Paths(Answered(task)), all);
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
    FileSavePicker picker;
    picker.SuggestedFileName(c.suggested);
    picker.DefaultFileExtension(c.defaultExtension);
    picker.FileTypeChoices() = c.choices;
    auto task = picker.PickSaveFileAsync();
    Answer("Save");
    // The folder goes in front of the suggested name.
    Keys("Home");
    Type((folder.Path() / "").string());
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
  FileSavePicker picker;
  picker.SuggestedFileName("Nothing");
  picker.DefaultFileExtension(".png");
  picker.FileTypeChoices() = {{"PNG", {".png"}}};
  auto task = picker.PickSaveFileAsync();
  Answer("Save");
  Keys("Home");
  Type((folder.Path() / "").string());
  Keys("Escape");
  EXPECT_EQ(Answered(task), nullptr);
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_F(DesktopFilePickerTest, OverwritingAnExistingFileAsksFirst) {
  auto existing = File("Old.png", "kept");
  FileSavePicker picker;
  picker.SuggestedFileName("Old");
  picker.DefaultFileExtension(".png");
  picker.FileTypeChoices() = {{"PNG", {".png"}}};
  auto task = picker.PickSaveFileAsync();
  Answer("Save");
  Keys("Home");
  Type((folder.Path() / "").string());
  // Declined, by Escape and by Enter: the dialog stays, and the file is untouched.
  for (const char* decline : {"Escape", "Return"}) {
    SCOPED_TRACE(decline);
    Keys("Return");
    Answer("Replace File");
    Keys(decline);
    ASSERT_TRUE(WaitFor([&] { return !Shows("Replace File"); }));
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(Shows("Save"));
    Answer("Save");
  }
  Keys("Return");
  Answer("Replace File");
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
}

// The start folders come from the desktop's user folders, which are read once per process: they
// are looked at in a process of their own.
TEST_F(DesktopFilePickerTest, TheStartLocationIsTheMatchingUserFolder) {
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
  host.reset();
  EXPECT_EQ(Lumiva::Testing::RunThisTestProgram("DesktopFilePickerStart.*",
                                                 {{"HOME", home.string()},
                                                  {"XDG_CONFIG_HOME", (folder.Path() / "config").string()},
                                                  {"XDG_DATA_HOME", (folder.Path() / "data").string()},
                                                  {"LUMIVA_PICKER_HOME", home.string()}}),
            0);
}

using DesktopFilePickerStart = DesktopFilePickerTest;

TEST_F(DesktopFilePickerStart, EachLocationOpensItsFolder) {
  const char* home = std::getenv("LUMIVA_PICKER_HOME");
  if (!home) GTEST_SKIP() << "only as a child process";
  const std::pair<PickerLocationId, std::string> cases[] = {
      {PickerLocationId::PicturesLibrary, "Bilder"},   {PickerLocationId::DocumentsLibrary, "Dokumente"},
      {PickerLocationId::Desktop, "Schreibtisch"},     {PickerLocationId::Downloads, "Downloads"},
      {PickerLocationId::MusicLibrary, "Musik"},       {PickerLocationId::VideosLibrary, "Videos"},
      {PickerLocationId::ComputerFolder, ""},          {PickerLocationId::Unspecified, ""},
  };
  for (const auto& [location, name] : cases) {
    SCOPED_TRACE(name);
    FileOpenPicker picker;
    picker.SuggestedStartLocation(location);
    auto task = picker.PickSingleFileAsync();
    Answer("Open");
    // A bare name is looked up in the folder the dialog shows.
    EnterLocation("here.png");
    auto file = Answered(task);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Path(), fs::path(home) / name / "here.png");
  }
  // A user folder that does not exist gives the home folder.
  fs::remove_all(fs::path(home) / "Musik");
  FileOpenPicker picker;
  picker.SuggestedStartLocation(PickerLocationId::MusicLibrary);
  auto task = picker.PickSingleFileAsync();
  Answer("Open");
  EnterLocation("here.png");
  auto file = Answered(task);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Path(), fs::path(home) / "here.png");
}

}  // namespace
