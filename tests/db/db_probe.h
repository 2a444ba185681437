// Direct access for the database tests: looks at and tampers with a
// purchasing database through a connection of its own, independent of
// src/db, and gives each test a fresh database of either engine.
#ifndef VELTRANE_TESTS_DB_DB_PROBE_H_
#define VELTRANE_TESTS_DB_DB_PROBE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace veltrane::testing {

// Runs `sql` on the database at `path` (a file, or a server URI); throws
// std::runtime_error on failure.
void ExecSql(const std::string& path, const std::string& sql);

// The first column of every result row of `sql`, as text ("" for NULL). On
// the server bytes come back as text where they are printable ASCII.
std::vector<std::string> QueryColumn(const std::string& path,
                                     const std::string& sql);

enum class Engine { kSqlite, kServer };

// Both engines, for INSTANTIATE_TEST_SUITE_P, with names for the test list.
inline auto AllEngines() {
  return ::testing::Values(Engine::kSqlite, Engine::kServer);
}
std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

// The test server's URI (its maintenance database), nullopt when no test
// server runs (the build names the file that holds the URI).
std::optional<std::string> TestServerUri();

// A fresh, empty database: the file "veldata.db" in `dir`, or a new empty
// schema on the test server (nullopt without one: the test skips).
std::optional<std::string> FreshDatabase(Engine engine, const TempDir& dir);

// A fresh database on the test server reached as the role that must give a
// password, kTestServerPassword; nullopt without a test server.
std::optional<std::string> FreshPasswordDatabase(const TempDir& dir);
inline constexpr const char* kTestServerPassword = "secret";

// Skips the test when `engine` has no database here; else sets `path`.
#define VELTRANE_FRESH_DATABASE_OR_SKIP(engine, dir, path)          \
  do {                                                               \
    std::optional<std::string> fresh_ =                              \
        ::veltrane::testing::FreshDatabase(engine, dir);             \
    if (!fresh_) GTEST_SKIP() << "no PostgreSQL test server";        \
    path = *fresh_;                                                  \
  } while (false)

}  // namespace veltrane::testing

#endif  // VELTRANE_TESTS_DB_DB_PROBE_H_
