#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "foundation/io/VFile.h"
#include "platform/runtime/Object.h"
#include "platform/storage/DataWriter.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// Writes lines into a file, one write at a time in the order they were asked for. The file is
// started afresh when the logger is made. Nothing it does reports a failure.
class FileLogger : public Platform::Runtime::Object {
 public:
  explicit FileLogger(std::shared_ptr<VFile> file);

  std::shared_ptr<VFile> File() const;
  std::shared_ptr<Platform::Storage::Stream> LogStream() const;
  std::shared_ptr<Platform::Storage::DataWriter> LogWriter() const;

  // Queues the text and a line feed; returns at once.
  void Write(std::string text);
  // Starts flushing what was written to the disk; returns at once.
  void Flush();

 private:
  struct State {
    // Mutex guards the stream and writer; QueueMutex the tail, and is held while a job starts.
    std::mutex Mutex;
    std::mutex QueueMutex;
    std::shared_ptr<VFile> File;
    std::shared_ptr<Platform::Storage::Stream> LogStream;
    std::shared_ptr<Platform::Storage::DataWriter> LogWriter;
    // The last queued job: each job waits for the one before it.
    Platform::Threading::Task<> Tail;
  };

  static Platform::Threading::Task<> Init(std::shared_ptr<State> state);
  static Platform::Threading::Task<> WriteAfter(Platform::Threading::Task<> previous, std::shared_ptr<State> state,
                                                std::string text);
  static Platform::Threading::Task<> FlushQuietly(std::shared_ptr<Platform::Storage::DataWriter> writer);

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Lumiva::IO
