/*
 * Offers fixed text styles, the server's text templates and the user's imported fonts, and turns a
 * pick into text records for the editor. Loading fills the three lists in that order, the last
 * from a folder on disk. A template pick fetches the full template by id and yields one record per
 * text box, while a style or font pick yields a single record through HandOverStyle. Tiles name
 * their font as "address#family", which HandOverStyle splits again. Importing copies fonts into
 * the folder GetMyFonts scans and adds their tiles at once.
 */
#include "catalogues/explorers/TextExplorerViewModel.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/DxHelper.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IFileChooser.h"
#include "editor/workspace/TemplateObjectValues.h"
#include "foundation/io/VFile.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseArray.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "platform/graphics/Colors.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SafeNameComponent.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using EditorStartedContext::Contexts::ResourceSettings;
using EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::Network::LumivaRequestUrlConstructor;
using LumivaPro::Network::RequestController;
using LumivaPro::Network::Template;
using LumivaPro::Network::TextTemplateItem;
using Platform::Runtime::ObservableCollection;
using Platform::Runtime::Value;

namespace {

// The address form of the folder MyFontsFolder returns. Both must name the same place, or the font
// tiles point at files that are not there.
constexpr const char kMyFontsAddress[] = "ms-appdata:///local/Fonts/MyFonts/";

// The size stays text until the style is picked, so it must be a plain number such as "33". The
// white foreground concerns the tile only, as HandOverStyle gives the layer a black colour.
std::shared_ptr<CommonTextItem> TextStyle(std::string text, std::string family, std::string size, std::string weight) {
  auto item = std::make_shared<CommonTextItem>();
  item->Text = std::move(text);
  item->FontFamily = std::move(family);
  item->FontSize = std::move(size);
  item->FontWeight = std::move(weight);
  item->ForegroundColor = std::string("White");
  return item;
}

std::shared_ptr<CommonTextItem> UserFont(const std::string& family, const std::string& fileName) {
  auto item = std::make_shared<CommonTextItem>();
  item->Text = family;
  item->FontFamily = kMyFontsAddress + fileName + "#" + family;
  return item;
}

// The comparison is exact, so callers lower the extension first; ".TTF" as it stands would be
// refused.
bool IsFontExtension(const std::string& lowerExtension) { return lowerExtension == ".ttf" || lowerExtension == ".otf"; }

// Narrows the view from both ends and copies once at the end. A text of blanks alone becomes
// empty.
std::string TrimmedText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The number as the invariant culture writes it; a text that is none gives the default size.
float InvariantFloat(const std::optional<std::string>& text, float fallback) {
  if (!text) return fallback;
  float value = fallback;
  const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be used up: "22" passes, but "22px" stops at the p and throws. An empty
  // text and " 22" throw as well, because from_chars skips no leading blanks. Only a missing text
  // takes the fallback.
  if (result.ec != std::errc() || result.ptr != text->data() + text->size()) {
    throw Platform::Runtime::FormatException("The font size \"" + *text + "\" is not a number.");
  }
  return value;
}

// Makes a new object on each call, so that one layer's settings can be changed without touching
// another's. Callers add the colours and the other values that differ.
std::shared_ptr<ResourceSettings> TextLayerSettings() {
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(std::string(ResourceSettings::Opacity), Value(std::int32_t{100}));
  settings->Item(std::string(ResourceSettings::FillOpacity), Value(std::int32_t{0}));
  return settings;
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Platform::Runtime::IOException("The font file \"" + path.filename().string() + "\" cannot be read.");
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Platform::Runtime::IOException("The font file \"" + path.filename().string() + "\" cannot be read.");
  return bytes;
}

}  // namespace

// The style and font lists exist from the start, and UploadMyFonts relies on that when it adds a
// tile. Templates is not created here; GetTextTemplates sets it after a good reply.
TextExplorerViewModel::TextExplorerViewModel()
    : commonItems_(std::make_shared<ObservableCollection<std::shared_ptr<CommonTextItem>>>()),
      myFonts_(std::make_shared<ObservableCollection<std::shared_ptr<CommonTextItem>>>()) {}

// Held in a local by the coroutines that use members after an await, so closing the explorer
// cannot destroy it under them. It needs an object already owned by a shared_ptr.
std::shared_ptr<TextExplorerViewModel> TextExplorerViewModel::Self() {
  return std::static_pointer_cast<TextExplorerViewModel>(shared_from_this());
}

