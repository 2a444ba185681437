/*
 * Tests the scanning station. PrepareScannedCode turns a scanned text into a lookup key under
 * conversion options 0 to 4, and ShouldBeep picks a beep from the held count. The three tabs
 * tested here (confirm, continuous and remind) each take a scan, look up held copies in the buyer
 * table and bought copies in the purchase table, set their panels and, where their rules call for
 * it, buy. The tab tests run on every engine from AllEngines, and a test is skipped where a fresh
 * database cannot be made. Each tab is built on data_ and settings_, and the tests change
 * settings_ between scans so that the next scan uses the new settings.
 */
#include "ops/scan_station.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "db/main_data.h"
#include "db/db_probe.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::TempDir;

constexpr char kBarcode[] = "9787500637721";
constexpr char kKey[] = "7-5006-3772-1";  // kBarcode under option 0

// Option 0 gives the hyphenated ISBN-10, or an ISSN for a 977 code, and hides the panels on an
// invalid code. Option 1 gives the bare ISBN-10 and does not hide. Option 2 gives the 13-digit
// barcode, and option 3 gives the hyphenated ISBN-13; under both, a text that cannot be converted
// passes through as valid and unchanged. Option 4 leaves the text as scanned, blanks included.
TEST(PrepareScannedCodeTest, EveryConversionOption) {
  struct Case {
    std::string text;
    int conversion;
    bool valid;
    bool hide_panels;
    std::string key;
  };
  const std::vector<Case> cases = {
      {kBarcode, 0, true, false, kKey},
      {"9777500637005", 0, true, false, "7500-6375"},
      {"7500637722", 0, false, true, "7500637722"},
      {" 9787500637721", 0, false, true, " 9787500637721"},
      {kBarcode, 1, true, false, "7500637721"},
      {"7-5006-3772-1", 1, true, false, "7500637721"},
      {"7500637722", 1, false, false, "7500637722"},
      {"9787500637721 ", 1, false, false, "9787500637721 "},
      {"7-5006-3772-1", 2, true, false, kBarcode},
      {"7500637722", 2, true, false, "7500637722"},
      {"7500637721", 3, true, false, "978-7-5006-3772-1"},
      {"12345", 3, true, false, "12345"},
      {kBarcode, 4, true, false, kBarcode},
      {" 7500637722 ", 4, true, false, " 7500637722 "},
      // Outside group 7 the key takes the registration agency's form.
      {"9781402894626", 0, true, false, "1-4028-9462-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" option " + std::to_string(c.conversion));
    PreparedCode code = PrepareScannedCode(c.text, c.conversion);
    EXPECT_EQ(code.valid, c.valid);
    EXPECT_EQ(code.hide_panels, c.hide_panels);
    EXPECT_EQ(code.key, c.key);
  }
}

TEST(ShouldBeepTest, HeldSideOrNewSide) {
  for (int held : {-1, 0, 1, 5}) {
    for (bool beep_held : {false, true}) {
      for (bool beep_new : {false, true}) {
        ScanSettings settings{0, 1, beep_held, beep_new};
        // A held count above 0 selects beep_held. A count of 0 or below, as with -1 and 0 here,
        // selects beep_new.
        EXPECT_EQ(ShouldBeep(held, settings), held > 0 ? beep_held : beep_new)
            << held;
      }
    }
  }
}

// The scanning tabs on both database engines.
class ScanStationTest : public ::testing::TestWithParam<testing::Engine> {
 protected:
  void SetUp() override {
    VELTRANE_FRESH_DATABASE_OR_SKIP(GetParam(), dir_, path_);
    data_ = TMainData::Open(path_);
  }

  // A buyer row of kKey holding `held` copies, and `bought` copies bought.
  void Seed(std::optional<int> held, int bought) {
    if (held) data_->AppendBuyerRow("Title", kKey, *held, "");
    if (bought != 0) data_->AddPurchase(kKey, bought);
  }

  TempDir dir_;
  std::string path_;
  std::unique_ptr<TMainData> data_;
  ScanSettings settings_;
};

INSTANTIATE_TEST_SUITE_P(Engines, ScanStationTest, testing::AllEngines(),
                         testing::EngineName);

TEST_P(ScanStationTest, ConfirmSuggestsThenBuysWhatIsConfirmed) {
  struct Case {
    int target;
    std::optional<int> held;
    int bought;
    std::string result;                // pnlZT1 after the scan
    std::string quantity;              // edtZTQR after the scan
    std::optional<std::string> typed;  // nullopt: confirm the suggestion
    std::string confirmed;             // pnlZT1 after the confirmation
    int bought_after;
  };
  // The suggestion is target minus held minus bought, floored at 0. Target 3, held 1 and bought 1
  // suggest 1. Target 1 with held 2 works out to -1, so 0 is suggested. Confirming 0 buys nothing,
  // while a typed "-2" takes 2 bought copies down to 0.
  const std::vector<Case> cases = {
      {1, std::nullopt, 0, "已有[ 0 ]本，已采购[ 0 ]本，现采购：", "1",
       std::nullopt, "7-5006-3772-1  确认采购[ 1 ]本。", 1},
      {3, 1, 1, "已有[ 1 ]本，已采购[ 1 ]本，现采购：", "1", "2",
       "7-5006-3772-1  确认采购[ 2 ]本。", 3},
      {1, 2, 0, "已有[ 2 ]本，已采购[ 0 ]本，现采购：", "0", std::nullopt,
       "7-5006-3772-1  确认不采购", 0},
      {1, 1, 2, "已有[ 1 ]本，已采购[ 2 ]本，现采购：", "0", std::nullopt,
       "7-5006-3772-1  确认不采购", 2},
      {1, 1, 2, "已有[ 1 ]本，已采购[ 2 ]本，现采购：", "0", "-2",
       "7-5006-3772-1  确认采购[ -2 ]本。", 0},
      {1, 0, 0, "已有[ 0 ]本，已采购[ 0 ]本，现采购：", "1", "",
       "7-5006-3772-1  采购数量无效，没有采购", 0},
      {2, 0, 0, "已有[ 0 ]本，已采购[ 0 ]本，现采购：", "2", "2\xB1\xBE",
       "7-5006-3772-1  采购数量无效，没有采购", 0},
      {2, 0, 0, "已有[ 0 ]本，已采购[ 0 ]本，现采购：", "2", kBarcode,
       "7-5006-3772-1  采购数量无效，没有采购", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result + c.quantity);
    // Each case starts from empty tables because the tab is rebuilt for it.
    data_->ClearBuyerTable();
    data_->ClearLocaleTable();
    Seed(c.held, c.bought);
    settings_.target = c.target;
    ConfirmTab tab(*data_, settings_);
    std::optional<ScanEffect> effect = tab.PurchaseScan(kBarcode);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->field_text, kKey);
    EXPECT_FALSE(effect->invalid);
    EXPECT_TRUE(tab.result().visible);
    EXPECT_EQ(tab.result().text, c.result);
    EXPECT_TRUE(tab.quantity_visible());
    EXPECT_EQ(tab.quantity(), c.quantity);
    EXPECT_EQ(data_->PurchasedCopies(kKey), c.bought);  // nothing written yet

    // The quantity is what the user typed, or else the suggestion the tab is showing.
    tab.ConfirmQuantity(c.typed.value_or(tab.quantity()), effect->field_text);
    EXPECT_FALSE(tab.quantity_visible());
    EXPECT_TRUE(tab.result().visible);
    EXPECT_EQ(tab.result().text, c.confirmed);
    EXPECT_EQ(data_->PurchasedCopies(kKey), c.bought_after);
  }
}

