/*
 * Connects the application's clipboard to the desktop's through GTK. State caches the target names
 * the current owner offers: an owner change asks for them again, and the answer replaces the list
 * and raises the content-changed event. GetContent builds its view from that cached list and
 * fetches the data itself only when a reader is called. SetContent goes the other way, copying
 * text and a PNG into a Held that GTK keeps and serves from. The desktop must be open before a
 * DesktopClipboard is constructed.
 */
#include "platform/host/DesktopClipboard.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/host/Desktop.h"
#include "platform/host/detail/GLibCallback.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Host {

namespace {

using Runtime::DiagnosticTrace;
using BitmapPtr = std::shared_ptr<Graphics::Bitmap>;

// The encodings our decoder reads, best first.
constexpr const char* kImageTargets[] = {"image/png", "image/jpeg"};

// Numbers attached to the targets in SetContent; GTK passes them back to tell the data callback
// which form is wanted.
enum TargetInfo : guint { kText = 1, kImage = 2 };

// What we put on the clipboard, kept until another owner takes it.
struct Held {
  std::optional<std::string> text;
  std::vector<std::uint8_t> png;
};

// Takes the text only if its task has already completed. Nothing waits here, so text still being
// produced is left out of what SetContent offers.
std::optional<std::string> ReadyText(const UI::DataPackageView& view) {
  if (!view.Contains(UI::StandardDataFormats::Text)) return std::nullopt;
  auto task = view.GetTextAsync();
  if (!task.IsCompletedSuccessfully()) return std::nullopt;
  return task.Result();
}

BitmapPtr ReadyBitmap(const UI::DataPackageView& view) {
  if (!view.Contains(UI::StandardDataFormats::Bitmap)) return nullptr;
  auto task = view.GetBitmapAsync();
  if (!task.IsCompletedSuccessfully()) return nullptr;
  return task.Result();
}

std::vector<std::uint8_t> EncodePng(const Graphics::Bitmap& bitmap) {
  Imaging::BitmapFrame frame;
  frame.Pixels = Imaging::ConstPixelView(bitmap.Bits(), bitmap.PixelSize().width, bitmap.PixelSize().height, bitmap.Stride());
  frame.PixelFormat = Imaging::BitmapPixelFormat::Bgra8;
  frame.AlphaMode = Imaging::BitmapAlphaMode::Premultiplied;
  return Imaging::BitmapEncoder::Encode(Imaging::ImageFormat::Png, frame);
}

// Turns a decoding failure into null, so the request callback in GetContent still has a result
// with which to complete its task.
BitmapPtr Decode(const std::uint8_t* data, std::size_t length, const std::string& target) {
  try {
    auto decoder = Imaging::BitmapDecoder::Create(std::span<const std::uint8_t>(data, length));
    auto pixels = decoder.GetPixels();
    return Graphics::Bitmap::Create({pixels.Width(), pixels.Height()}, pixels.Bytes(),
                                    static_cast<std::uint32_t>(pixels.Stride()));
  } catch (const std::exception&) {
    DiagnosticTrace::Write("clipboard: the image (" + target + ") cannot be converted to a bitmap");
    return nullptr;
  }
}

}  // namespace

// Held by shared_ptr so that pending GTK requests can keep weak references and notice that the
// clipboard object is gone.
struct DesktopClipboard::State {
  GtkClipboard* clipboard = nullptr;
  gulong ownerChange = 0;
  // What the current owner offers, as the desktop last told us.
  std::vector<std::string> targets;
  // Only the answer to the latest question counts: an older one describes an earlier owner.
  std::uint64_t asked = 0;
  // Weak, since a strong reference to itself would keep the state alive forever.
  std::weak_ptr<State> self;

