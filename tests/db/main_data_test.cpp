#include "db/main_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "db/db_probe.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::ExecSql;
using testing::IsoRecord;
using testing::QueryColumn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string kIsbn = "7-5006-3772-1";
const std::string kLostServer = "与数据库服务器的连接已断开：postgresql://";

// The message of the DatabaseError `action` throws; "" (and a test failure)
// when it throws none.
std::string DatabaseErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DatabaseError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return "";
}

// The tables and indexes, as "type name table", on each engine.
const char* const kSchemaQuery[] = {
    "SELECT type || ' ' || name || ' ' || tbl_name FROM sqlite_master "
    "WHERE name NOT LIKE 'sqlite_%' ORDER BY name",
    "SELECT kind || ' ' || name || ' ' || owner FROM ("
    " SELECT 'table' AS kind, tablename AS name, tablename AS owner"
    " FROM pg_tables WHERE schemaname = current_schema()"
    " UNION ALL SELECT 'index', indexname, tablename FROM pg_indexes"
    " WHERE schemaname = current_schema() AND indexname NOT LIKE '%pkey'"
    ") AS t ORDER BY name"};

// The purchasing operations behave alike on both engines.
class MainDataTest : public ::testing::TestWithParam<testing::Engine> {
 protected:
  void SetUp() override {
    VELTRANE_FRESH_DATABASE_OR_SKIP(GetParam(), dir_, path_);
    data_ = TMainData::Open(path_);
  }
  bool sqlite() const { return GetParam() == testing::Engine::kSqlite; }

  // The locale rows as "isbn:rsnumber", in recno order.
  std::vector<std::string> Purchases() {
    return QueryColumn(path_,
                       "SELECT CAST(isbn AS TEXT) || ':' || rsnumber "
                       "FROM locale ORDER BY recno");
  }

  TempDir dir_;
  std::string path_;
  std::unique_ptr<TMainData> data_;
};

INSTANTIATE_TEST_SUITE_P(Engines, MainDataTest, testing::AllEngines(),
                         testing::EngineName);

TEST_P(MainDataTest, FirstStartCreatesSchemaLaterStartsKeepData) {
  EXPECT_EQ(
      QueryColumn(path_, kSchemaQuery[sqlite() ? 0 : 1]),
      (std::vector<std::string>{"table buyer buyer", "index indexisbn buyer",
                                "index indexlocaleisbn locale",
                                "table locale locale"}));
  if (sqlite()) {
    EXPECT_EQ(QueryColumn(path_, "PRAGMA journal_mode"),
              std::vector<std::string>{"wal"});
  }

  data_->AppendBuyerRow("Title", kIsbn, 3, "record");
  data_->AddPurchase(kIsbn, 2);
  data_.reset();
  // A database made before the purchases had their index gets it.
  ExecSql(path_, "DROP INDEX indexlocaleisbn");
  data_ = TMainData::Open(path_);
  EXPECT_EQ(QueryColumn(path_, kSchemaQuery[sqlite() ? 0 : 1]).size(), 4u);
  EXPECT_EQ(data_->HeldCopies(kIsbn), 3);
  EXPECT_EQ(data_->PurchasedCopies(kIsbn), 2);
  EXPECT_EQ(data_->BuyerTable().RecordCount(), 1);
  EXPECT_EQ(data_->LocaleTable().RecordCount(), 1);
}

TEST(MainDataOpenTest, DefaultFileIsVeldataInWorkingDirectory) {
  TempDir dir;
  auto old_dir = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path(""));
  std::unique_ptr<TMainData> data;
  EXPECT_NO_THROW(data = TMainData::Open());
  std::filesystem::current_path(old_dir);
  EXPECT_TRUE(std::filesystem::exists(dir.Path("veldata.db")));
}

TEST(MainDataOpenTest, EmptyFileIsInitialised) {
  TempDir dir;
  WriteFile(dir.Path("empty.db"), "");
  auto data = TMainData::Open(dir.Path("empty.db"));
  data->AddPurchase(kIsbn, 1);
  EXPECT_EQ(data->PurchasedCopies(kIsbn), 1);
}