void TextExplorerViewModel::Templates(ListOf<Template> value) { SetProperty(templates_, std::move(value), "Templates"); }
void TextExplorerViewModel::CommonItems(ListOf<CommonTextItem> value) {
  SetProperty(commonItems_, std::move(value), "CommonItems");
}
void TextExplorerViewModel::MyFonts(ListOf<CommonTextItem> value) { SetProperty(myFonts_, std::move(value), "MyFonts"); }

std::filesystem::path TextExplorerViewModel::MyFontsFolder() {
  return Platform::Storage::ApplicationData::LocalFolderPath() / "Fonts" / "MyFonts";
}

TextExplorerViewModel::Task TextExplorerViewModel::InternalLoadAsync() { return InitTextItems(); }

TextExplorerViewModel::Task TextExplorerViewModel::InitTextItems() {
  auto self = Self();
  auto styles = std::make_shared<ObservableCollection<std::shared_ptr<CommonTextItem>>>();
  styles->Add(TextStyle("Add a heading", "ms-appx:///Assets/StyleFonts/Montserrat-Bold.otf#Montserrat", "33", "Bold"));
  styles->Add(TextStyle("Add a subheading", "ms-appx:///Assets/StyleFonts/Montserrat-Medium.ttf#Montserrat Medium",
                        "28", "Medium"));
  styles->Add(TextStyle("Add a body text", "ms-appx:///Assets/StyleFonts/Montserrat-Regular.otf#Montserrat", "22",
                        "Light"));
  // Shown before the first await, so the fixed styles are there while the templates are still on
  // their way.
  self->CommonItems(std::move(styles));
  co_await self->GetTextTemplates();
  co_await self->GetMyFonts();
}

TextExplorerViewModel::Task TextExplorerViewModel::GetTextTemplates() {
  auto self = Self();
  auto controller = std::make_shared<RequestController>(&LumivaRequestUrlConstructor::GetTextTemplatesUrl);
  controller->RequestProperties(std::make_shared<LumivaPro::Network::RequestPropertyMap>());
  std::shared_ptr<Platform::Net::HttpResponseMessage> response;
  try {
    // A failed send is logged by the pipeline; the rest of the load goes on without templates.
    response = co_await controller->DoRequestAsync();
  } catch (...) {
    co_return;
  }
  if (!response) co_return;
  auto stream = co_await LumivaPro::Network::ReplyReading::BodyAsync(response);
  LumivaPro::Network::ResponseHandlerArray<Template> handler(*response, stream);
  if (handler.Error()) co_return;
  auto templates = std::make_shared<ObservableCollection<std::shared_ptr<Template>>>();
  // A reply without an error but also without a list still publishes an empty collection, which
  // replaces the earlier templates.
  if (auto list = handler.Response()) {
    for (const auto& item : *list) templates->Add(item);
  }
  self->Templates(std::move(templates));
}

// Needs no Self(), because it touches no member of the view model. A send that throws, a missing
// response and an error reply all end as none, so the caller has one case to test.
Platform::Threading::Task<std::optional<TextTemplateItem>> TextExplorerViewModel::GetTemplateItem(std::string id) {
  auto controller = std::make_shared<RequestController>(&LumivaRequestUrlConstructor::GetTextTemplateItemUrl);
  // The id goes in as the key of the property map, not as a value under some fixed name.
  controller->RequestProperties(std::make_shared<LumivaPro::Network::RequestPropertyMap>(
      LumivaPro::Network::RequestPropertyMap{{std::move(id), ""}}));
  std::shared_ptr<Platform::Net::HttpResponseMessage> response;
  try {
    response = co_await controller->DoRequestAsync();
  } catch (...) {
    co_return std::nullopt;
  }
  if (!response) co_return std::nullopt;
  auto stream = co_await LumivaPro::Network::ReplyReading::BodyAsync(response);
  LumivaPro::Network::ResponseHandler<LumivaPro::Network::TextTemplateItemResponse> handler(*response, stream);
  if (handler.Error() || !handler.Result()) co_return std::nullopt;
  co_return handler.Result()->Response;
}

