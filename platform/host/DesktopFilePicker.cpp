/*
 * Shows GTK file dialogs for opening and saving and turns each answer into a task. A picker method
 * builds a pick from the request, calls Show and returns the pick's task while the dialog is still
 * up. The shared base sets up the dialog, lets the derived class add filters and a name through
 * Prepare, and routes the response to Accept or Finish. Finish destroys the dialog before Complete
 * settles the task, and a flag shared with the destroy handler keeps the task from being completed
 * twice. A pick must be held by a shared_ptr before Show, because the dialog stores a reference of
 * its own.
 */
#include "platform/host/DesktopFilePicker.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/detail/GLibCallback.h"
#include "platform/host/detail/WeakWidget.h"
#include "platform/storage/FileOperations.h"

namespace Platform::Host {

namespace {

using Storage::StorageFile;
namespace fs = std::filesystem;

// GTK's own translations of its standard labels.
const char* GtkText(const char* text) { return g_dgettext("gtk30", text); }

// The home folder stands in for a location not listed here, for a directory GLib has no path for,
// and for a path that is not an existing folder. The returned string belongs to GLib, so callers
// must not free it.
const char* StartFolder(Storage::PickerLocationId location) {
  using Storage::PickerLocationId;
  GUserDirectory directory;
  switch (location) {
    case PickerLocationId::DocumentsLibrary: directory = G_USER_DIRECTORY_DOCUMENTS; break;
    case PickerLocationId::Desktop: directory = G_USER_DIRECTORY_DESKTOP; break;
    case PickerLocationId::Downloads: directory = G_USER_DIRECTORY_DOWNLOAD; break;
    case PickerLocationId::MusicLibrary: directory = G_USER_DIRECTORY_MUSIC; break;
    case PickerLocationId::PicturesLibrary: directory = G_USER_DIRECTORY_PICTURES; break;
    case PickerLocationId::VideosLibrary: directory = G_USER_DIRECTORY_VIDEOS; break;
    default: return g_get_home_dir();
  }
  const char* folder = g_get_user_special_dir(directory);
  return folder && g_file_test(folder, G_FILE_TEST_IS_DIR) ? folder : g_get_home_dir();
}

// "*" and "." (a choice of files without an extension, which GTK's patterns cannot single out)
// show every file.
bool MeansAllFiles(const std::string& extension) { return extension == "*" || extension == "."; }

// GTK 3 matches patterns case-sensitively, but ".jpg" is meant to find "PHOTO.JPG" as well.
std::string PatternFor(const std::string& extension) {
  if (MeansAllFiles(extension)) return "*";
  // Each ASCII letter becomes a two-case class and other characters pass through: ".jpg" gives
  // "*.[jJ][pP][gG]" and ".mp3" gives "*.[mM][pP]3".
  std::string pattern = "*";
  for (char c : extension) {
    if (g_ascii_isalpha(c))
      pattern += {'[', g_ascii_tolower(c), g_ascii_toupper(c), ']'};
    else
      pattern += c;
  }
  return pattern;
}

// A file needs to match just one of the patterns. The filter starts with a floating reference,
// which the chooser takes over when the filter is added; that is why the callers do not unref it.
GtkFileFilter* NewFilter(const std::string& name, const std::vector<std::string>& extensions) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name.c_str());
  for (const auto& extension : extensions) gtk_file_filter_add_pattern(filter, PatternFor(extension).c_str());
  return filter;
}

// The label the person sees: {".jpg", ".png"} gives "*.jpg, *.png". Matching uses NewFilter's
// patterns, so the case classes stay out of the label.
std::string JoinedPatterns(const std::vector<std::string>& extensions) {
  std::string name;
  for (const auto& extension : extensions) name += (name.empty() ? "*" : ", *") + extension;
  return name;
}

// One dialog on screen; it belongs to its dialog. The task completes once the dialog is gone, so
// that a caller who opens the next one finds this one closed.
class Pick : public std::enable_shared_from_this<Pick> {
 public:
  virtual ~Pick() = default;