TEST_P(ScanStationTest, ConfirmRemovalAlwaysReportsSuccess) {
  settings_ = {0, 1, true, true};
  ConfirmTab tab(*data_, settings_);
  // Removal reports success and leaves 0 bought both when 2 copies were bought and when none were.
  // It gives no beep even with both beep settings on.
  for (int bought : {2, 0}) {
    Seed(std::nullopt, bought);
    ASSERT_TRUE(tab.PurchaseScan(kBarcode));
    std::optional<ScanEffect> effect = tab.RemovalScan(kBarcode);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->beep);
    EXPECT_FALSE(tab.quantity_visible());
    EXPECT_EQ(tab.result().text, "剔除 ISBN[ 7-5006-3772-1 ] 的采购数据成功");
    EXPECT_EQ(data_->PurchasedCopies(kKey), 0);
  }
}

TEST_P(ScanStationTest, ContinuousBuysWhatIsMissingToReachTheTarget) {
  data_->AppendBuyerRow("Held one", "7-111-22222-9", 1, "");
  data_->AppendBuyerRow("Held one", "7-02-004567-7", 1, "");
  data_->AddPurchase("7-02-004567-7", 1);
  settings_.beep_held = true;
  ContinuousTab tab(*data_, settings_);
  struct Step {
    int target;
    bool removal;
    std::string scan;
    std::string last_code;
    std::string result;
    bool beep;
  };
  // Each purchase scan buys whatever is missing up to the target. With target 2 it buys 2, a
  // repeat buys nothing, and raising the target to 3 buys 1. The held 7-111 row already meets
  // target 1, so the report omits the bought part and beeps through beep_held. The 10-digit
  // "7020045677" is keyed as 7-02-004567-7: held 1 plus bought 1 against target 3 buys 1, making
  // 2. The final removal scans the 10-digit form, which is converted under option 0 to kKey.
  const std::vector<Step> steps = {
      {2, false, kBarcode, kKey, "现有[0]本，已采购[0]本，继续采购[2]本",
       false},
      {2, false, kBarcode, kKey, "现有[0]本，已采购[2]本，不做采购", false},
      {3, false, kBarcode, kKey, "现有[0]本，已采购[2]本，继续采购[1]本",
       false},
      {3, true, kBarcode, kKey, "剔除ISBN[7-5006-3772-1]的采购数据成功", false},
      {3, false, kBarcode, kKey, "现有[0]本，已采购[0]本，继续采购[3]本",
       false},
      {1, false, "9787111222224", "7-111-22222-9", "现有[1]本，不做采购", true},
      {3, false, "7020045677", "7-02-004567-7",
       "现有[1]本，已采购[1]本，继续采购[1]本", true},
      {1, true, "7500637721", kKey, "剔除ISBN[7-5006-3772-1]的采购数据成功",
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.result);
    settings_.target = step.target;
    std::optional<ScanEffect> effect =
        step.removal ? tab.RemovalScan(step.scan) : tab.PurchaseScan(step.scan);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->beep, step.beep);
    EXPECT_TRUE(tab.last_code().visible);
    EXPECT_TRUE(tab.result().visible);
    EXPECT_EQ(tab.last_code().text, step.last_code);
    EXPECT_EQ(tab.result().text, step.result);
  }
  EXPECT_EQ(data_->PurchasedCopies(kKey), 0);
  EXPECT_EQ(data_->PurchasedCopies("7-111-22222-9"), 0);
  EXPECT_EQ(data_->PurchasedCopies("7-02-004567-7"), 2);
}

