// Which purchasing database a program opens when the user names none: the
// one in the environment variable VELTRANE_DB (a file name or a server URI),
// else the file "veldata.db" in the working directory. Both programs and the
// home page's choice use these; whether a name is usable is
// DatabaseNameProblem (main_data.h).
#ifndef VELTRANE_DB_DATABASE_NAME_H_
#define VELTRANE_DB_DATABASE_NAME_H_

#include <optional>
#include <string>

namespace veltrane {

inline constexpr char kDefaultDatabaseFile[] = "veldata.db";

// VELTRANE_DB when it is set and not empty.
std::optional<std::string> DatabaseFromEnvironment();

// DatabaseFromEnvironment(), else kDefaultDatabaseFile.
std::string DefaultDatabase();

}  // namespace veltrane

#endif  // VELTRANE_DB_DATABASE_NAME_H_
