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

// Rasterises page `page` (from 1) at `dpi` with pdftoppm into the PNG file `png`; false when
// pdftoppm fails.
bool RasterisePdfPage(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& png);

}  // namespace Lumiva::Testing
