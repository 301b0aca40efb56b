// The colour picker and the globe as they are drawn, against small golden images. The picker's
// text box draws with the system's sans face, DejaVuSans.ttf here, which its picture is named after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "TestPictures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/ColorPicker.h"
#include "shell/controls/Rotation3D.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/AppFolders.h"

namespace {

using namespace Platform::UI;
using Platform::Graphics::Bitmap;
using Platform::Graphics::Testing::MatchesGolden;

// Runs each picture in a 400 by 400 window and puts the global slots back afterwards. The slots
// are saved after the base SetUp and restored before the base TearDown, so the two pairs nest and
// nothing a test leaves in the slots reaches the next one.
class ControlPicturesTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    window->Resize({400, 400});
  }
  void TearDown() override {
    saved.Restore();
    UiTest::TearDown();
  }

  // The element drawn to fit 128 × 128 pixels, its longer side filling them.
  std::shared_ptr<Bitmap> Picture(UIElement& element) {
    // Layout has to run first: RenderSize below must already reflect whatever the test just
    // changed.
    window->UpdateLayout();
    const Size size = element.RenderSize();
    // An element of 300 by 400 gets a scale of 0.32 and a bitmap of 96 by 128. The longer side
    // must be above zero, so the element has to be shown before it is drawn.
    const double scale = 128 / std::max(size.Width, size.Height);
    auto target = Bitmap::Create({static_cast<std::uint32_t>(std::floor(size.Width * scale)),
                                  static_cast<std::uint32_t>(std::floor(size.Height * scale))});
    renderer.Draw(element, target, scale, scale);
    return target;
  }

  Lumiva::Testing::AppFolders folders;
  Platform::Runtime::GlobalSlots::Saved saved;
  ElementRenderer renderer;
};

TEST_F(ControlPicturesTest, TheColourPickerWithACyanHueAndTheFirstStopSelected) {
  auto picker = Lumiva::ColorPicker::ColorPicker::Create();
  picker->HorizontalAlignment(HorizontalAlignment::Left);
  picker->VerticalAlignment(VerticalAlignment::Top);
  Show(picker);
  picker->FirstStopButton()->IsChecked(true);
  auto strip = Platform::UI::XamlReader::GetPart<FrameworkElement>(*picker, "hueGrid");
  auto shade = Platform::UI::XamlReader::GetPart<FrameworkElement>(*picker, "Shade");
  picker->TranslateCursor(strip, strip->ActualWidth() / 2);
  // Three quarters across and one quarter down, so a swap of the two axes would show in the
  // picture.
  picker->TranslateEllips(shade, {shade->ActualWidth() * 0.75, shade->ActualHeight() * 0.25});
  EXPECT_TRUE(MatchesGolden(*Picture(*picker), "DejaVuSans_color_picker", 0));
}

TEST_F(ControlPicturesTest, TheGlobeTurnedByADrag) {
  auto globe = Lumiva::UserControls::Rotation3D::Create();
  // White strokes, seen on a dark ground.
  auto ground = std::make_shared<Border>();
  ground->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 32, 32, 32)));
  ground->HorizontalAlignment(HorizontalAlignment::Left);
  ground->VerticalAlignment(VerticalAlignment::Top);
  ground->Child(globe);
  Show(ground);
  globe->SetSprite(std::make_shared<Platform::Runtime::Object>(), true);
  Rect bounds = Bounds(*globe);
  Point centre{bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2};
  Press(centre);
  Move({centre.X + 10, centre.Y + 20});
  Move({centre.X + 20, centre.Y + 40});
  Release({centre.X + 20, centre.Y + 40});
  dispatcher->RunUntilIdle();
  // The drag went 20 right and 40 down. The downward travel becomes X as it is, and the rightward
  // travel becomes Y with its sign turned. The assertion stops the test here, so the picture is
  // compared only for this exact rotation.
  ASSERT_EQ(globe->Rotation(), (Point{40, -20}));
  EXPECT_TRUE(MatchesGolden(*Picture(*ground), "globe_turned", 0));
}

}  // namespace
