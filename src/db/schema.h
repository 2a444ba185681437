// The two tables of the purchasing database and their columns; each engine
// (db/connection.h) creates them in its own dialect.
//
//   buyer  (recno, title, isbn, marcdata, rsnumber), index indexisbn on isbn
//   locale (recno, isbn, rsnumber, indate), index indexlocaleisbn on isbn
//
// A database made before locale had its index gets it when it is opened.
//
// recno is the row number the database gives (from 1); the text columns hold
// bytes (GBK texts, ISO 2709 records), never transcoded.
#ifndef VELTRANE_DB_SCHEMA_H_
#define VELTRANE_DB_SCHEMA_H_

#include <span>
#include <string>
#include <string_view>

namespace veltrane {

enum class ColumnKind {
  kRecno,    // the row number the database gives; read-only
  kInteger,  // a 64-bit integer
  kBytes,    // a byte string (GBK text or a record)
};

struct Column {
  std::string_view name;
  ColumnKind kind;
};

struct TableSchema {
  std::string_view name;
  std::span<const Column> columns;  // recno first, then in creation order
  std::string_view index_name;      // empty when the table has no index
  std::string_view index_column;
};

extern const TableSchema kBuyerTable;
extern const TableSchema kLocaleTable;

// "CREATE INDEX IF NOT EXISTS indexisbn ON buyer (isbn ASC)". REQUIRES: the
// table has an index.
std::string IndexSql(const TableSchema& table);

}  // namespace veltrane

#endif  // VELTRANE_DB_SCHEMA_H_
