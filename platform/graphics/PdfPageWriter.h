#pragma once

#include <filesystem>
#include <memory>
#include <vector>

struct _cairo_surface;

namespace Platform::Graphics {

class Bitmap;

// A PDF file written page by page, each page covered by one picture. Page sizes are in points
// (1/72 inch). Fails with GraphicsException when the file cannot be made or written.
class PdfPageWriter {
 public:
  // Creates the file at `path`, or replaces it.
  explicit PdfPageWriter(const std::filesystem::path& path);
  ~PdfPageWriter();
  PdfPageWriter(const PdfPageWriter&) = delete;
  PdfPageWriter& operator=(const PdfPageWriter&) = delete;

  // Adds a page of `width` × `height` points with `picture` stretched over all of it.
  void AddPicturePage(double width, double height, std::shared_ptr<const Bitmap> picture);
  // Writes what is still pending and closes the file; nothing may be added afterwards.
  void Close();

 private:
  void ThrowIfFailed(const char* what) const;

  _cairo_surface* surface_ = nullptr;
  bool closed_ = false;
  // The file may take a picture's pixels only when it is finished: they must live until then.
  std::vector<std::shared_ptr<const Bitmap>> pictures_;
};

}  // namespace Platform::Graphics