TEST_P(ScanStationTest, UnconvertedCodeIsBoughtAsScannedBlanksIncluded) {
  settings_.conversion = 4;
  ContinuousTab tab(*data_, settings_);
  // Under option 4 the key keeps its blanks, so the purchase is stored under the padded text and
  // not under kBarcode.
  ASSERT_TRUE(tab.PurchaseScan(" 9787500637721 "));
  EXPECT_EQ(tab.result().text, "现有[0]本，已采购[0]本，继续采购[1]本");
  EXPECT_EQ(data_->PurchasedCopies(" 9787500637721 "), 1);
  EXPECT_EQ(data_->PurchasedCopies(kBarcode), 0);
}

TEST_P(ScanStationTest, RemindTellsByTitleOnly) {
  data_->AppendBuyerRow("\xB2\xE2\xCA\xD4", kKey, 0, "");  // "测试", 0 copies
  data_->AppendBuyerRow("", "7-111-22222-9", 2, "");
  settings_ = {0, 1, true, false};
  RemindTab tab(*data_, settings_);
  struct Case {
    int conversion;
    std::string scan;
    std::string answer;
    bool beep;
  };
  // A row counts as found only when it has a title. The titled row answers "已有" and beeps through
  // beep_held even though it holds 0 copies. The untitled row holding 2 copies is reported as not
  // found. Under option 1 the key "7500637721" does not match the hyphenated stored key.
  const std::vector<Case> cases = {
      {0, kBarcode, "测试, 已有", true},
      {1, "7500637721", "7500637721  没找到！", false},
      {0, "9787111222224", "7-111-22222-9  没找到！", false},
  };
  for (const Case& c : cases) {
    settings_.conversion = c.conversion;
    std::optional<ScanEffect> effect = tab.Scan(c.scan);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->beep, c.beep);
    EXPECT_TRUE(tab.answer().visible);
    EXPECT_EQ(tab.answer().text, c.answer);
  }
  settings_.beep_new = true;
  EXPECT_TRUE(tab.Scan("7020045677")->beep);
  // Remind only looks up, so nothing reaches the purchase table.
  EXPECT_EQ(data_->LocaleTable().RecordCount(), 0);
}

