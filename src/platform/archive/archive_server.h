// The archive reader program's side of the messages: each archive the run
// asks about is read with SearchArchive, over a file whose bytes the reader
// asks the run for.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/file_service.h"

namespace quorvell {

// The reader's standard input and output.
class MessageStream {
 public:
  virtual ~MessageStream() = default;
  // Up to `size` bytes, waiting for some; 0 when the run has closed its end.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // All of `bytes`; false when the run has gone.
  virtual bool Write(std::string_view bytes) = 0;
  // The file whose handle came with the bytes read last, if one did.
  virtual std::unique_ptr<InputFile> TakeFile() = 0;
};

// Says it is ready, then answers each request until the run closes its end
// or sends what it should not; and after an answer that ran out of memory,
// since what the library left behind is not to be trusted with the next
// archive.
void ServeArchiveRequests(MessageStream& stream);

}  // namespace quorvell
