/*
 * Tests saving the picture through a scripted file picker, and what the user sees when a save or a
 * start fails. The fixture installs the picker and a dialog reader before it initializes the
 * editor. Each test awaits the call under test to its end, then checks what was left behind: the
 * file on disk, the editor_done events, the busy indicator and the dialog texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/FilePicker.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Platform::Imaging::ImageFormat;

namespace {

class EditorSaveTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    reader.emplace(window);
    Platform::Storage::FilePickers::SetService(picker);
    Initialize();
  }
  // Dialogs still open are closed one at a time, with the dispatcher run after each, while the
  // editor is still there. The picker service is set through a static call, so it is cleared here
  // or it would carry over into later tests.
  void TearDown() override {
    while (reader->Close()) dispatcher->RunUntilIdle();
    Platform::Storage::FilePickers::SetService(nullptr);
    EditorTest::TearDown();
  }
  int Done() const {
    const auto names = EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), "editor_done"));
  }

  std::shared_ptr<Platform::Storage::ScriptedFilePicker> picker = std::make_shared<Platform::Storage::ScriptedFilePicker>();
  // Optional so that it can be built in SetUp, after the base set-up, and not together with the
  // fixture.
  std::optional<Lumiva::Testing::MessageDialogReader> reader;
};

}  // namespace

TEST_F(EditorSaveTest, WritesThePictureInTheFormatItsExtensionNames) {
  AddPhoto(40, 30, 40, 30);
  const struct {
    const char* name;
    ImageFormat format;
  } cases[] = {{"picture.png", ImageFormat::Png}, {"picture.jpeg", ImageFormat::Jpeg},
               {"picture.JPG", ImageFormat::Jpeg}, {"picture.bmp.png", ImageFormat::Png}};
  // Counted from the value before the loop, so each row must add exactly one editor_done event.
  int done = Done();
  for (const auto& row : cases) {
    const auto path = folders.Local() / row.name;
    picker->AnswerSave(path);
    EXPECT_TRUE(Await(editor->Save())) << row.name;
    const auto picture = Lumiva::Testing::DecodeFile(path);
    EXPECT_EQ(picture.Format, row.format) << row.name;
    EXPECT_GT(picture.Width, 0U) << row.name;
    EXPECT_EQ(Done(), ++done) << row.name;
    EXPECT_FALSE(indicator->IsShown()) << row.name;
  }
  const auto requests = picker->SaveRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].FileTypeChoices,
            (Lumiva::IO::VFile::FileTypeChoices{{"PNG", {".png"}}, {"JPEG", {".jpg", ".jpeg"}}}));
}

TEST_F(EditorSaveTest, ACancelledPickerWritesNothing) {
  AddPhoto(40, 30, 40, 30);
  const auto temporary = TemporaryFileCount();
  picker->CancelSave();
  EXPECT_FALSE(Await(editor->Save()));
  // The event marks the end of an attempt, not a written file: a cancelled save logs it once, and
  // so does a failed one.
  EXPECT_EQ(Done(), 1);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(TemporaryFileCount(), temporary);
  EXPECT_TRUE(reader->Texts().empty());
}

TEST_F(EditorSaveTest, AFlattenThatFailsFailsTheSaveAndLeavesNoEmptyFile) {
  AddPhoto(40, 30, 40, 30);
  // The flattened picture cannot be written where temporary files go.
  const auto temporary = folders.Temporary() / "Temp";
  // A one-byte file takes the place of the directory, so no path beneath it can be created.
  std::filesystem::remove_all(temporary);
  Lumiva::Testing::WriteBytes(temporary, std::vector<std::uint8_t>{1});
  const auto path = folders.Local() / "lost.png";
  picker->AnswerSave(path);
  // The failure goes two ways: the exception reaches whoever awaits the save, and the user gets
  // one dialog.
  EXPECT_THROW(Await(editor->Save()), Platform::Runtime::IOException);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Done(), 1);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(reader->Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
}

TEST_F(EditorSaveTest, AStartThatCannotMakeItsSpritesSaysSoAndReturns) {
  // A photo item whose file was never created. It goes into the start's item list before Start,
  // which is the call that makes sprites from it.
  auto missing = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  missing->ResourceItemType = ResourceItemType::Photo;
  missing->ResourceGroupId = Platform::Security::Guid::NewGuid();
  missing->ItemVFile = std::make_shared<Lumiva::IO::VFile>("gone.png");
  editor->StartContext()->ResourceContext()->Items->push_back(missing);
  const auto logged = Logged();
  // Unlike a failed save, a failed start does not throw to its caller; it leaves one log entry and
  // one dialog instead.
  EXPECT_NO_THROW(Await(editor->Start()));
  EXPECT_EQ(Logged(), logged + 1);
  EXPECT_FALSE(indicator->IsShown());
  // Together with the check that the indicator is hidden now, this proves that it was shown and
  // taken down again.
  EXPECT_GE(indicator->TimesShown(), 1);
  EXPECT_EQ(reader->Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
}