TEST_P(ScanStationTest, FailedLookupIsAnErrorAndBuysNothing) {
  // With the buyer table gone, the lookup of each tab throws DatabaseError.
  testing::ExecSql(path_, "DROP TABLE buyer");
  ConfirmTab confirm(*data_, settings_);
  EXPECT_THROW(confirm.PurchaseScan(kBarcode), DatabaseError);
  // The quantity panel stays hidden after the failed lookup.
  EXPECT_FALSE(confirm.quantity_visible());
  ContinuousTab continuous(*data_, settings_);
  EXPECT_THROW(continuous.PurchaseScan(kBarcode), DatabaseError);
  RemindTab remind(*data_, settings_);
  EXPECT_THROW(remind.Scan(kBarcode), DatabaseError);
  EXPECT_TRUE(testing::QueryColumn(path_, "SELECT isbn FROM locale").empty());
}

TEST_P(ScanStationTest, CountsNeverLeaveThe32BitRange) {
  // A buyer row holding 0 copies, and INT_MAX copies bought.
  Seed(0, std::numeric_limits<int>::max());
  // One more copy would pass INT_MAX, so the purchase is refused and the count stays as it was.
  EXPECT_THROW(data_->AddPurchase(kKey, 1), DatabaseError);
  EXPECT_EQ(data_->PurchasedCopies(kKey), std::numeric_limits<int>::max());
  // A value another program stored beyond the range is an error, not -2.
  testing::ExecSql(path_, "UPDATE locale SET rsnumber = 6442450941");
  EXPECT_THROW(data_->PurchasedCopies(kKey), DatabaseError);
}

