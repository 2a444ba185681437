/*
 * Picks the database name used when none is given: VELTRANE_DB if it is set and not empty, else
 * kDefaultDatabaseFile.
 */
#include "db/database_name.h"

#include <cstdlib>

namespace veltrane {

std::optional<std::string> DatabaseFromEnvironment() {
  const char* name = std::getenv("VELTRANE_DB");
  if (name == nullptr || *name == '\0') return std::nullopt;
  return name;
}

std::string DefaultDatabase() {
  return DatabaseFromEnvironment().value_or(kDefaultDatabaseFile);
}

}  // namespace veltrane
