/*
 * Passes each pick on to the service in one process-wide slot. The pickers just gather a request;
 * the service is looked up when a pick runs, so a picker made before SetService still uses what
 * was installed since.
 */
#include "platform/storage/FilePicker.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace Platform::Storage {

using Threading::Task;

namespace {

Runtime::GlobalSlot<std::shared_ptr<IFilePickerService>> g_service;

std::shared_ptr<IFilePickerService> RequiredService() {
  auto service = FilePickers::Service();
  if (!service) throw Runtime::InvalidOperationException("No file picker is available.");
  return service;
}

}  // namespace

std::shared_ptr<IFilePickerService> FilePickers::Service() { return g_service.Get(); }

void FilePickers::SetService(std::shared_ptr<IFilePickerService> service) { g_service.Set(std::move(service)); }

Task<std::shared_ptr<StorageFile>> FileSavePicker::PickSaveFileAsync() {
  // The local pointer keeps the service alive across the await, even if SetService replaces it
  // meanwhile.
  auto service = RequiredService();
  co_return co_await service->PickSaveFileAsync(request_);
}

Task<std::shared_ptr<StorageFile>> FileOpenPicker::PickSingleFileAsync() {
  auto service = RequiredService();
  // The flag goes on a copy, so request_ stays as the caller set it up and one picker can serve
  // both kinds of pick.
  auto request = request_;
  request.Multiple = false;
  auto files = co_await service->PickOpenFilesAsync(std::move(request));
  co_return files.empty() ? nullptr : files.front();
}

Task<std::vector<std::shared_ptr<StorageFile>>> FileOpenPicker::PickMultipleFilesAsync() {
  auto service = RequiredService();
  auto request = request_;
  request.Multiple = true;
  co_return co_await service->PickOpenFilesAsync(std::move(request));
}

}  // namespace Platform::Storage
