/*
 * Turns a drag over a sprite into an erasing brush shaped like a chosen SVG file. Start picks the
 * sprite and its layer, choosing an item stores the file's address, press and move size the
 * overlay on the sprite, and release launches a coroutine that reads the file again and adds the
 * brush. Press and move do nothing until a shape is stored and a target exists; release also needs
 * the brush info, which Start makes only when it finds a layer. Errors in a chosen item reach the
 * awaiting caller, while those of the release coroutine end in the log.
 */
#include "editor/workspace/tools/ShapeEraseToolModel.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/SvgParser.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/tools/ToolResources.h"
#include "engine/brushes/SVGEraseBrushInfo.h"
#include "engine/brushes/SVGEraserBrush.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/PathResolver.h"
#include "platform/threading/Dispatcher.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

ShapeEraseToolModel::ShapeEraseToolModel() : release_(Platform::Threading::TaskFactory::CompletedTask()) {}
ShapeEraseToolModel::~ShapeEraseToolModel() = default;

void ShapeEraseToolModel::ProvideServices() { ProvideRow<ShapeEraseToolModel>(ToolKind::ShapeEraseToolModel); }

namespace {

// The shape's address, checked: outside input may name only the package or the local data folder.
std::string ShapeAddress(const std::string& text) {
  // Text such as "a.svg*2" is cut to "a.svg". Without a "*", find returns npos and substr keeps
  // the whole text.
  const std::string address = text.substr(0, text.find('*'));
  using Platform::Runtime::Ascii::StartsWithIgnoreCase;
  if (!StartsWithIgnoreCase(address, Platform::Storage::PathResolver::PackageScheme) &&
      !StartsWithIgnoreCase(address, Platform::Storage::PathResolver::LocalDataScheme))
    throw Platform::Runtime::ArgumentException("A shape is a package or local application-data file: '" + address + "'",
                                               "groupResource");
  // Refuses ".." and the like before anything is opened.
  Platform::Storage::PathResolver::FromApplicationUri(address);
  return address;
}

// The file's bytes, read on the thread pool through a read-only stream that closes on every path.
Platform::Threading::Task<std::vector<std::uint8_t>> ReadShapeFile(std::string address) {
  // The buffer is shared between the pool's lambda and this coroutine, so the lambda holds its own
  // reference to what it fills.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  // Made apart from the await: the compiler destroys temporaries of an await expression twice.
  auto reading = Platform::Threading::TaskFactory::Run([address, bytes] {
    const auto path = Platform::Storage::PathResolver::FromApplicationUri(address);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Platform::Runtime::FileNotFoundException("The shape file cannot be read: " + address);
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eof but not bad, so only a real read error throws here. An
    // empty file passes and yields an empty vector, leaving the verdict to the parser.
    if (file.bad()) throw Platform::Runtime::IOException("The shape file cannot be read: " + address);
  });
  co_await reading;
  co_return std::move(*bytes);
}

// The "d" text of the shape, read within the SVG parser's limits; a refused document fails.
std::string ShapePathData(const std::vector<std::uint8_t>& bytes) {
  Inkor::Svg::SvgParser parser;
  // The view covers exactly the bytes read, with no terminator needed.
  if (!parser.ParseSvgText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    throw Platform::Runtime::FormatException("The shape is no SVG picture");
  return parser.PathData();
}

}  // namespace

// Only signals the token. A running Release notices it at its next check and returns.
void ShapeEraseToolModel::Dispose() { disposal_.Cancel(); }

void ShapeEraseToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("ShapeEraseExplorerViewModel"));
}

ToolModelBase::Task ShapeEraseToolModel::Start(Host editor) {
  auto target = ToolResources::TargetForErasing(editor);
  target_ = target.sprite;
  // Cleared first, so that a start without an erasable layer cannot keep the brush info of the
  // previous layer; OnPointerReleased then finds it null and stops.
  info_ = nullptr;
  if (target.layer) {
    target_->IsShapeErase(true);
    info_ = std::make_shared<Inkora::SVGEraseBrushInfo>();
    info_->ParentLayer(target.layer);
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}

ToolModelBase::Task ShapeEraseToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel>,
                                                                Group groupResource) {
  const auto& group = ToolResources::Required(groupResource);
  const auto item = ToolResources::FirstItem(group);
  if (!item->Text) throw Platform::Runtime::ArgumentException("The shape item has no text", "groupResource");
  // The address check, the read and the parse all come before the first assignment below, so a
  // throw from them leaves the earlier shape in place.
  const std::string address = ShapeAddress(*item->Text);
  // Held in a local because another Start may replace target_ during the read. The outline then
  // goes to the sprite that was current when the shape was chosen.
  const auto target = target_;
  const auto bytes = co_await ReadShapeFile(address);
  const std::string pathData = ShapePathData(bytes);
  // Stored even when there is no live target, so the choice is ready for a sprite that a later
  // Start picks.
  shapePath_ = address;
  if (target && !target->IsDisposed()) {
    target->ShapeUrl(address);
    target->PathData(pathData);
  }
}

