/*
 * Pins the defaults of a new resource context and the rules of its copy constructor. A copy is
 * shallow: its references point to the same objects as the source's, its plain values are equal,
 * and the collage detail alone is dropped. A setting stored through one context is therefore seen
 * through the other.
 */
#include "editor/document/ResourceContext.h"

#include <gtest/gtest.h>

#include "foundation/io/VFile.h"
#include "network/records/Stamp.h"
#include "network/records/Template.h"
#include "tests/support/AppFolders.h"

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Lumiva::IO::VFile;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::ToolKind;

TEST(ResourceContextTest, ANewContextIsEmptyButForTheFontSizeAndTheCanvasKind) {
  const ResourceContext context;
  EXPECT_EQ(context.FontSize, 30.0F);
  EXPECT_EQ(context.ResourceItemType, ResourceItemType::Canvas);
  // The tool kind is optional and starts unset, unlike ResourceItemType, which starts with a real
  // value.
  EXPECT_FALSE(context.Type.has_value());
  // The bag is null and not merely empty, so whoever stores a first setting has to create it.
  EXPECT_EQ(context.ResourceInitialSettings, nullptr);
  EXPECT_EQ(context.ItemVFile, nullptr);
  EXPECT_FALSE(context.IsSvg);
  EXPECT_FALSE(context.IsRecent);
  EXPECT_FALSE(context.Text.has_value());
  EXPECT_FALSE(context.LayerItemTitle.has_value());
  EXPECT_TRUE(context.ResourceGroupId.IsEmpty());
  EXPECT_EQ(context.CollageDetail, nullptr);
  EXPECT_EQ(context.Coordinates, nullptr);
}

TEST(ResourceContextTest, ACopySharesEveryReferenceButTheCollageDetailAndHasTheSameValues) {
  Lumiva::Testing::AppFolders folders;
  ResourceContext source;
  // The fields get values that differ from their defaults, such as 12.5 against a font size of 30,
  // so a field the copy forgets shows up as a mismatch.
  source.ItemVFile = std::make_shared<VFile>("Photos\\photo.png");
  source.IsSvg = true;
  source.IsRecent = true;
  source.AdditionalInfo = "CollageGridToolModel";
  source.Stamp = std::make_shared<LumivaPro::Network::Stamp>();
  source.Resources = std::make_shared<std::vector<ResourceContext::File>>(
      std::vector<ResourceContext::File>{std::make_shared<VFile>("Photos\\extra.png")});
  source.Text = "Hello";
  source.FontPath = "Fonts\\a.ttf";
  source.FontName = "A";
  source.FileExt = ".png";
  source.FontSize = 12.5F;
  source.Type = ToolKind::PhotoToolModel;
  source.LayerItemTitle = "layer_photo";
  source.ResourceGroupId = Platform::Security::Guid::NewGuid();
  source.ResourceItemType = ResourceItemType::Sticker;
  source.ResourceInitialSettings = std::make_shared<ResourceSettings>();
  source.TemplateItem = std::make_shared<LumivaPro::Network::Template>();
  // The record is only declared here; any shared object stands in for the pointer.
  auto detailOwner = std::make_shared<int>(1);
  // The aliasing constructor shares ownership of the int while exposing its address under the
  // record's type. The pointer is not dereferenced, and the last release frees the int with its
  // own deleter, so an incomplete type is enough.
  source.CollageDetail = std::shared_ptr<LumivaPro::Editor::CollageDetail>(
      detailOwner, static_cast<LumivaPro::Editor::CollageDetail*>(static_cast<void*>(detailOwner.get())));
  source.SvgPath = "M 0 0 L 1 1";
  source.CollageFramePath = std::make_shared<std::vector<Platform::UI::Point>>(
      std::vector<Platform::UI::Point>{{1, 2}, {3, 4}});
  source.Coordinates = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{5, 6});
  source.EffectVfile = std::make_shared<VFile>("Effects\\lut.png");

  const ResourceContext copy(source);

  // The source's pointer is set at this point, so null here means that the copy dropped it.
  EXPECT_EQ(copy.CollageDetail, nullptr);
  // Shared pointers compare by address, so equality here means the same object and not just equal
  // contents. Texts, flags and numbers compare by value.
  EXPECT_EQ(copy.ItemVFile, source.ItemVFile);
  EXPECT_EQ(copy.IsSvg, source.IsSvg);
  EXPECT_EQ(copy.IsRecent, source.IsRecent);
  EXPECT_EQ(copy.AdditionalInfo, source.AdditionalInfo);
  EXPECT_EQ(copy.Stamp, source.Stamp);
  EXPECT_EQ(copy.Resources, source.Resources);
  EXPECT_EQ(copy.Text, source.Text);
  EXPECT_EQ(copy.FontPath, source.FontPath);
  EXPECT_EQ(copy.FontName, source.FontName);
  EXPECT_EQ(copy.FileExt, source.FileExt);
  EXPECT_EQ(copy.FontSize, source.FontSize);
  EXPECT_EQ(copy.Type, source.Type);
  EXPECT_EQ(copy.LayerItemTitle, source.LayerItemTitle);
  EXPECT_EQ(copy.ResourceGroupId, source.ResourceGroupId);
  EXPECT_EQ(copy.ResourceItemType, source.ResourceItemType);
  EXPECT_EQ(copy.ResourceInitialSettings, source.ResourceInitialSettings);
  EXPECT_EQ(copy.TemplateItem, source.TemplateItem);
  EXPECT_EQ(copy.SvgPath, source.SvgPath);
  EXPECT_EQ(copy.CollageFramePath, source.CollageFramePath);
  EXPECT_EQ(copy.Coordinates, source.Coordinates);
  EXPECT_EQ(copy.EffectVfile, source.EffectVfile);

  // The bag is shared: what the copy stores, the source reads.
  copy.ResourceInitialSettings->Item(ResourceSettings::Opacity, 40.0F);
  // The copy is const, but that protects its pointer and not the bag behind it, which is why the
  // store through the copy compiles and reaches the source.
  EXPECT_EQ(source.ResourceInitialSettings->GetFloatValue(ResourceSettings::Opacity), 40.0F);
}