  void Show(GtkWindow* parent, const char* title, GtkFileChooserAction action, const char* accept,
            Storage::PickerLocationId location) {
    chooser_ = gtk_file_chooser_dialog_new(title, parent, action, GtkText("_Cancel"), GTK_RESPONSE_CANCEL, accept,
                                           GTK_RESPONSE_ACCEPT, nullptr);
    // The dialog's data holds a heap-allocated shared_ptr, which keeps the pick alive after the
    // picker method has returned and dropped its own. It is deleted with the dialog, so the raw
    // self pointers in the handlers below stay valid for as long as the dialog can signal.
    g_object_set_data_full(G_OBJECT(chooser_), "lumiva-pick", new std::shared_ptr<Pick>(shared_from_this()),
                           detail::Guarded([](gpointer data) { delete static_cast<std::shared_ptr<Pick>*>(data); }));
    gtk_window_set_modal(GTK_WINDOW(chooser_), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser_), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser_), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(Chooser(), TRUE);
    gtk_file_chooser_set_current_folder(Chooser(), StartFolder(location));
    // Prepare works on Chooser(), so it has to come after the dialog is created; coming before the
    // show, it lets the dialog appear with its filters in place.
    Prepare();
    detail::ConnectGuarded(chooser_, "response", [](GtkDialog*, gint response, Pick* self) {
                       // Responses other than accept, such as Cancel, Escape or the window's close
                       // button, end the pick as cancelled.
                       if (response == GTK_RESPONSE_ACCEPT)
                         self->Accept();
                       else
                         self->Finish(false);
                     },
                     this);
    // Also when the parent goes first: a dialog that closes unanswered counts as cancelled.
    detail::ConnectGuarded(chooser_, "destroy", [](GtkWidget*, Pick* self) {
                       // When the flag is already set, Finish is the one destroying the dialog and
                       // completes the task itself once the destroy returns.
                       if (self->finished_) return;
                       self->finished_ = true;
                       self->Complete(false);
                     },
                     this);
    gtk_widget_show(chooser_);
    gtk_window_present(GTK_WINDOW(chooser_));
  }

 protected:
  GtkFileChooser* Chooser() const { return GTK_FILE_CHOOSER(chooser_); }
  GtkWindow* Dialog() const { return GTK_WINDOW(chooser_); }

  virtual void Prepare() = 0;
  // The person chose: finish, or keep the dialog open for a further question.
  virtual void Accept() = 0;
  // Completes the task, with what was chosen or as cancelled.
  virtual void Complete(bool chosen) = 0;

  // Closes the dialog, then completes the task.
  void Finish(bool chosen) {
    if (finished_) return;
    // Set before the destroy, because gtk_widget_destroy runs the destroy handler, which would
    // otherwise complete the task as cancelled.
    finished_ = true;
    // Destroying the dialog can drop the last reference to this pick; the local one keeps it alive
    // through Complete.
    auto keep = shared_from_this();
    gtk_widget_destroy(chooser_);
    Complete(chosen);
  }

 private:
  // Null until Show. GTK owns it as a toplevel window, so it lasts until it is destroyed, here or
  // along with the parent.
  GtkWidget* chooser_ = nullptr;
  bool finished_ = false;
};

class OpenPick final : public Pick {
 public:
  explicit OpenPick(Storage::OpenFileRequest request) : request_(std::move(request)) {}

  Threading::Task<std::vector<std::shared_ptr<StorageFile>>> Result() const { return result_.GetTask(); }

 private:
  void Prepare() override {
    gtk_file_chooser_set_select_multiple(Chooser(), request_.Multiple);
    const auto& extensions = request_.FileTypeFilter;
    // One "*" or "." widens the whole filter, as does an empty list: {".txt", "*"} is offered as
    // "All Files", not as a list of patterns.
    bool all = extensions.empty() || std::any_of(extensions.begin(), extensions.end(), MeansAllFiles);
    gtk_file_chooser_add_filter(Chooser(), all ? NewFilter(GtkText("All Files"), {"*"})
                                               : NewFilter(JoinedPatterns(extensions), extensions));
  }

  void Accept() override {
    GSList* chosen = gtk_file_chooser_get_files(Chooser());
    for (GSList* item = chosen; item; item = item->next) {
      // Only local files are offered; anything else is passed over.
      if (char* path = g_file_get_path(G_FILE(item->data))) {
        paths_.emplace_back(path);
        g_free(path);
      }
    }
    // The list and a reference to each file in it are the caller's to release; the paths have been
    // copied by now.
    g_slist_free_full(chosen, g_object_unref);
    // An answer without a single local path counts as cancelled.
    Finish(!paths_.empty());
  }

  void Complete(bool chosen) override {
    // A cancelled pick completes with an empty list, so the caller tells it from an answer by the
    // list's size.
    if (!chosen) paths_.clear();
    auto files = [&] {
      std::vector<std::shared_ptr<StorageFile>> files;
      for (auto& path : paths_) {
        Storage::detail::RequireFile(path);
        files.push_back(StorageFile::FromPath(std::move(path)));
      }
      return files;
    };
    Threading::detail::CompleteFrom(result_, files);
  }

  Storage::OpenFileRequest request_;
  std::vector<fs::path> paths_;
  Threading::TaskCompletionSource<std::vector<std::shared_ptr<StorageFile>>> result_;
};

class SavePick final : public Pick {
 public:
  explicit SavePick(Storage::SaveFileRequest request) : request_(std::move(request)) {}

  Threading::Task<std::shared_ptr<StorageFile>> Result() const { return result_.GetTask(); }

 private:
  void Prepare() override {
    // The question before replacing a file is ours: GTK's own would run a loop of its own inside
    // this one.
    gtk_file_chooser_set_do_overwrite_confirmation(Chooser(), FALSE);
    gtk_file_chooser_set_current_name(Chooser(), request_.SuggestedFileName.c_str());
    for (const auto& [name, extensions] : request_.FileTypeChoices) {
      GtkFileFilter* filter = NewFilter(name, extensions);
      // Borrowed pointers, since the chooser owns the filters. They keep the order of
      // FileTypeChoices, so that ExtensionToAdd can go from the selected filter to its extensions
      // by index.
      filters_.push_back(filter);
      gtk_file_chooser_add_filter(Chooser(), filter);
    }
  }

