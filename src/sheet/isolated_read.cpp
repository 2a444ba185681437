/*
 * Runs a workbook reader in a forked child and sends its result back through a pipe as bytes: a
 * tag, then either the encoded workbook or a WorkbookError message. The parent reads until the
 * pipe closes and waits for the child. It accepts the data only when the child exited with status
 * 0; any other end of the child is thrown as Damaged.
 */
#include "sheet/isolated_read.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

#include "sheet/workbook_formats.h"
#include "sheet/workbook_io.h"

namespace veltrane::sheet_internal {
namespace {

// What the child sends: one tag byte, then the workbook or the message.
constexpr char kWorkbookTag = 'W';
constexpr char kErrorTag = 'E';

// Eight bytes, lowest first: 258 becomes 02 01 00 00 00 00 00 00.
void PutNumber(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out.append(text);
}

// Layout after the tag: the active index and the sheet count, then for each sheet its name and
// cell count, then each cell's row, column and text.
std::string Encode(const Workbook& book) {
  std::string out(1, kWorkbookTag);
  PutNumber(out, book.active);
  PutNumber(out, book.sheets.size());
  for (const Sheet& sheet : book.sheets) {
    PutText(out, sheet.name());
    PutNumber(out, sheet.cell_count());
    sheet.ForEachCell([&](uint32_t row, uint32_t column, std::string_view text) {
      PutNumber(out, row);
      PutNumber(out, column);
      PutText(out, text);
    });
  }
  return out;
}

// Reads what Encode wrote; false when the bytes end early.
class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : bytes_(bytes) {}

  bool Number(uint64_t& value) {
    if (bytes_.size() < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i) {
      value |= uint64_t{static_cast<unsigned char>(bytes_[i])} << (8 * i);
    }
    bytes_.remove_prefix(8);
    return true;
  }

  bool Text(std::string_view& text) {
    uint64_t size = 0;
    // The length is checked before substr, so a damaged size fails instead of reading past the
    // end.
    if (!Number(size) || bytes_.size() < size) return false;
    text = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return true;
  }

  bool Decode(Workbook& book) {
    uint64_t active = 0, sheets = 0;
    if (!Number(active) || !Number(sheets)) return false;
    book.active = active;
    for (uint64_t s = 0; s < sheets; ++s) {
      std::string_view name;
      uint64_t cells = 0;
      if (!Text(name) || !Number(cells)) return false;
      Sheet& sheet = book.sheets.emplace_back(std::string(name));
      for (uint64_t c = 0; c < cells; ++c) {
        uint64_t row = 0, column = 0;
        std::string_view text;
        if (!Number(row) || !Number(column) || !Text(text)) return false;
        sheet.SetCell(static_cast<uint32_t>(row), static_cast<uint32_t>(column), text);
      }
    }
    // Leftover bytes also count as a failed decode.
    return bytes_.empty();
  }

 private:
  std::string_view bytes_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes is taken as failure, which keeps the loop from spinning forever.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// _exit ends the forked copy without running atexit handlers or flushing inherited stdio buffers.
// Any exception other than WorkbookError exits with status 2, which the parent reports as damaged.
[[noreturn]] void RunChild(const std::function<Workbook()>& read, int fd) {
  std::string message;
  try {
    message = Encode(read());
  } catch (const WorkbookError& error) {
    message = std::string(1, kErrorTag) + error.what();
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(WriteAll(fd, message) ? 0 : 2);
}

}  // namespace

Workbook ReadInChildProcess(const std::function<Workbook()>& read,
                            const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) throw Damaged(path, std::strerror(errno));
  pid_t child = ::fork();
  if (child < 0) {
    int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    throw Damaged(path, std::strerror(error));
  }
  if (child == 0) {
    ::close(fds[0]);
    RunChild(read, fds[1]);
  }
  ::close(fds[1]);
  // The parent's write end is closed above so that read sees end of file once the child exits; if
  // it were left open, the loop would never end.
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal, or one exiting with a nonzero status, is not finished, even if it
  // sent an error message.
  bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (finished && !bytes.empty() && bytes[0] == kErrorTag) {
    throw WorkbookError(bytes.substr(1));
  }
  Workbook book;
  if (!finished || bytes.empty() || bytes[0] != kWorkbookTag ||
      !Decoder(std::string_view(bytes).substr(1)).Decode(book)) {
    throw Damaged(path, "the reader failed");
  }
  return book;
}

}  // namespace veltrane::sheet_internal