  void AskTargets() {
    struct Question {
      std::weak_ptr<State> state;
      std::uint64_t number;
    };
    // The Question crosses GTK as a raw pointer and the callback's unique_ptr takes it back, so it
    // is freed on the early return as well.
    gtk_clipboard_request_targets(
        clipboard,
        detail::Guarded([](GtkClipboard*, GdkAtom* atoms, gint count, gpointer data) {
          std::unique_ptr<Question> question(static_cast<Question*>(data));
          auto state = question->state.lock();
          // If the owner changes twice quickly, questions 4 and 5 are both under way; answer 4
          // finds asked at 5 and is dropped. SetContent raises asked for the same reason.
          if (!state || question->number != state->asked) return;
          state->targets.clear();
          // atoms is null when the owner gives no answer; the list then stays empty and the event
          // is still raised.
          for (gint at = 0; atoms && at < count; ++at) {
            gchar* name = gdk_atom_name(atoms[at]);
            state->targets.emplace_back(name);
            g_free(name);
          }
          // Comes after the list is filled, so a listener that calls GetContent sees the new
          // owner's formats.
          UI::Clipboard::RaiseContentChanged();
        }),
        new Question{self, ++asked});
  }

  bool Offers(std::string_view target) const {
    return std::find(targets.begin(), targets.end(), target) != targets.end();
  }
  // Decides only whether text is announced; when it is read, gtk_clipboard_request_text negotiates
  // the encoding itself.
  bool OffersText() const {
    return Offers("UTF8_STRING") || Offers("text/plain;charset=utf-8") || Offers("text/plain") ||
           Offers("STRING") || Offers("TEXT");
  }
  // Prefers kImageTargets in their order, then the first other image type the owner lists. An
  // offer of image/bmp and image/jpeg gives image/jpeg; image/bmp alone is returned and left for
  // Decode to try.
  std::optional<std::string> ImageTarget() const {
    for (const char* target : kImageTargets)
      if (Offers(target)) return target;
    for (const auto& target : targets)
      if (target.rfind("image/", 0) == 0) return target;
    return std::nullopt;
  }
};

DesktopClipboard::DesktopClipboard() : state_(std::make_shared<State>()) {
  if (!Desktop::IsOpen()) throw Runtime::InvalidOperationException("No desktop display is open.");
  // Must be set before AskTargets, which copies it into the question; with an empty self the
  // answer could not find the state and would be dropped.
  state_->self = state_;
  state_->clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // The handler receives a plain State pointer, which is why the destructor has to disconnect it.
  state_->ownerChange = detail::ConnectGuarded(
      state_->clipboard, "owner-change", [](GtkClipboard*, GdkEvent*, State* state) { state->AskTargets(); },
      state_.get());
  state_->AskTargets();
}

// Runs while state_ is still alive, so no signal can reach a freed State. Requests still under way
// fail to lock their weak reference, and the GtkClipboard belongs to GTK and is not released here.
DesktopClipboard::~DesktopClipboard() { g_signal_handler_disconnect(state_->clipboard, state_->ownerChange); }

// Captures the content at once, so later pastes do not depend on the view. Null content, or
// content with nothing ready, clears the clipboard.
void DesktopClipboard::SetContent(std::shared_ptr<UI::DataPackageView> content) {
  auto held = std::make_unique<Held>();
  if (content) {
    held->text = ReadyText(*content);
    if (auto bitmap = ReadyBitmap(*content)) held->png = EncodePng(*bitmap);
  }
  if (!held->text && held->png.empty()) {
    // Outdates any question under way, whose answer would otherwise refill the list just emptied.
    ++state_->asked;
    state_->targets.clear();
    gtk_clipboard_clear(state_->clipboard);
    return;
  }
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  // Adds several text targets under the one number kText, so the data callback needs a single test
  // for all of them.
  if (held->text) gtk_target_list_add_text_targets(list, kText);
  if (!held->png.empty()) gtk_target_list_add(list, gdk_atom_intern_static_string("image/png"), 0, kImage);
  gint count = 0;
  GtkTargetEntry* entries = gtk_target_table_new_from_list(list, &count);
  ++state_->asked;
  state_->targets.clear();
  // Recorded without waiting for the owner-change round trip, so a GetContent right after this
  // call already sees the new formats.
  for (gint at = 0; at < count; ++at) state_->targets.emplace_back(entries[at].target);
  // Ownership of held passes to GTK. The first callback may run many times, once per request for
  // data, and must leave held intact; the second deletes it when the contents are replaced or
  // cleared.
  gtk_clipboard_set_with_data(
      state_->clipboard, entries, static_cast<guint>(count),
      detail::Guarded([](GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
        auto* offered = static_cast<Held*>(data);
        if (info == kText && offered->text)
          gtk_selection_data_set_text(selection, offered->text->c_str(), static_cast<gint>(offered->text->size()));
        else if (info == kImage)
          gtk_selection_data_set(selection, gdk_atom_intern_static_string("image/png"), 8, offered->png.data(),
                                 static_cast<gint>(offered->png.size()));
      }),
      detail::Guarded([](GtkClipboard*, gpointer data) { delete static_cast<Held*>(data); }), held.release());
  // Can be freed now, because GTK and State have made their own copies of the target names.
  gtk_target_table_free(entries, count);
  gtk_target_list_unref(list);
}