std::vector<ExplorerHandOff::Record> TextExplorerViewModel::TemplateRecords(const TextTemplateItem& templateItem) {
  using Values = LumivaPro::TemplatesResourceParser::TemplateObjectValues;
  // One group id is made before the loop and shared by all boxes, which marks the records as parts
  // of one template.
  const auto group = Platform::Security::Guid::NewGuid();
  std::vector<ExplorerHandOff::Record> records;
  // Gives the reference below something to bind to when the template has no data; the loop then
  // runs zero times and the result is empty.
  const std::vector<LumivaPro::Network::Content> none;
  const auto& boxes = templateItem.Data ? templateItem.Data->Content : none;
  for (const auto& box : boxes) {
    if (!box.Attrs) continue;
    const auto& attrs = *box.Attrs;
    auto record = std::make_shared<ResourceContext>();
    record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Text;
    record->Type = LumivaPro::Editor::ToolKind::TextToolModel;
    record->Text = attrs.Text;
    record->ResourceGroupId = group;
    // The family may be a list with fallbacks, of which the first is kept: "Open Sans, serif"
    // gives "Open Sans". Without a comma find returns npos and substr keeps the whole text.
    if (attrs.FontFamily) record->FontName = TrimmedText(std::string_view(*attrs.FontFamily).substr(0, attrs.FontFamily->find(',')));
    // The horizontal scale is worked into the size, so a size of 20 with ScaleX 1.5 becomes 30.
    // Both scale factors are also passed on unchanged in TemplateScale below.
    record->FontSize = static_cast<float>(attrs.FontSize) * attrs.ScaleX;
    if (attrs.FontResource && attrs.FontResource->ResourceUrl) record->FontPath = attrs.FontResource->ResourceUrl;
    auto settings = TextLayerSettings();
    settings->Item(std::string(ResourceSettings::Color), Value(Platform::Graphics::Colors::Black()));
    settings->Item(std::string(ResourceSettings::Width), Value(attrs.Width));
    // Only the position is written here, despite the setting's name; the width has its own setting
    // above.
    settings->Item(std::string(ResourceSettings::PositionAndSize), Value(Values::NumbersText({attrs.X, attrs.Y})));
    settings->Item(std::string(ResourceSettings::TemplateScale),
                   Value(Values::NumbersText({attrs.ScaleX, attrs.ScaleY})));
    settings->Item(std::string(ResourceSettings::Rotate), Value(attrs.Rotation));
    // A missing alignment and an empty one are treated alike, and both become "left".
    const bool aligned = attrs.Alignment && !attrs.Alignment->empty();
    settings->Item(std::string(ResourceSettings::TextAlignment), Value(aligned ? *attrs.Alignment : std::string("left")));
    settings->Item(std::string(ResourceSettings::BackgroundColorBrush), Value(Platform::Graphics::Colors::Transparent()));
    record->ResourceInitialSettings = std::move(settings);
    records.push_back(std::move(record));
  }
  return records;
}

TextExplorerViewModel::Task TextExplorerViewModel::OnTemplateSelected(std::shared_ptr<Template> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  if (!item || !item->Id) co_return;
  auto templateItem = co_await self->GetTemplateItem(*item->Id);
  if (!templateItem) co_return;
  auto records = TemplateRecords(*templateItem);
  // Boxes without attributes are left out, so a template that was fetched correctly can still give
  // no records. That is logged, and the handler is not called with an empty list.
  if (records.empty()) {
    ExplorerHandOff::LogNoFile("the text template holds no text box");
    co_return;
  }
  // Awaited rather than returned, so the loading scope lasts until the hand-over has finished.
  co_await ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
}

// Not a coroutine: the item is read in full before the task is returned, so the reference need not
// outlive the call. For the same reason a size that is no number throws from the call itself and
// not through the task.
TextExplorerViewModel::Task TextExplorerViewModel::HandOverStyle(const CommonTextItem& item, WithCaption caption) {
  const std::string family = item.FontFamily.value_or("");
  const auto hash = family.find('#');
  auto record = std::make_shared<ResourceContext>();
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->FontPath = family.substr(0, hash);
  record->FontName = hash == std::string::npos ? family : family.substr(family.rfind('#') + 1);
  // An imported font's tile text is its family name, not a caption to insert, so for it the record
  // keeps its own default text and size.
  if (caption == WithCaption::Yes) {
    record->Text = item.Text;
    // The record's own size is the fallback, so a style without a size leaves it as it was.
    record->FontSize = InvariantFloat(item.FontSize, record->FontSize);
  }
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Text;
  record->Type = LumivaPro::Editor::ToolKind::TextToolModel;
  auto settings = TextLayerSettings();
  settings->Item(std::string(ResourceSettings::StrokeColor), Value(Platform::Graphics::Colors::Black()));
  settings->Item(std::string(ResourceSettings::Color), Value(Platform::Graphics::Colors::Black()));
  settings->Item(std::string(ResourceSettings::BackgroundColorBrush), Value(Platform::Graphics::Colors::Transparent()));
  record->ResourceInitialSettings = std::move(settings);
  return ExplorerHandOff::HandOver(ItemSelectedHandler, {std::move(record)});
}

