/*
 * Tests the model behind a row of the layer list: which setters raise a change notice and which
 * stay silent. Each test subscribes a small recorder to the model, sets properties and compares
 * the recorded names, order and repeats included.
 */
#include "editor/document/LayerItemModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/imaging/WriteableBitmap.h"
#include "platform/net/Uri.h"

using LumivaPro::Editor::LayerItemModel;
using LumivaPro::Editor::LayerModelType;
using LumivaPro::Editor::ToolType;
using Platform::UI::Thickness;

namespace {

class Recorder {
 public:
  explicit Recorder(LayerItemModel& model) {
    // The handler keeps a pointer to this recorder and is not removed, so the recorder must stay
    // in place while the model raises notices.
    model.PropertyChanged().add([this](auto&&, const auto& args) { names.push_back(args.PropertyName()); });
  }
  std::vector<std::string> names;
};

}  // namespace

TEST(LayerItemModelTest, SelectingShowsOnlyAsTheBorder) {
  LayerItemModel model;
  Recorder recorder(model);
  model.IsSelected(true);
  EXPECT_TRUE(model.IsSelected());
  EXPECT_EQ(model.BorderThickness(), Thickness(1.0, 1.0, 1.0, 1.0));
  // Selection has no notice of its own; a view sees it through the border.
  EXPECT_EQ(recorder.names, std::vector<std::string>{"BorderThickness"});

  model.IsSelected(false);
  EXPECT_FALSE(model.IsSelected());
  EXPECT_EQ(model.BorderThickness(), Thickness(0.0));
  EXPECT_EQ(recorder.names, (std::vector<std::string>{"BorderThickness", "BorderThickness"}));
}

TEST(LayerItemModelTest, NotifyingMembersRaiseOnlyOnChangeAndPlainOnesNever) {
  LayerItemModel model;
  Recorder recorder(model);
  auto bitmap = std::make_shared<Platform::Imaging::WriteableBitmap>(2, 2);

  model.LayerTitleKey("layer_photo");
  // Each repeated write carries an equal value and must stay silent. The two addresses are
  // separate objects, so they are compared by content.
  model.LayerTitleKey("layer_photo");
  model.BannerWb(bitmap);
  model.BannerWb(bitmap);
  model.BannerUri(Platform::Net::Uri("https://example.com/a.png"));
  model.BannerUri(Platform::Net::Uri("https://example.com/a.png"));
  // From here on the setters store their value without a notice, even though it changes.
  model.ItemType(LayerModelType::Child);
  model.ToolType(ToolType::AddPhoto);
  model.BannerType(LayerModelType::BannerWB);
  model.BannerSvg(bitmap);

  EXPECT_EQ(recorder.names, (std::vector<std::string>{"LayerTitleKey", "BannerWb", "BannerUri"}));
  EXPECT_EQ(model.LayerTitleKey(), "layer_photo");
  EXPECT_EQ(model.BannerWb(), bitmap);
  EXPECT_EQ(model.ItemType(), LayerModelType::Child);
  EXPECT_EQ(model.ToolType(), ToolType::AddPhoto);
  EXPECT_EQ(model.BannerType(), LayerModelType::BannerWB);
}