TEST(MainDataOpenTest, RefusesFilesThatAreNotItsDatabase) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;  // written as is, when not empty
    const char* sql;    // run on the file, when not null
    const char* message;
  } cases[] = {
      {"text.db", "7-5006-3772-1\r\n7-111-1\r\n", nullptr,
       "不是Veltrane数据库文件："},
      {"record.iso", IsoRecord({{"001", "1"}}) + std::string(5000, '\x1D'),
       nullptr, "不是Veltrane数据库文件："},
      {"foreign.db", "", "CREATE TABLE books (id, name)",
       "不是Veltrane数据库文件："},
      {"half.db", "",
       "CREATE TABLE buyer (recno INTEGER PRIMARY KEY, title, isbn, "
       "marcdata, rsnumber)",
       "不是Veltrane数据库文件："},
      {"columns.db", "",
       "CREATE TABLE buyer (recno, title, isbn, marcdata, rsnumber);"
       "CREATE TABLE locale (recno, isbn, rsnumber)",
       "不是Veltrane数据库文件："},
      {"no/such/folder/veldata.db", "", nullptr, "无法打开数据库文件："},
      {"", "", nullptr, "无法打开数据库文件："},  // the folder itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.Path(c.name);
    if (!c.bytes.empty()) WriteFile(path, c.bytes);
    if (c.sql != nullptr) ExecSql(path, c.sql);
    std::string before =
        std::filesystem::is_regular_file(path) ? ReadFile(path) : "";
    try {
      TMainData::Open(path);
      ADD_FAILURE() << "opened";
    } catch (const FatalError& e) {
      EXPECT_NE(dynamic_cast<const DatabaseError*>(&e), nullptr);
      std::string what = e.what();
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
      EXPECT_NE(what.find(path), std::string::npos) << what;
    }
    if (!before.empty()) {
      EXPECT_TRUE(ReadFile(path) == before) << "the file was changed";
    }
  }
}

TEST_P(MainDataTest, AddPurchaseKeepsOneRowWithSumAndLatestTime) {
  EXPECT_EQ(data_->AddPurchase(kIsbn, 2), 2);
  TableCursor& locale = data_->LocaleTable();
  locale.Reopen();
  locale.Edit();
  locale.SetText("indate", "2000-01-01 00:00:00");
  locale.Post();

  EXPECT_EQ(data_->AddPurchase(kIsbn, 2), 2);
  EXPECT_EQ(Purchases(), std::vector<std::string>{kIsbn + ":4"});
  locale.Reopen();
  std::string indate = locale.Text("indate");
  EXPECT_NE(indate, "2000-01-01 00:00:00");
  EXPECT_TRUE(std::regex_match(
      indate, std::regex(R"(20\d\d-[01]\d-[0-3]\d [0-2]\d:[0-5]\d:[0-5]\d)")))
      << indate;
}

TEST_P(MainDataTest, NegativeCountsInsertAndSubtract) {
  EXPECT_EQ(data_->AddPurchase("A", -3), -3);
  data_->AddPurchase("B", 1);
  data_->AddPurchase("B", -1);
  data_->AddPurchase("A", 1);
  EXPECT_EQ(Purchases(), (std::vector<std::string>{"A:-2", "B:0"}));
  EXPECT_EQ(data_->PurchasedCopies("A"), -2);
}

TEST_P(MainDataTest, RemovePurchaseDeletesEveryRowOfTheCodeOnly) {
  data_->AddPurchase("A", 1);
  data_->AddPurchase("B", 2);
  TableCursor& locale = data_->LocaleTable();
  locale.Append();  // a second row of "A", as the maintenance grid can make
  locale.SetText("isbn", "A");
  locale.SetInteger("rsnumber", 5);
  locale.Post();

  data_->RemovePurchase("C");
  data_->RemovePurchase("a");
  EXPECT_EQ(Purchases(), (std::vector<std::string>{"A:1", "B:2", "A:5"}));
  data_->RemovePurchase("A");
  EXPECT_EQ(Purchases(), std::vector<std::string>{"B:2"});
  EXPECT_EQ(data_->PurchasedCopies("A"), 0);
}

TEST_P(MainDataTest, LookupsCompareCodesByteForByte) {
  data_->AppendBuyerRow("Held", kIsbn, 3, "r1");
  data_->AppendBuyerRow("No code", std::string_view(), 7, "r2");
  data_->AddPurchase(kIsbn, 2);
  struct Case {
    std::string asked;
    int held, bought;
    std::string title;
  } cases[] = {
      {kIsbn, 3, 2, "Held"},   {"7500637721", 0, 0, ""},
      {kIsbn + " ", 0, 0, ""}, {"7-5006-3772-", 0, 0, ""},
      {"", 7, 0, "No code"},  // an empty code is a value, not NULL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(data_->HeldCopies(c.asked), c.held);
    EXPECT_EQ(data_->PurchasedCopies(c.asked), c.bought);
    EXPECT_EQ(data_->BuyerTitle(c.asked), c.title);
  }
}

