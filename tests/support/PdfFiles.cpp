/*
 * Runs the poppler command-line programs on a PDF and turns their printed tables into page boxes
 * and pictures, or has a page drawn to a file. The two readers go line by line and skip lines
 * without the expected shape. A bad exit code there is a non-fatal test failure and parsing still
 * goes on, so the caller may get an empty list back; rasterising reports failure through its
 * result instead.
 */
#include "tests/support/PdfFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/ChildProcess.h"

namespace Lumiva::Testing {

std::vector<PdfPageBox> PdfPageBoxes(const std::filesystem::path& pdf) {
  // Without a page range pdfinfo prints the box of the first page only. Pages after 9999 would be
  // left out.
  auto info = RunProgram("pdfinfo", {"-box", "-f", "1", "-l", "9999", pdf.string()});
  EXPECT_EQ(info.ExitCode, 0) << "pdfinfo could not read " << pdf;
  // Lines such as "Page    1 MediaBox:     0.00     0.00   595.28   841.89".
  std::vector<PdfPageBox> boxes;
  std::istringstream lines(info.Output);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("MediaBox:");
    if (line.rfind("Page", 0) != 0 || at == std::string::npos) continue;
    // Skips the 9 characters of "MediaBox:". The corners are subtracted because a box need not
    // start at zero: 10 10 110 210 is 100 by 200.
    std::istringstream numbers(line.substr(at + 9));
    double left = 0, bottom = 0, right = 0, top = 0;
    numbers >> left >> bottom >> right >> top;
    boxes.push_back({right - left, top - bottom});
  }
  return boxes;
}

std::vector<PdfPicture> PdfPictures(const std::filesystem::path& pdf) {
  auto list = RunProgram("pdfimages", {"-list", pdf.string()});
  EXPECT_EQ(list.ExitCode, 0) << "pdfimages could not read " << pdf;
  // Rows such as "   1     0 image     559   784  rgb     3   8  image  yes        6  0    72    72 6297B 0.5%".
  std::vector<PdfPicture> pictures;
  std::istringstream lines(list.Output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream row(line);
    PdfPicture picture;
    std::string number, type, colour, components, bits, encoding, interpolated, object, generation;
    // The heading and the dashed line fail at the numeric page column, and masks have another
    // type. The columns in between are read only to reach the resolutions.
    if (!(row >> picture.Page >> number >> type >> picture.Width >> picture.Height >> colour >> components >> bits >>
          encoding >> interpolated >> object >> generation >> picture.PpiX >> picture.PpiY) ||
        type != "image")
      continue;
    pictures.push_back(picture);
  }
  return pictures;
}

bool RasterisePdfPage(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& png) {
  // pdftoppm adds ".png" to the name it is given.
  auto stem = png;
  stem.replace_extension();
  const auto number = std::to_string(page);
  return RunProgram("pdftoppm", {"-png", "-singlefile", "-r", std::to_string(dpi), "-f", number, "-l", number,
                                 pdf.string(), stem.string()})
             .ExitCode == 0 &&
         std::filesystem::exists(png);
}

}  // namespace Lumiva::Testing