void ShapeEraseToolModel::OnPointerPressed(Platform::UI::Point, Host) {
  if (shapePath_.empty() || !target_) return;
  // The start is taken from the sprite's own pointer position, not from the position argument, so
  // that it shares one coordinate space with the moves and the overlay.
  startPoint_ = target_->MouseCurrentPointOnThis();
  target_->ShapeStartPointX(static_cast<float>(startPoint_.X));
  target_->ShapeStartPointY(static_cast<float>(startPoint_.Y));
  isPressed_ = true;
}

void ShapeEraseToolModel::OnPointerMoved(Platform::UI::Point, Host, bool) {
  if (!isPressed_ || shapePath_.empty() || !target_) return;
  const Platform::UI::Point current = target_->MouseCurrentPointOnThis();
  // The start point stays fixed, so the shape grows only right and down. From X 100, a move to 150
  // gives width 50, while moves to 104 or to 60 both give 10.
  target_->ShapeWidth(std::max(static_cast<float>(current.X - startPoint_.X), 10.0F));
  target_->ShapeHeight(std::max(static_cast<float>(current.Y - startPoint_.Y), 10.0F));
}

void ShapeEraseToolModel::OnPointerReleased(Platform::UI::Point, Host) {
  // The flag is read and cleared before the checks, so the drag ends even when the method returns
  // early.
  const bool wasPressed = isPressed_;
  isPressed_ = false;
  if (!wasPressed || shapePath_.empty() || !target_ || !info_) return;
  // The shared pointer keeps the tool alive for the whole coroutine, and release_ lets callers
  // follow it through PendingRelease.
  release_ = Release(std::static_pointer_cast<ShapeEraseToolModel>(shared_from_this()));
}

ToolModelBase::Task ShapeEraseToolModel::Release(std::shared_ptr<ShapeEraseToolModel> self) {
  // What the release erases is fixed now; a press during the read starts a new drag.
  const auto target = self->target_;
  const auto info = self->info_;
  const auto token = self->disposal_.Token();
  const std::string address = self->shapePath_;
  const float width = target->ShapeWidth();
  const float height = target->ShapeHeight();
  const Platform::UI::Point start = self->startPoint_;
  try {
    // The work starts in a later turn of the user-interface thread, never inside the pointer
    // handler, so a disposal that follows the release always comes first.
    if (auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread())
      co_await dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal, [] {});
    // Catches a disposal that came during the dispatcher turn, before the file is opened.
    if (token.IsCancellationRequested()) co_return;
    auto bytes = co_await ReadShapeFile(address);
    // Parsed only for its exception when the file is no longer a valid SVG; the path text is
    // dropped. It must come before the bytes are moved into the stream.
    ShapePathData(bytes);
    const auto layer = info->ParentLayer();
    // Checked again because the tool, the sprite or the layer may have gone during the read.
    if (token.IsCancellationRequested() || target->IsDisposed() || !layer) co_return;
    const auto ratio = ToolResources::ViewToPixelRatio(*target, *layer);
    if (!ratio) co_return;
    info->Stream(std::make_shared<Platform::Storage::MemoryStream>(std::move(bytes)));
    // Sizes and offsets are divided by the view-to-pixel ratio of their axis. With an X ratio of
    // 2, a 200 wide drag starting at 50 becomes width 100 at offset 25.
    info->ShapeWidth(width / ratio->x);
    info->ShapeHeight(height / ratio->y);
    info->TranslationX(static_cast<float>(start.X) / ratio->x);
    info->TranslationY(static_cast<float>(start.Y) / ratio->y);
    // The backup is taken before the brush is added, so it holds the sprite as it was before this
    // erase.
    ToolResources::KeepErasableBackup(*target);
    auto brush = std::make_shared<Inkora::SVGEraserBrush>(info);
    layer->AddBrush(brush);
    brush->End();
    // Collapses the overlay now that the erase is done.
    target->ShapeWidth(0);
    target->ShapeHeight(0);
    target->EraseOccured(true);
  } catch (...) {
    // The pointer handler does not await this task, so an exception is logged here instead of
    // being left inside it.
    Managers::LogManager::LogError(std::current_exception());
  }
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ShapeEraseToolModel) {
  type.Base<LumivaPro::Editor::SelectionToolModelBase>();
  type.Implements<Platform::Runtime::IDisposable>();
}