TEST_P(MainDataTest, FirstBuyerRowWinsForADuplicatedCode) {
  data_->AppendBuyerRow("First", "X", 1, "r1");
  data_->AppendBuyerRow("Second", "X", 5, "r2");
  EXPECT_EQ(data_->HeldCopies("X"), 1);
  EXPECT_EQ(data_->BuyerTitle("X"), "First");
  ExecSql(path_, "DELETE FROM buyer WHERE recno = 1");
  EXPECT_EQ(data_->HeldCopies("X"), 5);
  EXPECT_EQ(data_->BuyerTitle("X"), "Second");
}

TEST_P(MainDataTest, GbkBytesSurviveUnchanged) {
  const std::string title = "\xD6\xD0\xB9\xFA\xCA\xB7 \xA1\xF6 \xFF\x80";
  const std::string isbn = "ISBN\xA3\xBA" + kIsbn;
  const std::string record =
      IsoRecord({{"001", "1"}, {"200", "1 $a\xD6\xD0\xB9\xFA$f\xCA\xB7"}});
  ASSERT_NE(record.find('\x1D'), std::string::npos);
  data_->AppendBuyerRow(title, isbn, 1, record);
  data_.reset();
  data_ = TMainData::Open(path_);

  EXPECT_EQ(data_->BuyerTitle(isbn), title);
  EXPECT_EQ(data_->HeldCopies(isbn), 1);
  TableCursor& buyer = data_->BuyerTable();
  EXPECT_EQ(buyer.Text("isbn"), isbn);
  EXPECT_EQ(buyer.Text("marcdata"), record);
  if (sqlite()) {
    EXPECT_EQ(QueryColumn(path_, "SELECT typeof(title) FROM buyer"),
              std::vector<std::string>{"blob"});
  }
}