  // A name without an extension gets the default one, else the chosen type's first.
  std::string ExtensionToAdd() const {
    if (!request_.DefaultFileExtension.empty()) return request_.DefaultFileExtension;
    GtkFileFilter* selected = gtk_file_chooser_get_filter(Chooser());
    for (std::size_t at = 0; at < filters_.size(); ++at) {
      const auto& extensions = request_.FileTypeChoices[at].second;
      if (filters_[at] == selected && !extensions.empty() && !MeansAllFiles(extensions.front()))
        return extensions.front();
    }
    // With no default, and a chosen type that has no extensions or starts with "*" or ".", the
    // name stays as typed.
    return {};
  }

  void Accept() override {
    GFile* file = gtk_file_chooser_get_file(Chooser());
    char* chosen = file ? g_file_get_path(file) : nullptr;
    if (file) g_object_unref(file);
    // Without a local path there is nothing to save to: the dialog stays open and the task stays
    // pending.
    if (!chosen) return;
    path_ = chosen;
    g_free(chosen);
    // With no default and {".txt", ".md"} as the chosen type, "report" becomes "report.txt";
    // "notes.v2" already has an extension and is kept. This precedes the existence check, so that
    // the check and the question concern the name that will really be written.
    if (!path_.has_extension()) path_ += ExtensionToAdd();
    std::error_code error;
    if (fs::exists(path_, error))
      AskToReplace();
    else
      Finish(true);
  }

  // Shows a second dialog, modal over the first, and returns at once; the answer arrives as a
  // response signal. Anything but Replace closes just the question, so the file dialog is still
  // there for another name, and the next Accept sets path_ afresh.
  void AskToReplace() {
    std::string name = path_.filename().string(), folder = path_.parent_path().filename().string();
    GtkWidget* question = gtk_message_dialog_new(
        Dialog(), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, "\u201C%s\u201D already exists. Replace it?", name.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question),
                                             "The file in \u201C%s\u201D will be overwritten.", folder.c_str());
    gtk_window_set_title(GTK_WINDOW(question), "Replace File");
    gtk_dialog_add_buttons(GTK_DIALOG(question), GtkText("_Cancel"), GTK_RESPONSE_CANCEL, GtkText("_Replace"),
                           GTK_RESPONSE_ACCEPT, nullptr);
    // A stray Enter keeps the file.
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
    detail::ConnectGuarded(question, "response", [](GtkDialog* asked, gint response, SavePick* self) {
                       // The question goes first, because Finish destroys its parent dialog, which
                       // would take the question with it.
                       gtk_widget_destroy(GTK_WIDGET(asked));
                       if (response == GTK_RESPONSE_ACCEPT) self->Finish(true);
                     },
                     this);
    gtk_widget_show(question);
    gtk_window_present(GTK_WINDOW(question));
  }

  void Complete(bool chosen) override {
    auto file = [&]() -> std::shared_ptr<StorageFile> {
      // A cancelled save completes with a null file and creates nothing on disk.
      if (!chosen) return nullptr;
      return StorageFile::FromPath(Storage::detail::CreateFile(path_, Storage::CreationCollisionOption::OpenIfExists));
    };
    Threading::detail::CompleteFrom(result_, file);
  }

  Storage::SaveFileRequest request_;
  std::vector<GtkFileFilter*> filters_;
  fs::path path_;
  Threading::TaskCompletionSource<std::shared_ptr<StorageFile>> result_;
};

}  // namespace

DesktopFilePicker::DesktopFilePicker(const HostWindow& parent)
    : parent_(detail::WatchWindow(parent)) {}

DesktopFilePicker::~DesktopFilePicker() = default;

Threading::Task<std::shared_ptr<StorageFile>> DesktopFilePicker::PickSaveFileAsync(Storage::SaveFileRequest request) {
  // Copied out before the request is moved into the pick.
  auto location = request.SuggestedStartLocation;
  auto pick = std::make_shared<SavePick>(std::move(request));
  pick->Show(parent_->Window(), GtkText("Save"), GTK_FILE_CHOOSER_ACTION_SAVE, GtkText("_Save"), location);
  return pick->Result();
}

Threading::Task<std::vector<std::shared_ptr<StorageFile>>> DesktopFilePicker::PickOpenFilesAsync(
    Storage::OpenFileRequest request) {
  auto location = request.SuggestedStartLocation;
  auto pick = std::make_shared<OpenPick>(std::move(request));
  pick->Show(parent_->Window(), GtkText("Open"), GTK_FILE_CHOOSER_ACTION_OPEN, GtkText("_Open"), location);
  return pick->Result();
}

}  // namespace Platform::Host
