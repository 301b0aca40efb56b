#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/printing/IPrintService.h"

namespace Platform::Host {

class HostWindow;
namespace detail {
class WeakWidget;
}

// The desktop's print dialog behind the print manager. The task's title names the job and its
// orientation is the dialog's first page setup. Once the user has chosen, every page the document
// adds is drawn at the print's resolution (at most 300 DPI) over the printable area of a sheet of
// its own. The outcome reaches the task on the dispatcher: Submitted once printed or saved to a
// file, Canceled when the dialog was dismissed, Failed (with the reason in the diagnostic trace)
// when anything went wrong. The dispatcher keeps running throughout: pages may wait for pictures.
//
// Needs an open Desktop; used on the thread that runs the desktop's loop and its dispatcher.
class DesktopPrintService final : public UI::IPrintService {
 public:
  // The dialog is modal to `parent`; without one it stands alone.
  explicit DesktopPrintService(const HostWindow* parent = nullptr);
  ~DesktopPrintService() override;
  DesktopPrintService(const DesktopPrintService&) = delete;
  DesktopPrintService& operator=(const DesktopPrintService&) = delete;

  // For tests, which have no one at the dialog. Export writes every print to `file` as a PDF of
  // the default page setup, without a dialog; Dialog shows the dialog, and a non-empty `file`
  // makes the desktop's file printer its first choice, writing there.
  enum class Action { Dialog, Export };
  void UseForTests(Action action, std::filesystem::path file = {});

  Threading::Task<bool> ShowPrintUIAsync(std::shared_ptr<UI::PrintTask> task,
                                         std::shared_ptr<UI::IPrintDocumentSource> source) override;


 private:
  std::unique_ptr<detail::WeakWidget> parent_;
  Action action_ = Action::Dialog;
  std::filesystem::path file_;
};

}  // namespace Platform::Host