TEST_P(MainDataTest, LongTitlesKeepFiftyCharacters) {
  const std::string zhong = "\xD6\xD0";
  std::string fifty_zhong;
  for (int i = 0; i < 50; ++i) fifty_zhong += zhong;
  struct Case {
    std::string title, stored;
  } cases[] = {
      {std::string(50, 'a'), std::string(50, 'a')},
      {std::string(51, 'a'), std::string(50, 'a')},
      {fifty_zhong + "b", fifty_zhong},
      {std::string(49, 'a') + zhong + "b", std::string(49, 'a') + zhong},
      {"a" + fifty_zhong, "a" + fifty_zhong.substr(0, 98)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    std::string isbn = std::to_string(++n);
    data_->AppendBuyerRow(c.title, isbn, 1, "r");
    EXPECT_EQ(data_->BuyerTitle(isbn), c.stored);
  }
}

TEST_P(MainDataTest, ClearingRestartsRecnoAndKeepsTheOtherTable) {
  data_->AppendBuyerRow("T", "A", 1, "r");
  data_->AppendBuyerRow("T", "B", 1, "r");
  data_->AddPurchase("A", 1);
  data_->AddPurchase("B", 1);

  data_->ClearLocaleTable();
  EXPECT_EQ(data_->LocaleTable().RecordCount(), 0);
  data_->AddPurchase("C", 1);
  EXPECT_EQ(QueryColumn(path_, "SELECT recno FROM locale"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(data_->HeldCopies("B"), 1);

  data_->ClearBuyerTable();
  EXPECT_EQ(data_->BuyerTable().RecordCount(), 0);
  EXPECT_EQ(data_->HeldCopies("A"), 0);
  data_->AppendBuyerRow("T", "D", 4, "r");
  EXPECT_EQ(QueryColumn(path_, "SELECT recno FROM buyer"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(
      QueryColumn(path_, kSchemaQuery[sqlite() ? 0 : 1]),
      (std::vector<std::string>{"table buyer buyer", "index indexisbn buyer",
                                "index indexlocaleisbn locale",
                                "table locale locale"}));
  EXPECT_EQ(data_->PurchasedCopies("C"), 1);
}

TEST_P(MainDataTest, BrokenTableGivesErrorsNamingTheFile) {
  ExecSql(path_, "DROP TABLE locale");
  EXPECT_THROW(data_->PurchasedCopies(kIsbn), DatabaseError);
  const std::string what =
      DatabaseErrorOf([&] { data_->AddPurchase(kIsbn, 1); });
  EXPECT_NE(what.find(path_), std::string::npos) << what;
  EXPECT_NE(what.find("locale"), std::string::npos) << what;
  // Clearing a missing table simply creates it.
  data_->ClearLocaleTable();
  data_->AddPurchase(kIsbn, 1);
  EXPECT_EQ(data_->PurchasedCopies(kIsbn), 1);

  ExecSql(path_, "DROP TABLE buyer");
  EXPECT_THROW(data_->HeldCopies(kIsbn), DatabaseError);
  EXPECT_THROW(data_->BuyerTitle(kIsbn), DatabaseError);
}

TEST_P(MainDataTest, BatchCommitsEveryNWritesAndAtItsEnd) {
  auto other = TMainData::Open(path_);
  auto buyer_rows = [&] {
    other->BuyerTable().Reopen();
    return other->BuyerTable().RecordCount();
  };
  {
    TMainData::Batch batch(*data_, 3);
    EXPECT_THROW({ TMainData::Batch second(*data_, 3); }, std::logic_error);
    for (int i = 0; i < 5; ++i) data_->AppendBuyerRow("T", "X", 1, "r");
    EXPECT_EQ(buyer_rows(), 3);
    batch.Commit();
    EXPECT_EQ(buyer_rows(), 5);
  }
  try {  // an interrupted import keeps what it wrote
    TMainData::Batch batch(*data_, 100);
    data_->AppendBuyerRow("T", "Y", 1, "r");
    data_->AppendBuyerRow("T", "Y", 1, "r");
    EXPECT_EQ(buyer_rows(), 5);
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(buyer_rows(), 7);
  // Each write outside a batch is committed on its own.
  data_->AddPurchase("Z", 1);
  EXPECT_EQ(other->PurchasedCopies("Z"), 1);
}

TEST_P(MainDataTest, TwoProgramsShareTheFile) {
  auto other = TMainData::Open(path_);
  data_->AddPurchase(kIsbn, 1);
  EXPECT_EQ(other->PurchasedCopies(kIsbn), 1);
  other->AddPurchase(kIsbn, 2);
  EXPECT_EQ(data_->PurchasedCopies(kIsbn), 3);

  // While one holds the write lock the other's write waits for it.
  std::exception_ptr failure;
  {
    TMainData::Batch batch(*data_);
    data_->AppendBuyerRow("T", "B", 1, "r");
    std::thread writer([&] {
      try {
        other->AddPurchase("W", 5);
      } catch (...) {
        failure = std::current_exception();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Not committed yet (asked through a third connection: `other` is busy).
    EXPECT_TRUE(QueryColumn(path_, "SELECT recno FROM buyer").empty());
    batch.Commit();
    writer.join();
  }
  EXPECT_FALSE(failure);
  EXPECT_EQ(data_->PurchasedCopies("W"), 5);
  EXPECT_EQ(other->HeldCopies("B"), 1);
}

// Ends the server sessions of the connections opened with `station` as their
// application_name, as a server restart or a lost network would.
void CutStationOff(const std::string& uri, const std::string& station) {
  ExecSql(uri,
          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
          "WHERE application_name = '" + station + "' AND pid <> "
          "pg_backend_pid()");
}

// A station that loses the server fails the operation at hand with a clear
// message, records nothing, and works again with the next one.
TEST(ServerConnectionTest, LostServerFailsOnceThenReconnects) {
  TempDir dir;
  std::string uri;
  VELTRANE_FRESH_DATABASE_OR_SKIP(testing::Engine::kServer, dir, uri);
  uri += "&application_name=lost_station";
  auto data = TMainData::Open(uri);
  data->AddPurchase(kIsbn, 1);
  CutStationOff(uri, "lost_station");
  const std::string lost = DatabaseErrorOf([&] { data->AddPurchase(kIsbn, 1); });
  EXPECT_TRUE(lost.starts_with(kLostServer)) << lost;
  EXPECT_EQ(data->AddPurchase(kIsbn, 1), 1);
  EXPECT_EQ(data->PurchasedCopies(kIsbn), 2);
}

// An import's rows go to the server without waiting for each answer; a row
// the server refuses still ends the import with the server's reason, undoes
// only what was not committed, and leaves the station working.
TEST(ServerConnectionTest, RefusedPipelinedWriteIsReportedAndUndoesOnlyTheUncommitted) {
  TempDir dir;
  std::string uri;
  VELTRANE_FRESH_DATABASE_OR_SKIP(testing::Engine::kServer, dir, uri);
  auto data = TMainData::Open(uri);
  ExecSql(uri,
          "CREATE FUNCTION full_disk() RETURNS trigger AS $$ BEGIN "
          "IF (SELECT count(*) FROM buyer) >= 2500 THEN "
          "RAISE EXCEPTION 'could not extend file: No space left on device'; "
          "END IF; RETURN NEW; END $$ LANGUAGE plpgsql; "
          "CREATE TRIGGER full_disk BEFORE INSERT ON buyer "
          "FOR EACH ROW EXECUTE FUNCTION full_disk()");
  std::string message;
  int64_t committed = -1;
  {
    TMainData::Batch batch(*data, 1000);
    try {
      for (int i = 0; i < 3000; ++i) data->AppendBuyerRow("T", "X", 1, "r");
      batch.Commit();
    } catch (const DatabaseError& error) {
      message = error.what();
    }
    committed = batch.committed();
  }
  EXPECT_NE(message.find("No space left on device"), std::string::npos)
      << message;
  EXPECT_LE(committed, 2500);
  EXPECT_EQ(QueryColumn(uri, "SELECT count(*) FROM buyer"),
            std::vector<std::string>{std::to_string(committed)});
  data->AddPurchase(kIsbn, 1);
  EXPECT_EQ(data->PurchasedCopies(kIsbn), 1);
}

TEST(ServerConnectionTest, ServerLostDuringPipelinedWritesFailsOnceThenReconnects) {
  TempDir dir;
  std::string uri;
  VELTRANE_FRESH_DATABASE_OR_SKIP(testing::Engine::kServer, dir, uri);
  uri += "&application_name=lost_importer";
  auto data = TMainData::Open(uri);
  const std::string lost = DatabaseErrorOf([&] {
    TMainData::Batch batch(*data, 100000);
    for (int i = 0; i < 10; ++i) data->AppendBuyerRow("T", "X", 1, "r");
    CutStationOff(uri, "lost_importer");
    for (int i = 0; i < 10; ++i) data->AppendBuyerRow("T", "X", 1, "r");
    batch.Commit();
  });
  EXPECT_TRUE(lost.starts_with(kLostServer)) << lost;
  EXPECT_EQ(data->AddPurchase(kIsbn, 1), 1);
  EXPECT_EQ(QueryColumn(uri, "SELECT count(*) FROM buyer"),
            std::vector<std::string>{"0"});
}

// Without statistics the server looked a code up by walking the whole buyer
// table in recno order.
TEST(ServerConnectionTest, BatchLeavesStatisticsForThePlanner) {
  TempDir dir;
  std::string uri;
  VELTRANE_FRESH_DATABASE_OR_SKIP(testing::Engine::kServer, dir, uri);
  auto data = TMainData::Open(uri);
  {
    TMainData::Batch batch(*data);
    for (int i = 0; i < 5; ++i) data->AppendBuyerRow("T", kIsbn, 1, "M");
    batch.Commit();
  }
  EXPECT_EQ(QueryColumn(uri,
                        "SELECT reltuples::bigint FROM pg_class "
                        "WHERE oid = 'buyer'::regclass"),
            std::vector<std::string>{"5"});
}

TEST(ServerConnectionTest, ServerThatAsksForAPasswordGetsTheOneGiven) {
  TempDir dir;
  std::optional<std::string> uri = testing::FreshPasswordDatabase(dir);
  if (!uri) GTEST_SKIP() << "no PostgreSQL test server";
  EXPECT_THROW(TMainData::Open(*uri), DatabasePasswordNeeded);
  EXPECT_EQ(DatabaseErrorOf([&] { TMainData::Open(*uri); }),
            "数据库服务器需要密码：" + *uri);
  EXPECT_THROW(TMainData::Open(*uri, "wrong"), DatabasePasswordRefused);
  const std::string refused =
      DatabaseErrorOf([&] { TMainData::Open(*uri, "wrong"); });
  EXPECT_TRUE(refused.starts_with("无法连接数据库服务器：" + *uri)) << refused;
  auto data = TMainData::Open(*uri, testing::kTestServerPassword);
  EXPECT_EQ(data->path(), *uri);
  data->AddPurchase(kIsbn, 1);
  EXPECT_EQ(data->PurchasedCopies(kIsbn), 1);
}

TEST(ServerConnectionTest, UnreachableServerIsNamedWithoutPassword) {
  const std::string what = DatabaseErrorOf([] {
    TMainData::Open("postgresql://station:secret@127.0.0.1:1/veltrane");
  });
  EXPECT_TRUE(what.starts_with(
      "无法连接数据库服务器：postgresql://station@127.0.0.1:1/veltrane（"))
      << what;
  EXPECT_EQ(what.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace veltrane
