/*
 * Checks how a text block measures, wraps, aligns and caches its text, how inlines and the Text
 * property feed one another, and how content controls fall back to a text block. Measuring is
 * compared with a text layout built directly from the same font, size and width. Blocks are either
 * measured by hand or put in the window with Show, and a layout must be fetched again after a
 * change to a text property, since the block then makes a new one. The last tests walk the visual
 * tree to find the text that a presenter, control or button created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/text/FontCollection.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/text/LineBreak.h"
#include "platform/ui/text/Run.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/XamlReader.h"
#include "tests/platform/ui/UiTest.h"

namespace Lumiva::Testing {
namespace {

using namespace Platform::UI;
namespace Text = Platform::Text;
using Platform::Runtime::Value;

// Offered to Measure as a size without limit.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// Named outright so that the block and the layout it is compared with use the same font.
constexpr const char* kMono = "DejaVu Sans Mono";

class TextBlockTest : public UiTest {
 protected:
  // The block belongs to no window yet; the caller measures or shows it.
  static std::shared_ptr<TextBlock> Block(std::string text) {
    auto block = std::make_shared<TextBlock>();
    block->FontFamily(kMono);
    block->Text(std::move(text));
    return block;
  }

  // The body continues inside the opening tag: first attributes, then its own ">", the content and
  // the closing tag. The result is null if the root is not a text block.
  static std::shared_ptr<TextBlock> FromMarkup(const char* body) {
    std::string markup = std::string(R"(<TextBlock xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" )") + body;
    return std::dynamic_pointer_cast<TextBlock>(
        XamlReader::LoadText(markup, "ms-appx:///TextBlock.xaml", XamlReader::Scope::Application));
  }

  // The text of the element a presenter or control shows; empty when it is not a text block.
  static std::string ShownText(const UIElement& host) {
    // The bracketed answers match no expected text, so a missing child or one of another kind
    // shows up plainly in the failed comparison.
    if (VisualTreeHelper::GetChildrenCount(host) != 1u) return "<no child>";
    auto block = std::dynamic_pointer_cast<TextBlock>(VisualTreeHelper::GetChild(host, 0));
    return block ? block->Text() : "<not text>";
  }
};

// The two sides get the same text, font, size, style and wrapping, so their metrics must be equal
// exactly, without a tolerance.
TEST_F(TextBlockTest, MeasuresWhatTheTextLayoutMeasures) {
  struct Case {
    const char* name;
    std::string text;
    double size;
    Text::FontWeight weight;
    Text::FontStyle style;
    TextWrapping wrapping;
    double available;
  };
  const Case cases[] = {
      {"one line", "Hello, world", 14, Text::FontWeight::Normal, Text::FontStyle::Normal, TextWrapping::NoWrap, kUnbounded},
      {"bold italic", "Hello, world", 20, Text::FontWeight::Bold, Text::FontStyle::Italic, TextWrapping::NoWrap, kUnbounded},
      {"line breaks", "first\nsecond line\nthird", 12, Text::FontWeight::Normal, Text::FontStyle::Normal, TextWrapping::NoWrap,
       kUnbounded},
      {"wrapped", "the quick brown fox jumps over the lazy dog", 16, Text::FontWeight::Normal, Text::FontStyle::Normal,
       TextWrapping::Wrap, 120},
      {"whole words", "antidisestablishmentarianism is long", 16, Text::FontWeight::Normal, Text::FontStyle::Normal,
       TextWrapping::WrapWholeWords, 100},
      {"not wrapped in a narrow space", "no wrapping here", 16, Text::FontWeight::Normal, Text::FontStyle::Normal,
       TextWrapping::NoWrap, 40},
      {"trailing spaces", "spaces   ", 14, Text::FontWeight::Normal, Text::FontStyle::Normal, TextWrapping::NoWrap, kUnbounded},
      {"empty", "", 14, Text::FontWeight::Normal, Text::FontStyle::Normal, TextWrapping::NoWrap, kUnbounded},
      {"not Latin", "Ünïcödé ÆØÅ Ωμέγα", 18, Text::FontWeight::Normal, Text::FontStyle::Normal, TextWrapping::NoWrap,
       kUnbounded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = Block(c.text);
    block->FontSize(c.size);
    block->FontWeight(c.weight);
    block->FontStyle(c.style);
    block->TextWrapping(c.wrapping);
    block->Measure({c.available, kUnbounded});

    auto format = Text::TextFormat::Create(kMono, Text::FontCollection::System(), c.weight, c.style, Text::FontStretch::Normal,
                                           static_cast<float>(c.size), "");
    // Mirrors the block's wrapping setting; a mismatch here would compare two different line
    // breakings.
    format->WordWrapping(c.wrapping == TextWrapping::Wrap             ? Text::WordWrapping::Wrap
                         : c.wrapping == TextWrapping::WrapWholeWords ? Text::WordWrapping::WholeWord
                                                                      : Text::WordWrapping::NoWrap);
    // The layout takes a float width, so an infinite offer becomes the largest finite float.
    auto width = std::isinf(c.available) ? std::numeric_limits<float>::max() : static_cast<float>(c.available);
    auto metrics = Text::TextLayout::Create(c.text, format, width, 0)->Metrics();
    // Holds for the empty text too: a block without text keeps the height of a line.
    EXPECT_GT(metrics.height, 0);
    auto measured = block->Layout()->Metrics();
    EXPECT_EQ(measured.width, metrics.width);
    EXPECT_EQ(measured.height, metrics.height);
    EXPECT_EQ(measured.lineCount, metrics.lineCount);
    // Whole pixels, never fewer than the text needs: rounding must not cut or re-wrap it.
    EXPECT_EQ(block->DesiredSize().Width, std::min<double>(std::ceil(metrics.width), c.available)) << "no more than offered";
    EXPECT_EQ(block->DesiredSize().Height, std::ceil(metrics.height));
  }
}

TEST_F(TextBlockTest, TextFromOutsideThatIsNotUtf8IsShownWithReplacementCharacters) {
  // The explicit length of 5 keeps the zero byte and the c after it. The literal is split because
  // the b would otherwise be read as another hex digit of the escape. Both the stray 0xFF and the
  // zero byte become one replacement character.
  auto block = Block(std::string("a\xFF" "b\0c", 5));
  block->Measure({kUnbounded, kUnbounded});
  EXPECT_EQ(block->Layout()->Text(), "a\uFFFDb\uFFFDc");
  EXPECT_GT(block->DesiredSize().Width, 0);
}

TEST_F(TextBlockTest, WrapsToTheOfferedWidthAndAlignsInTheArrangedOne) {
  auto block = Block("the quick brown fox jumps over the lazy dog");
  block->TextWrapping(TextWrapping::Wrap);
  block->TextAlignment(TextAlignment::Right);
  block->Width(150);
  Show(block);
  auto layout = block->Layout();
  ASSERT_GT(layout->Metrics().lineCount, 1u);
  EXPECT_LE(layout->Metrics().width, 150);
  EXPECT_EQ(block->DesiredSize().Height, std::ceil(layout->Metrics().height));
  // Right alignment puts the end of each line on the arranged width, however short the line is.
  for (const auto& line : layout->LineMetrics()) EXPECT_FLOAT_EQ(line.left + line.width, 150);

  block->TextAlignment(TextAlignment::Center);
  window->UpdateLayout();
  for (const auto& line : block->Layout()->LineMetrics()) EXPECT_FLOAT_EQ(line.left * 2 + line.width, 150);
}

// Compares layout objects by identity: the same pointer means the block reused its layout, a
// different one means it built another.
TEST_F(TextBlockTest, MakesItsLayoutAgainOnlyWhenATextPropertyChanges) {
  auto block = Block("some text to lay out");
  block->TextWrapping(TextWrapping::Wrap);
  block->Measure({300, kUnbounded});
  auto first = block->Layout();

  // Another width lays the same layout out again; the colour is no text property.
  block->Measure({60, kUnbounded});
  block->Foreground(std::make_shared<SolidColorBrush>(Color{255, 200, 0, 0}));
  block->Margin({4, 4, 4, 4});
  block->Measure({60, kUnbounded});
  EXPECT_EQ(block->Layout(), first);
  // More than one line shows that the reused layout really was laid out again for the narrow
  // width.
  EXPECT_GT(first->Metrics().lineCount, 1u);

  struct Change {
    const char* name;
    std::function<void(TextBlock&)> apply;
  };
  const Change changes[] = {
      {"Text", [](TextBlock& b) { b.Text("other text"); }},
      {"FontFamily", [](TextBlock& b) { b.FontFamily("DejaVu Sans"); }},
      {"FontSize", [](TextBlock& b) { b.FontSize(30); }},
      {"FontWeight", [](TextBlock& b) { b.FontWeight(Text::FontWeight::Bold); }},
      {"FontStyle", [](TextBlock& b) { b.FontStyle(Text::FontStyle::Italic); }},
      {"TextWrapping", [](TextBlock& b) { b.TextWrapping(TextWrapping::NoWrap); }},
      {"TextAlignment", [](TextBlock& b) { b.TextAlignment(TextAlignment::Justify); }},
  };
  // The changes pile up on one block, and each is compared with the layout the change before it
  // left.
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    auto before = block->Layout();
    change.apply(*block);
    block->Measure({60, kUnbounded});
    EXPECT_NE(block->Layout(), before);
  }
}

// The text is the inlines joined in order, with the line break as a newline. The literal Hello
// counts as an inline of its own, which makes four, and the white space before it is dropped.
TEST_F(TextBlockTest, InlinesMakeTheText) {
  auto block = FromMarkup(R"(FontFamily="DejaVu Sans Mono" FontSize="20" FontWeight="Bold" FontStyle="Italic"
                                      TextWrapping="Wrap" TextAlignment="Center" Foreground="#FF102030">
      Hello<Run Text=", world"/><LineBreak/><Run Text="again"/></TextBlock>)");
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Text(), "Hello, world\nagain");
  ASSERT_EQ(block->Inlines().Size(), 4u);
  EXPECT_EQ(block->FontSize(), 20);
  EXPECT_EQ(block->FontWeight(), Text::FontWeight::Bold);
  EXPECT_EQ(block->FontStyle(), Text::FontStyle::Italic);
  EXPECT_EQ(block->TextWrapping(), TextWrapping::Wrap);
  EXPECT_EQ(block->TextAlignment(), TextAlignment::Center);
  auto foreground = std::dynamic_pointer_cast<SolidColorBrush>(block->Foreground());
  ASSERT_TRUE(foreground);
  // Eight digits are read as alpha, red, green and blue.
  EXPECT_EQ(foreground->Color(), (Color{0xFF, 0x10, 0x20, 0x30}));

  Show(block);
  EXPECT_EQ(block->Layout()->Metrics().lineCount, 2u);
  const double twoLines = block->DesiredSize().Height;

  // A run's new text is the block's, laid out again.
  auto last = std::dynamic_pointer_cast<Platform::UI::Run>(block->Inlines().GetAt(3));
  last->Text("again\nand again");
  EXPECT_EQ(block->Text(), "Hello, world\nagain\nand again");
  // The block's text follows the run at once, but its line count and size need a layout pass.
  window->UpdateLayout();
  EXPECT_EQ(block->Layout()->Metrics().lineCount, 3u);
  EXPECT_GT(block->DesiredSize().Height, twoLines);

  // Text replaces the inlines; the old runs no longer reach the block.
  block->Text("plain");
  EXPECT_EQ(block->Inlines().Size(), 0u);
  // The block let go of this run when its text was replaced, so a change to it must have no
  // effect.
  last->Text("ignored");
  EXPECT_EQ(block->Text(), "plain");
  auto run = std::make_shared<Platform::UI::Run>();
  run->Text("run");
  // The first inline takes over from the plain text and is not appended to it.
  block->Inlines().Append(run);
  EXPECT_EQ(block->Text(), "run");
  EXPECT_THROW(Block("")->Inlines().Append(run), Platform::Runtime::InvalidOperationException) << "a run has one block";
}

// Without a template the value is turned into text: a number in its short form, a flag as True
// with a capital, and an object through its own ToString.
TEST_F(TextBlockTest, ContentWithoutATemplateShowsAsText) {
  auto object = std::make_shared<Platform::Runtime::Object>();
  struct Case {
    const char* name;
    Value content;
    std::string shown;
  };
  const Case cases[] = {
      {"text", Value(std::string("Open")), "Open"},
      {"number", Value(2.5), "2.5"},
      {"flag", Value(true), "True"},
      {"object", Value(object), object->ToString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto presenter = std::make_shared<ContentPresenter>();
    presenter->Content(c.content);
    // No measuring comes before this, so the child has to exist as soon as the content is set.
    EXPECT_EQ(ShownText(*presenter), c.shown);

    auto control = std::make_shared<ContentControl>();
    control->Content(c.content);
    EXPECT_EQ(ShownText(*control), c.shown);
  }

  // An element stays itself, and new content replaces the text.
  auto presenter = std::make_shared<ContentPresenter>();
  presenter->Content(Value(std::string("first")));
  auto element = std::make_shared<StackPanel>();
  presenter->Content(Value(std::static_pointer_cast<UIElement>(element)));
  ASSERT_EQ(VisualTreeHelper::GetChildrenCount(*presenter), 1u);
  EXPECT_EQ(VisualTreeHelper::GetChild(*presenter, 0), element);
  // An empty value removes the child and leaves no empty text block behind.
  presenter->Content(Value());
  EXPECT_EQ(VisualTreeHelper::GetChildrenCount(*presenter), 0u);
}

TEST_F(TextBlockTest, AButtonShowsItsTextAndSizesToIt) {
  auto button = std::make_shared<Button>();
  button->Content(Value(std::string("Sign in")));
  // Aligned to the corner so that the button takes the size of its content; stretched, it would
  // fill the window and say nothing about the text.
  button->HorizontalAlignment(HorizontalAlignment::Left);
  button->VerticalAlignment(VerticalAlignment::Top);
  Show(button);
  std::shared_ptr<TextBlock> shown;
  // A std::function, because a lambda cannot call itself by name. It visits the whole visual tree
  // below the element and keeps the last text block it meets.
  std::function<void(const std::shared_ptr<UIElement>&)> find = [&](const std::shared_ptr<UIElement>& element) {
    if (auto block = std::dynamic_pointer_cast<TextBlock>(element)) shown = block;
    for (std::size_t i = 0; i < VisualTreeHelper::GetChildrenCount(*element); ++i) find(VisualTreeHelper::GetChild(*element, i));
  };
  find(button);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text(), "Sign in");
  EXPECT_GT(shown->RenderSize().Width, 0);
  // The button may add space around its text but must not be smaller than it.
  EXPECT_GE(button->RenderSize().Width, shown->RenderSize().Width);
  EXPECT_GE(button->RenderSize().Height, shown->RenderSize().Height);
}

}  // namespace
}  // namespace Lumiva::Testing
