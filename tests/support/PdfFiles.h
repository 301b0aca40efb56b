#pragma once

#include <filesystem>
#include <vector>

namespace Lumiva::Testing {

// A page's media box, in points.
struct PdfPageBox {
  double Width = 0;
  double Height = 0;
};

// Every page's media box, read with pdfinfo (poppler-utils); fails the test when it cannot.
std::vector<PdfPageBox> PdfPageBoxes(const std::filesystem::path& pdf);

// A picture embedded in a page: its pixels and its resolution there.
struct PdfPicture {
  int Page = 0;
  int Width = 0;
  int Height = 0;
  int PpiX = 0;
  int PpiY = 0;
};

// Every picture of the file (not their masks), read with pdfimages; fails the test when it cannot.
std::vector<PdfPicture> PdfPictures(const std::filesystem::path& pdf);

// Rasterises page `page` (from 1) at `dpi` with pdftoppm into the PNG file `png`; false when
// pdftoppm fails.
bool RasterisePdfPage(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& png);

}  // namespace Lumiva::Testing