// Answers from the cached target list without asking the owner, and gives null when neither text
// nor an image is offered.
std::shared_ptr<UI::DataPackageView> DesktopClipboard::GetContent() {
  UI::DataPackageView::Offer offer;
  if (state_->OffersText()) offer.formats.emplace_back(UI::StandardDataFormats::Text);
  auto image = state_->ImageTarget();
  if (image) offer.formats.emplace_back(UI::StandardDataFormats::Bitmap);
  if (offer.formats.empty()) return nullptr;
  // The view may outlive this clipboard; its readers then complete with an empty result instead of
  // touching a dead State.
  std::weak_ptr<State> weak = state_;
  offer.readText = [weak] {
    Threading::TaskCompletionSource<std::optional<std::string>> source;
    auto task = source.GetTask();
    auto state = weak.lock();
    if (!state) {
      source.SetResult(std::nullopt);
      return task;
    }
    using Source = Threading::TaskCompletionSource<std::optional<std::string>>;
    // Returns before the text has necessarily arrived. The heap copy of the source is the
    // callback's data, which completes it and then frees it.
    gtk_clipboard_request_text(
        state->clipboard,
        detail::Guarded([](GtkClipboard*, const gchar* text, gpointer data) {
          std::unique_ptr<Source> completion(static_cast<Source*>(data));
          completion->SetResult(text ? std::optional<std::string>(text) : std::nullopt);
        }),
        new Source(source));
    return task;
  };
  // The image type is fixed when the view is made, but the data is requested from whoever owns the
  // clipboard when the reader is called.
  offer.readBitmap = [weak, target = image.value_or("")] {
    Threading::TaskCompletionSource<BitmapPtr> source;
    auto task = source.GetTask();
    auto state = weak.lock();
    if (!state) {
      source.SetResult(nullptr);
      return task;
    }
    struct Request {
      Threading::TaskCompletionSource<BitmapPtr> completion;
      std::string target;
    };
    gtk_clipboard_request_contents(
        state->clipboard, gdk_atom_intern(target.c_str(), FALSE),
        detail::Guarded([](GtkClipboard*, GtkSelectionData* selection, gpointer data) {
          std::unique_ptr<Request> request(static_cast<Request*>(data));
          gint length = selection ? gtk_selection_data_get_length(selection) : -1;
          // GTK reports a failed conversion as a negative length; an empty answer is treated the
          // same way, and the task still completes, with null.
          if (length <= 0) {
            DiagnosticTrace::Write("clipboard: the image (" + request->target + ") could not be read");
            request->completion.SetResult(nullptr);
            return;
          }
          request->completion.SetResult(
              Decode(gtk_selection_data_get_data(selection), static_cast<std::size_t>(length), request->target));
        }),
        new Request{source, target});
    return task;
  };
  return std::make_shared<UI::DataPackageView>(std::move(offer));
}

}  // namespace Platform::Host