TextExplorerViewModel::Task TextExplorerViewModel::OnCommonTextItemSelected(std::shared_ptr<CommonTextItem> item) {
  if (!item) return Platform::Threading::TaskFactory::CompletedTask();
  return HandOverStyle(*item, WithCaption::Yes);
}

// Differs from a common style in showing the loading indicator and in handing over the font alone.
// Being a coroutine, it also reports a failure through its task.
TextExplorerViewModel::Task TextExplorerViewModel::SelectedMyFont(std::shared_ptr<CommonTextItem> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  if (!item) co_return;
  co_await self->HandOverStyle(*item, WithCaption::No);
}

TextExplorerViewModel::Task TextExplorerViewModel::GetMyFonts() {
  const auto folder = MyFontsFolder();
  std::error_code error;
  // The error_code form answers false where the other would throw, so a folder that cannot be
  // examined is treated like a missing one.
  if (!std::filesystem::is_directory(folder, error)) return Platform::Threading::TaskFactory::CompletedTask();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (IsFontExtension(Platform::Runtime::Ascii::ToLower(entry.path().extension().string()))) files.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting by path keeps the tiles in the same places
  // from one load to the next.
  std::sort(files.begin(), files.end());
  auto fonts = std::make_shared<ObservableCollection<std::shared_ptr<CommonTextItem>>>();
  // The file's stem stands in for the family name, without opening the font. This works because an
  // import names the copy after the family.
  for (const auto& file : files) fonts->Add(UserFont(file.stem().string(), file.filename().string()));
  MyFonts(std::move(fonts));
  return Platform::Threading::TaskFactory::CompletedTask();
}

// The name comes from the font's family, and only the extension from the picked file: family
// "Lobster" in "font1.TTF" gives "Lobster.ttf". A family with nothing usable as a file name gives
// none.
std::optional<std::string> TextExplorerViewModel::ImportedName(const std::string& family, const std::string& sourceName) {
  const std::string extension = Platform::Runtime::Ascii::ToLower(std::filesystem::path(sourceName).extension().string());
  if (!IsFontExtension(extension)) return std::nullopt;
  const std::string name = Platform::Storage::SafeNameComponent(family);
  if (name.empty()) return std::nullopt;
  return name + extension;
}

TextExplorerViewModel::Task TextExplorerViewModel::UploadMyFonts() {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  std::vector<std::string> types{".ttf", ".otf"};
  auto picked = co_await LumivaPro::Explorers::IFileChooser::Pick(std::move(types), AppManager::Recents::RecentItemType::Font);
  for (const auto& file : picked) {
    if (!file) continue;
    const auto source = std::filesystem::path(file->FileFullPath());
    // Another kind of file is skipped before its content is read as a font.
    if (!IsFontExtension(Platform::Runtime::Ascii::ToLower(source.extension().string()))) continue;
    // Read from the font itself, so the name the user gave the file does not matter. A font
    // without a readable family passes an empty name on and is skipped below.
    const auto family = Services::Drawing::DxHelper::GetFontName(source.string());
    const auto fileName = ImportedName(family.value_or(""), source.filename().string());
    if (!fileName) continue;
    const auto folder = MyFontsFolder();
    // Made only once there is a font to store; a folder that already exists is no error.
    std::filesystem::create_directories(folder);
    const auto target = folder / *fileName;
    // The same family with the same extension counts as already imported. The stored copy is kept
    // and no second tile is added, even when both files come from one pick.
    if (std::filesystem::exists(target)) continue;
    // Written beside and renamed, so a copy cut short never leaves a font that counts as there.
    Platform::Storage::AtomicFile::Write(target, ReadWholeFile(source));
    // The label is taken from the stored file name, as GetMyFonts does, so the tile reads the same
    // after the next load. It is appended at the end here, while that scan sorts, so its place may
    // change.
    self->myFonts_->Add(UserFont(std::filesystem::path(*fileName).stem().string(), *fileName));
  }
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
