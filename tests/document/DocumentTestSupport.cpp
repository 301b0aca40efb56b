/*
 * Runs document tests against a real drawing service and reads back what it shows. SetUp attaches
 * a new service to the fixture's panel, tests draw through that service, and PresentedPixel takes
 * the result from the panel's front buffer. TearDown releases the service while the dispatcher
 * still exists. The free functions supply textures, exception texts and pixel values in the form
 * the checks compare.
 */
#include "DocumentTestSupport.h"

#include <vector>

#include "engine/core/XUImage.h"
#include "foundation/io/TempStream.h"

namespace LumivaPro::Editor::Testing {

void DocumentTest::SetUp() {
  DispatcherTest::SetUp();
  service = std::make_shared<DXDrawingService>();
  service->SetUpEngine(panel, CanvasSize(Width, Height), {});
}

void DocumentTest::TearDown() {
  // A test may have disposed the service already, so this can be a second Dispose.
  if (service) service->Dispose();
  service.reset();
  // Work still queued runs here, after the service is released and before the base class tears
  // down.
  dispatcher->RunUntilIdle();
  DispatcherTest::TearDown();
}

std::shared_ptr<Lumiva::IO::VFile> DocumentTest::WritePicture(const std::string& relativePath,
                                                             const Platform::Imaging::PixelBuffer& picture,
                                                             Platform::Imaging::ImageFormat format) {
  Lumiva::Testing::WriteBytes(folders.Local() / relativePath, Lumiva::Testing::Encoded(picture, format));
  // Holds the same relative path the bytes were written to, not the full one.
  return std::make_shared<Lumiva::IO::VFile>(relativePath);
}

std::size_t DocumentTest::TemporaryFileCount() const {
  const auto folder = folders.Temporary() / Lumiva::IO::TempStream::TempStreamFileDirectory;
  // directory_iterator throws on a missing folder, so a folder not yet created counts as empty.
  if (!std::filesystem::exists(folder)) return 0;
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

Bgra DocumentTest::PresentedPixel(std::uint32_t x, std::uint32_t y) {
  service->Draw();
  if (!panel->FrontBuffer()) {
    // ASSERT macros need a void function; this records the failure and the caller goes on with a
    // zero pixel.
    ADD_FAILURE() << "no frame was presented";
    return {};
  }
  return Platform::Graphics::Testing::PixelAt(*panel->FrontBuffer(), x, y);
}

std::shared_ptr<Inkora::XUImage> FilledTexture(const std::shared_ptr<Inkora::DrawingContext>& context,
                                               std::int32_t width, std::int32_t height, Lumiva::Testing::Pixel pixel) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(width) * height * 4);
  for (std::int32_t i = 0; i < width * height; ++i) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
  auto image = std::make_shared<Inkora::XUImage>();
  image->SetSource(context, bytes, width, height);
  return image;
}

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

Bgra PixelOf(const Platform::Imaging::PixelBuffer& buffer, std::uint32_t x, std::uint32_t y) {
  const auto pixel = Lumiva::Testing::PixelAt(buffer, x, y);
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

}  // namespace LumivaPro::Editor::Testing
