/*
 * Checks the open and save pickers against a scripted service that stands in for real dialogs. A
 * test queues answers, runs the pickers, then inspects the requests the service recorded.
 * FilePickers holds the service for the whole process, so it has to be set before picking and
 * cleared afterwards.
 */
#include "platform/storage/FilePicker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;

namespace {

// GoogleTest makes a new fixture for each test, so answers and recorded requests do not carry
// over. TearDown clears the shared service, which would otherwise stay in place for later tests.
class FilePickerTest : public ::testing::Test {
 protected:
  void SetUp() override { FilePickers::SetService(picker); }
  void TearDown() override { FilePickers::SetService(nullptr); }
  std::shared_ptr<ScriptedFilePicker> picker = std::make_shared<ScriptedFilePicker>();
  Lumiva::Testing::TempDirectory folder;
};

}  // namespace

TEST_F(FilePickerTest, ASaveDialogGetsTheRequestAndAnswersFromTheScript) {
  picker->AnswerSave(folder.Path() / "picked.jpg");
  picker->CancelSave();
  FileSavePicker save;
  save.SuggestedStartLocation(PickerLocationId::PicturesLibrary);
  save.SuggestedFileName("1.1.2026 10:00:00");
  save.FileTypeChoices().push_back({"JPEG", {".jpg", ".jpeg"}});
  save.FileTypeChoices().push_back({"PNG", {".png"}});

  auto file = save.PickSaveFileAsync().Result();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->FullPath(), folder.Path() / "picked.jpg");
  // Nothing in the test created picked.jpg, so it is the save pick that leaves a file there.
  EXPECT_TRUE(std::filesystem::exists(file->FullPath()));
  EXPECT_EQ(save.PickSaveFileAsync().Result(), nullptr);
  // The script has run out by now, and that counts as a cancelled dialog too.
  EXPECT_EQ(save.PickSaveFileAsync().Result(), nullptr);

  auto requests = picker->SaveRequests();
  // Cancelled and unscripted picks are recorded like the answered one.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].SuggestedStartLocation, PickerLocationId::PicturesLibrary);
  EXPECT_EQ(requests[0].SuggestedFileName, "1.1.2026 10:00:00");
  ASSERT_EQ(requests[0].FileTypeChoices.size(), 2u);
  EXPECT_EQ(requests[0].FileTypeChoices[0].first, "JPEG");
  EXPECT_EQ(requests[0].FileTypeChoices[1].second, std::vector<std::string>{".png"});
}

TEST_F(FilePickerTest, AnOpenDialogGivesOneOrManyFiles) {
  for (const char* name : {"a.png", "b.png"}) std::ofstream(folder.Path() / name) << name;
  // Answers are used in the order they were queued, whether one file or several are asked for. The
  // file "gone.png" is never created, so its pick throws instead of giving a null file, which
  // would mean cancelled.
  picker->AnswerOpen({folder.Path() / "a.png", folder.Path() / "b.png"});
  picker->AnswerOpen({folder.Path() / "b.png"});
  picker->CancelOpen();
  picker->AnswerOpen({folder.Path() / "gone.png"});
  FileOpenPicker open;
  open.FileTypeFilter() = {".png", ".jpg"};

  EXPECT_EQ(open.PickMultipleFilesAsync().Result().size(), 2u);
  EXPECT_EQ(open.PickSingleFileAsync().Result()->Name(), "b.png");
  EXPECT_EQ(open.PickSingleFileAsync().Result(), nullptr);
  EXPECT_THROW(open.PickSingleFileAsync().Result(), Platform::Runtime::FileNotFoundException);
  auto requests = picker->OpenRequests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_TRUE(requests[0].Multiple);
  EXPECT_FALSE(requests[1].Multiple);
  EXPECT_EQ(requests[1].FileTypeFilter, (std::vector<std::string>{".png", ".jpg"}));
}

TEST(FilePickerWithoutServiceTest, PickingFailsClearly) {
  // This test runs without the fixture, so it clears the service itself instead of relying on what
  // ran before.
  FilePickers::SetService(nullptr);
  EXPECT_THROW(FileSavePicker().PickSaveFileAsync().Result(), Platform::Runtime::InvalidOperationException);
  EXPECT_THROW(FileOpenPicker().PickSingleFileAsync().Result(), Platform::Runtime::InvalidOperationException);
}
