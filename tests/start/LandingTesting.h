#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/ImageFormat.h"
#include "start/chooser/ChooserItemViewModel.h"
#include "tests/start/ChooserTesting.h"

namespace Lumiva::Testing {

// The start screen's world: the chooser's (shell, window, log, backend, downloader in fresh
// folders), with the real recents open and the downloader shared with the template builders.
class LandingTest : public ChooserTest {
 protected:
  using File = std::shared_ptr<IO::VFile>;
  using FileList = ViewModels::ChooserItemViewModel::FileList;
  using Resource = std::shared_ptr<EditorStartedContext::ResourceItems::ResourceContext>;

  void SetUp() override;

  // A picked photo of `width` x `height` in the temporary folder, typed as the chooser types it.
  File Photo(const std::string& name, std::uint32_t width, std::uint32_t height,
             Platform::Imaging::ImageFormat format = Platform::Imaging::ImageFormat::Jpeg);
  // A picked file whose bytes are no picture.
  File Undecodable(const std::string& name);
  static std::shared_ptr<FileList> ListOf(std::vector<File> files);
  // The recents' photo copies, newest first, by their bytes.
  std::vector<std::vector<std::uint8_t>> RecentPhotoBytes();
  static std::vector<std::uint8_t> BytesOf(const File& file);
  // The pixel size a file's header gives.
  Platform::UI::Size SizeOf(const File& file);

  // A settings bag as "key=<kind> value ...", in its order: the kind is int, double, bool or text.
  static std::string SettingsText(const Resource& resource);
  // A template of the backend: a background, one collage cell and a sticker on a board of
  // `width` x `height` (JSON numbers as written).
  std::string TemplateJson(const std::string& width, const std::string& height) const;
  // Answers "/templates/<id>" with `status` and the envelope around `templateJson`.
  void ServeTemplate(const std::string& id, int status, const std::string& templateJson);
};

}  // namespace Lumiva::Testing
