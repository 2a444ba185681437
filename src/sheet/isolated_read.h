// Runs a workbook reader in a child process, for readers built on a library
// that does not survive every damaged file: a child that dies or is killed
// by a fault leaves the program standing, and the read fails as damaged
// (not part of the public interface of sheet/).
#ifndef VELTRANE_SHEET_ISOLATED_READ_H_
#define VELTRANE_SHEET_ISOLATED_READ_H_

#include <functional>
#include <string>

#include "sheet/workbook.h"

namespace veltrane::sheet_internal {

// The workbook `read` returns when run in a forked child, handed back
// through a pipe. A WorkbookError thrown by `read` is thrown here with the
// same message; a child that ends in any other way throws
// Damaged(path, ...).
Workbook ReadInChildProcess(const std::function<Workbook()>& read,
                            const std::string& path);

}  // namespace veltrane::sheet_internal

#endif  // VELTRANE_SHEET_ISOLATED_READ_H_
