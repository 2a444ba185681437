#include "db/schema.h"

namespace veltrane {
namespace {

constexpr Column kBuyerColumns[] = {
    {"recno", ColumnKind::kRecno},      {"title", ColumnKind::kBytes},
    {"isbn", ColumnKind::kBytes},       {"marcdata", ColumnKind::kBytes},
    {"rsnumber", ColumnKind::kInteger},
};

constexpr Column kLocaleColumns[] = {
    {"recno", ColumnKind::kRecno},
    {"isbn", ColumnKind::kBytes},
    {"rsnumber", ColumnKind::kInteger},
    {"indate", ColumnKind::kBytes},
};

}  // namespace

const TableSchema kBuyerTable = {"buyer", kBuyerColumns, "indexisbn", "isbn"};
// Each scan looks its code up in the purchases: with several stations at a
// book fair they run to thousands of rows.
const TableSchema kLocaleTable = {"locale", kLocaleColumns, "indexlocaleisbn",
                                  "isbn"};

std::string IndexSql(const TableSchema& table) {
  return "CREATE INDEX IF NOT EXISTS " + std::string(table.index_name) +
         " ON " + std::string(table.name) + " (" +
         std::string(table.index_column) + " ASC)";
}

}  // namespace veltrane
