/*
 * Prints a four-coloured picture through the print service and checks the outcome the application
 * is told and the PDF that results. PictureApp plays the application: it answers the print
 * manager's request with a task, supplies one page and collects completions. The fixture installs
 * the service, chooses between an export and a real dialog driven by xdotool, and runs the
 * desktop's loop until a completion arrives. The tests then measure the file against the page
 * description the task was given, or check that cancelling, unwritable paths and an empty document
 * end as they should.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/DesktopPrintService.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/printing/PrintDocument.h"
#include "platform/ui/printing/PrintManager.h"
#include "platform/ui/printing/PrintPageRenderer.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;
namespace Testing = Lumiva::Testing;
using Testing::Pixel;

namespace {

// Quarters of a picture, premultiplied BGRA, from the top left clockwise: where each lands on the
// printed page shows that the page is neither turned nor mirrored.
const Pixel kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kYellow{0, 255, 255, 255};
// The colour of blank paper; InkBounds skips pixels that equal it exactly.
const Pixel kWhite{255, 255, 255, 255};

// The halves split at width / 2 and height / 2: in a 40x60 picture, columns 0 to 19 are the left
// half and rows 0 to 29 the top half.
Platform::Imaging::PixelBuffer Quarters(std::uint32_t width, std::uint32_t height) {
  Platform::Imaging::PixelBuffer picture(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      const Pixel& pixel = bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
      // Four bytes make a pixel, so pixel x of a row starts at byte 4 * x.
      std::copy(pixel.begin(), pixel.end(), picture.Row(y) + 4 * x);
    }
  }
  return picture;
}

// An application that prints one picture the way the editor does: stretched over the page,
// landscape when it is wider than high.
class PictureApp {
 public:
  // Wires the whole application up before anything is printed. Showing the print UI raises
  // PrintTaskRequested, which creates the task; the task asks for its source and gets the
  // document; the document then raises its own events for pages.
  PictureApp(std::uint32_t width, std::uint32_t height) {
    auto picture = std::make_shared<BitmapImage>();
    // Not awaited: the page waits for the picture while the print is under way.
    picture->SetSourceAsync(Testing::Encoded(Quarters(width, height), Platform::Imaging::ImageFormat::Png));
    auto image = std::make_shared<Image>();
    image->Stretch(Stretch::Fill);
    image->Source(picture);
    // Only a picture strictly wider than high asks for landscape: 60x40 does, while 40x60 and a
    // square keep the default.
    const auto orientation = width > height ? PrintOrientation::Landscape : PrintOrientation::Default;

    document->Paginate.add([this](const auto&, const PaginateEventArgs&) {
      document->SetPreviewPageCount(1, PreviewPageCountType::Final);
    });
    // The flag is read when the pages are asked for, so a test can clear it after construction.
    // AddPagesComplete is called either way, which makes an empty document a finished one with no
    // pages.
    document->AddPages.add([this, image](const auto&, const AddPagesEventArgs&) {
      ++addPagesAsked;
      if (addsThePicture) document->AddPage(image);
      document->AddPagesComplete();
    });
    // The handler captures `this`, so its token is kept for the destructor to take it off again.
    token_ = PrintManager::GetForCurrentView()->PrintTaskRequested.add(
        [this, orientation](const auto&, PrintTaskRequestedEventArgs& args) {
          task = args.Request().CreatePrintTask("Quarters", [this](PrintTaskSourceRequestedArgs& source) {
            source.SetSource(document->DocumentSource());
          });
          task->Options()->Orientation(orientation);
          // Completions are collected in a list and not in a single value, so that PrintAndWait
          // can notice a task that completes twice.
          task->Completed.add([this](const auto&, const PrintTaskCompletedEventArgs& completed) {
            completions.push_back(completed.Completion());
          });
        });
  }
  // Tests create one application after another in a loop. A handler left behind would answer the
  // next print with a destroyed object.
  ~PictureApp() { PrintManager::GetForCurrentView()->PrintTaskRequested.remove(token_); }
  // The handlers hold the address of this object, so a copy would share them without being their
  // target.
  PictureApp(const PictureApp&) = delete;
  PictureApp& operator=(const PictureApp&) = delete;

  std::shared_ptr<PrintDocument> document = std::make_shared<PrintDocument>();
  std::shared_ptr<PrintTask> task;
  std::vector<PrintTaskCompletion> completions;
  // Tells a print that ended before drawing (0) from one that failed after asking for pages (1).
  int addPagesAsked = 0;
  bool addsThePicture = true;

 private:
  Platform::Runtime::EventToken token_;
};

using Action = Platform::Host::DesktopPrintService::Action;

// How a test prints: an export without a dialog, or the dialog answered with Return, which
// prints to the file printer the service offers first.
struct Route {
  Action action;
  std::filesystem::path file;
};

std::string Name(const Route& route) {
  return (route.action == Action::Export ? "export to " : "dialog to ") + route.file.filename().string();
}

class DesktopPrintServiceTest : public Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The service is built on the host window, which exists only once the base fixture is set up.
    service = std::make_shared<Platform::Host::DesktopPrintService>(host.get());
    PrintManager::InstallService(service);
  }

  // The print dialog's window, once it is up.
  std::string FindDialog() {
    std::string found;
    // `--sync` makes xdotool wait until a matching window appears. The dialog belongs to this
    // process, so the loop has to keep running meanwhile or it would never be shown. The anchored
    // pattern matches only the exact title.
    EXPECT_EQ(Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Print$"}, &found, {}, Serve::Yes), 0);
    // xdotool prints one window id per line and the first is kept. No match leaves an empty
    // string, which Press reports as "no dialog".
    return found.substr(0, found.find('\n'));
  }
  void Press(const std::string& window, const std::string& key) {
    ASSERT_FALSE(window.empty()) << "no dialog";
    // The key goes to whichever window has the focus, so the dialog has to have it first.
    ASSERT_EQ(Run({"xdotool", "windowfocus", "--sync", window}), 0);
    ASSERT_EQ(Run({"xdotool", "key", "--clearmodifiers", key}), 0);
  }

  // Prints as `route` says, and runs the desktop's loop until the task has its outcome.
  PrintTaskCompletion PrintAndWait(PictureApp& app, const Route& route) {
    // The route has to be set before the UI is shown, since showing it starts the print.
    service->UseForTests(route.action, route.file);
    auto shown = PrintManager::ShowPrintUIAsync();
    if (route.action == Action::Dialog) Press(FindDialog(), "Return");
    EXPECT_TRUE(WaitFor([&] { return !app.completions.empty(); }, std::chrono::seconds(30))) << "no outcome";
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(app.completions.size(), 1u);
    // Without an outcome this gives Abandoned, a value none of the tests expects, so the caller's
    // check fails too instead of indexing an empty list.
    return app.completions.empty() ? PrintTaskCompletion::Abandoned : app.completions[0];
  }

  Testing::RestoreGlobalSlots slots;
  Testing::TempDirectory temp;
  std::shared_ptr<Platform::Host::DesktopPrintService> service;
};

bool Near(const Pixel& actual, const Pixel& expected) {
  // Each channel may be off by up to 3, which leaves room for rounding when the page is drawn and
  // rasterised: 252 passes for 255, 251 does not.
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (std::abs(actual[i] - expected[i]) > 3) return false;
  return true;
}

std::string Text(const Pixel& pixel) {
  std::ostringstream text;
  text << "BGRA(" << int(pixel[0]) << ", " << int(pixel[1]) << ", " << int(pixel[2]) << ", " << int(pixel[3]) << ")";
  return text.str();
}

// The smallest rectangle holding every pixel that is not white.
Rect InkBounds(const Platform::Imaging::PixelBuffer& page) {
  // The bounds start inside out, with left and top at the far edges and right and bottom at 0, so
  // the first inked pixel sets all four. Right and bottom lie one past the ink: a single pixel at
  // (5, 7) gives left 5 and right 6, a width of 1.
  std::uint32_t left = page.Width(), top = page.Height(), right = 0, bottom = 0;
  for (std::uint32_t y = 0; y < page.Height(); ++y) {
    for (std::uint32_t x = 0; x < page.Width(); ++x) {
      if (Testing::PixelAt(page, x, y) == kWhite) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  // On a blank page right is still 0 and never exceeds left, so the result is an empty rectangle
  // and the unsigned subtraction is not reached.
  return right > left ? Rect(left, top, right - left, bottom - top) : Rect();
}

TEST_F(DesktopPrintServiceTest, APictureFillsThePrintableAreaOfAPageInItsOrientation) {
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    Route route;
  };
  // Both orientations go through the export; the landscape one is repeated through the dialog,
  // which must give the same page.
  for (const Case& c : {Case{40, 60, {Action::Export, temp.Path() / "portrait.pdf"}},
                        Case{60, 40, {Action::Export, temp.Path() / "landscape.pdf"}},
                        Case{60, 40, {Action::Dialog, temp.Path() / "chosen in the dialog.pdf"}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + Name(c.route));
    const auto& pdf = c.route.file;
    PictureApp app(c.width, c.height);
    ASSERT_EQ(PrintAndWait(app, c.route), PrintTaskCompletion::Submitted);

    // The page the task was told of is the page in the file, turned as the picture is.
    const auto page = app.task->Options()->GetPageDescription(1);
    const auto boxes = Testing::PdfPageBoxes(pdf);
    ASSERT_EQ(boxes.size(), 1u);
    // The page description counts 96 units to the inch and PDF boxes count 72 points, so 96 units
    // become 72 points.
    EXPECT_NEAR(boxes[0].Width, page.PageSize.Width * 72 / 96, 0.01);
    EXPECT_NEAR(boxes[0].Height, page.PageSize.Height * 72 / 96, 0.01);
    // Compares two yes-or-no answers: the page is wider than high exactly when the picture is.
    EXPECT_EQ(boxes[0].Width > boxes[0].Height, c.width > c.height);
    // Margins over 4 units are over 3 points in the raster below. With its tolerance of 1, a
    // picture that wrongly spread over the whole page would then be told apart.
    ASSERT_GT(page.ImageableRect.X, 4);
    ASSERT_GT(page.ImageableRect.Y, 4);

    // The output keeps the page as drawn: it was drawn as finely as pages are, over the printable area.
    EXPECT_EQ(page.DpiX, PrintPageRenderer::MaximumDpi);
    const auto pictures = Testing::PdfPictures(pdf);
    ASSERT_EQ(pictures.size(), 1u);
    // At 300 pixels to the inch, 96 units hold 300 pixels. One pixel of slack allows for rounding
    // to whole pixels.
    EXPECT_NEAR(pictures[0].Width, page.ImageableRect.Width * 300 / 96, 1);
    EXPECT_NEAR(pictures[0].Height, page.ImageableRect.Height * 300 / 96, 1);
    EXPECT_NEAR(pictures[0].PpiX, 300, 1);

    // At 72 DPI a pixel of the rasterised page is a point.
    const auto png = temp.Path() / "page.png";
    ASSERT_TRUE(Testing::RasterisePdfPage(pdf, 1, 72, png));
    const auto raster = Testing::DecodeFile(png);
    ASSERT_NEAR(raster.Width, boxes[0].Width, 1);
    // The same conversion to points gives the printable area in pixels of the raster.
    const double left = page.ImageableRect.X * 72 / 96, top = page.ImageableRect.Y * 72 / 96;
    const double width = page.ImageableRect.Width * 72 / 96, height = page.ImageableRect.Height * 72 / 96;
    // The picture covers the printable area exactly; the margins stay blank.
    const auto ink = InkBounds(raster.Pixels);
    EXPECT_NEAR(ink.X, left, 1);
    EXPECT_NEAR(ink.Y, top, 1);
    EXPECT_NEAR(ink.Width, width, 1);
    EXPECT_NEAR(ink.Height, height, 1);
    struct Spot {
      double x;
      double y;
      Pixel expected;
    };
    // Each spot is the middle of a quarter, far from the seams where neighbouring colours may
    // blend. With left 10 and width 400 the columns are 110 and 310.
    for (const Spot& spot :
         {Spot{left + width / 4, top + height / 4, kRed}, Spot{left + width * 3 / 4, top + height / 4, kGreen},
          Spot{left + width / 4, top + height * 3 / 4, kBlue},
          Spot{left + width * 3 / 4, top + height * 3 / 4, kYellow}}) {
      const auto pixel =
          Testing::PixelAt(raster.Pixels, static_cast<std::uint32_t>(spot.x), static_cast<std::uint32_t>(spot.y));
      EXPECT_TRUE(Near(pixel, spot.expected)) << "at " << spot.x << ", " << spot.y << ": " << Text(pixel);
    }
  }
}

TEST_F(DesktopPrintServiceTest, ADialogClosedWithEscapeCompletesCanceled) {
  PictureApp app(60, 40);
  auto shown = PrintManager::ShowPrintUIAsync();
  const auto dialog = FindDialog();
  EXPECT_TRUE(shown.IsCompleted() && shown.Result()) << "the dialog is up and the dispatcher goes on";
  // Showing the dialog completes the asynchronous call, but not the task: that waits for the
  // user's answer.
  EXPECT_TRUE(app.completions.empty());

  Press(dialog, "Escape");
  ASSERT_TRUE(WaitFor([&] { return !app.completions.empty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(app.completions, std::vector<PrintTaskCompletion>{PrintTaskCompletion::Canceled});
  EXPECT_EQ(app.addPagesAsked, 0) << "nothing was drawn";
}

TEST_F(DesktopPrintServiceTest, PrintingWhereNoFileCanBeWrittenCompletesFailedAndSaysWhy) {
  { std::ofstream file(temp.Path() / "a file"); }
  // Three ways to be unable to write: a folder that does not exist, a plain file where the folder
  // should be, and the missing folder again by way of the dialog.
  for (const Route& route : {Route{Action::Export, temp.Path() / "missing folder" / "out.pdf"},
                             Route{Action::Export, temp.Path() / "a file" / "out.pdf"},
                             Route{Action::Dialog, temp.Path() / "missing folder" / "out.pdf"}}) {
    SCOPED_TRACE(Name(route) + " in " + route.file.parent_path().filename().string());
    // A fresh capture in each round, so the count of one line below covers this print alone.
    Testing::TraceCapture trace;
    PictureApp app(40, 60);
    EXPECT_EQ(PrintAndWait(app, route), PrintTaskCompletion::Failed);
    EXPECT_FALSE(std::filesystem::exists(route.file));
    const auto lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "DesktopPrintService: the print failed: ";
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the line begins with the prefix.
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), prefix.size()) << "the reason is given";
  }
}

TEST_F(DesktopPrintServiceTest, ADocumentThatAddsNoPagesCompletesFailed) {
  Testing::TraceCapture trace;
  const Route route{Action::Export, temp.Path() / "empty.pdf"};
  PictureApp app(40, 60);
  app.addsThePicture = false;
  EXPECT_EQ(PrintAndWait(app, route), PrintTaskCompletion::Failed);
  // The failure comes after the document was asked for its pages, once, and not from a print that
  // never got that far.
  EXPECT_EQ(app.addPagesAsked, 1);
  EXPECT_EQ(trace.Lines(),
            std::vector<std::string>{"DesktopPrintService: the print failed: the document added no pages"});
}

}  // namespace
