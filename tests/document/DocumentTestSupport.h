#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestPictures.h"
#include "editor/document/DXDrawingService.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/Pictures.h"

namespace LumivaPro::Editor::Testing {

using Platform::Graphics::Testing::Bgra;

// The test thread plays the user-interface thread; a drawing service on a real engine presents
// on a panel of Width × Height pixels; the application's folders are fresh.
class DocumentTest : public Lumiva::Testing::DispatcherTest {
 protected:
  static constexpr float Width = 160;
  static constexpr float Height = 120;

  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<Inkora::DrawingContext> Context() const { return service->GetContext(); }

  // Writes `picture` under the local folder and gives its file.
  std::shared_ptr<Lumiva::IO::VFile> WritePicture(const std::string& relativePath,
                                                  const Platform::Imaging::PixelBuffer& picture,
                                                  Platform::Imaging::ImageFormat format = Platform::Imaging::ImageFormat::Png);
  // The files now in the temporary folder's "Temp".
  std::size_t TemporaryFileCount() const;
  // Draws and reads the presented frame.
  Bgra PresentedPixel(std::uint32_t x, std::uint32_t y);

  // First, so that the sprite kinds and every other slot a test changes are put back last.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service;
};

// An engine image of one premultiplied colour.
std::shared_ptr<Inkora::XUImage> FilledTexture(const std::shared_ptr<Inkora::DrawingContext>& context,
                                               std::int32_t width, std::int32_t height, Lumiva::Testing::Pixel pixel);
// The message of the exception `action` raises; empty when it raises none.
std::string MessageOf(const std::function<void()>& action);
Bgra PixelOf(const Platform::Imaging::PixelBuffer& buffer, std::uint32_t x, std::uint32_t y);

}  // namespace LumivaPro::Editor::Testing