// Two stations on one file: the second one's decision waits for the first
// one's purchase and sees it.
TEST_P(ScanStationTest, ContinuousDecisionAndPurchaseAreOneTransaction) {
  std::unique_ptr<TMainData> other = TMainData::Open(path_);
  ContinuousTab first(*data_, settings_);
  ContinuousTab second(*other, settings_);
  std::string second_result;
  {
    // The transaction is held for kKey, so the second station's scan cannot decide until the
    // Commit.
    TMainData::Transaction held_by_first(*data_, kKey);
    std::thread station([&] {
      second.PurchaseScan(kBarcode);
      second_result = second.result().text;
    });
    // The pause gives the second station time to reach its scan and start waiting before the first
    // one buys.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.PurchaseScan(kBarcode);  // joins the open transaction
    held_by_first.Commit();
    station.join();
  }
  EXPECT_EQ(first.result().text, "现有[0]本，已采购[0]本，继续采购[1]本");
  // The second station decides after the commit and sees the 1 copy already bought, so target 1 is
  // met.
  EXPECT_EQ(second_result, "现有[0]本，已采购[1]本，不做采购");
  EXPECT_EQ(data_->PurchasedCopies(kKey), 1);
}

// Every scan field of the three tabs: its scan function and its panels.
struct ScanField {
  // The name of the scan edit field the entry stands for.
  std::string name;
  std::function<std::optional<ScanEffect>(std::string_view)> scan;
  // The visibility of the tab's panels, in a fixed order, so that two readings can be compared.
  std::function<std::vector<bool>()> panels_visible;
};

TEST_P(ScanStationTest, BlankAndInvalidCodesInEveryField) {
  settings_.beep_new = true;
  ConfirmTab confirm(*data_, settings_);
  ContinuousTab continuous(*data_, settings_);
  RemindTab remind(*data_, settings_);
  auto confirm_panels = [&] {
    return std::vector<bool>{confirm.result().visible,
                             confirm.quantity_visible()};
  };
  auto continuous_panels = [&] {
    return std::vector<bool>{continuous.last_code().visible,
                             continuous.result().visible};
  };
  const std::vector<ScanField> fields = {
      {"edtZTCG", [&](auto t) { return confirm.PurchaseScan(t); },
       confirm_panels},
      {"edtZTTC", [&](auto t) { return confirm.RemovalScan(t); },
       confirm_panels},
      {"edtLXCG", [&](auto t) { return continuous.PurchaseScan(t); },
       continuous_panels},
      {"edtLXTC", [&](auto t) { return continuous.RemovalScan(t); },
       continuous_panels},
      {"edtJD", [&](auto t) { return remind.Scan(t); },
       [&] { return std::vector<bool>{remind.answer().visible}; }},
  };
  for (const ScanField& field : fields) {
    for (int conversion : {0, 1}) {
      SCOPED_TRACE(field.name + " option " + std::to_string(conversion));
      settings_.conversion = conversion;
      // A purchase scan shows the panels of every tab (pnlZT2 included).
      ASSERT_TRUE(confirm.PurchaseScan(kBarcode));
      // A removal scan makes the continuous tab's panels visible without buying, so the purchase
      // table stays empty for the final check.
      ASSERT_TRUE(continuous.RemovalScan(kBarcode));
      ASSERT_TRUE(remind.Scan(kBarcode));
      std::vector<bool> before = field.panels_visible();
      // Empty and all-blank scans give no effect and leave the panels as they were.
      EXPECT_FALSE(field.scan(""));
      EXPECT_FALSE(field.scan("  "));
      EXPECT_EQ(field.panels_visible(), before);

      // "7500637722" is invalid under both options tested. It gives no beep even with beep_new on,
      // and it stays in the field as typed.
      std::optional<ScanEffect> effect = field.scan("7500637722");
      ASSERT_TRUE(effect);
      EXPECT_TRUE(effect->invalid);
      EXPECT_FALSE(effect->beep);
      EXPECT_EQ(effect->field_text, "7500637722");
      // Only option 0 hides the tab's panels on an invalid code, as hide_panels does in
      // PrepareScannedCode.
      EXPECT_EQ(
          field.panels_visible(),
          conversion == 0 ? std::vector<bool>(before.size(), false) : before);
    }
  }
  EXPECT_EQ(data_->LocaleTable().RecordCount(), 0);
}

}  // namespace
}  // namespace veltrane
