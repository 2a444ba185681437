// The on-site purchasing pages driven as a user with a barcode scanner
// would: codes and Enter typed into whatever has the focus.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <utility>
#include <vector>

#include "app/app_setup.h"
#include "app/beeper.h"
#include "app/main_window.h"
#include "app/pages/purchasing_page.h"
#include "db/main_data.h"
#include "gui_test_support.h"
#include "support/test_support.h"

namespace veltrane::app {
namespace {

// Registers itself with SetBeeper while it exists and counts Beep calls instead of sounding, so it
// must stay in scope for every scan whose beeps are checked.
class CountingBeeper : public Beeper {
 public:
  CountingBeeper() { SetBeeper(this); }
  ~CountingBeeper() override { SetBeeper(nullptr); }
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// The scanner: types `code` and Enter into the widget that has the focus.
void Scan(const QString& code) {
  // QVERIFY returns only from Scan: with no focused widget, the failure is recorded and no keys
  // are sent.
  QWidget* focused = QApplication::focusWidget();
  QVERIFY(focused);
  QTest::keyClicks(focused, code);
  QTest::keyClick(focused, Qt::Key_Return);
}

}  // namespace

class PurchasingPagesTest : public QObject {
  Q_OBJECT

 private:
  // The directory is shared by every test. init deletes its database file so each test starts from
  // an empty database.
  testing::TempDir dir_;
  std::unique_ptr<TfrmMain> window_;

  template <typename T>
  T* Find(const char* name) {
    return testing::Find<T>(window_.get(), name);
  }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  // Valid only after init's OpenDatabase has succeeded, which init checks.
  TMainData& Data() { return *window_->Data(); }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
  }

  // The window must be active before any test compares QApplication::focusWidget. Every test
  // starts with one buyer row, ISBN 7-5006-3772-1 with 1 copy held.
  void init() {
    std::filesystem::remove(dir_.Path("veldata.db"));
    window_ = std::make_unique<TfrmMain>();
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->OpenDatabase(dir_.Path("veldata.db"));
    QVERIFY(window_->Data());
    Data().AppendBuyerRow("Held Title", "7-5006-3772-1", 1,
                          testing::BookRecord("1", "7-5006-3772-1"));
  }

  // The window is destroyed after each test, so the next init builds a new one.
  void cleanup() { window_.reset(); }

  // The 13-digit scan 9787500637721 is shown as 7-5006-3772-1 and found in the seeded row without
  // a beep. A code not in the catalogue gives "没找到！" and one beep.
  void RemindTabIsShownFirstAndAnswersFromTheCatalogue() {
    CountingBeeper beeper;
    testing::ClickNavigationItem(window_.get(), "现场采购");
    QCOMPARE(Find<QTabWidget>("RzPageControl2")->currentWidget()->objectName(),
             QStringLiteral("TabSheet3"));
    Find<QCheckBox>("chkNotRepeat")->setChecked(true);
    auto* field = Find<QLineEdit>("edtJD");
    // The scanner types wherever the focus is: the page puts it there.
    QCOMPARE(QApplication::focusWidget(), field);

    Scan("9787500637721");
    QCOMPARE(field->text(), QStringLiteral("7-5006-3772-1"));
    QCOMPARE(Text("pnlJD"), QStringLiteral("Held Title, 已有"));
    QCOMPARE(beeper.beeps, 0);

    Scan("7500637748");  // the whole text was selected: the scan replaces it
    QCOMPARE(Text("pnlJD"), QStringLiteral("7-5006-3774-8  没找到！"));
    QCOMPARE(beeper.beeps, 1);

    // This is the invalid code: it shows the red lblJD label in place of the pnlJD answer.
    Scan("7500637722");
    QVERIFY(Find<QLabel>("lblJD")->isVisibleTo(window_.get()));
    QVERIFY(!Find<QLabel>("pnlJD")->isVisibleTo(window_.get()));
    QTest::keyClick(field, Qt::Key_A);  // any key hides the red label
    QVERIFY(!Find<QLabel>("lblJD")->isVisibleTo(window_.get()));
  }

  // Target 2, held 1, bought 0: the scan moves the focus to edtZTQR prefilled with 1 (2 - 1 - 0).
  // Enter records it and returns the focus to edtZTCG.
  void ConfirmTabMovesTheFocusFromScanToQuantityAndBack() {
    testing::ClickNavigationItem(window_.get(), "现场采购");
    Find<QTabWidget>("RzPageControl2")->setCurrentIndex(0);
    Find<QSpinBox>("spePnl2")->setValue(2);
    auto* field = Find<QLineEdit>("edtZTCG");
    QCOMPARE(QApplication::focusWidget(), field);  // the tab change put it here

    Scan("9787500637721");
    QCOMPARE(Text("pnlZT1"),
             QStringLiteral("已有[ 1 ]本，已采购[ 0 ]本，现采购："));
    QCOMPARE(QApplication::focusWidget()->objectName(),
             QStringLiteral("edtZTQR"));
    QCOMPARE(Find<QLineEdit>("edtZTQR")->text(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Text("pnlZT1"),
             QStringLiteral("7-5006-3772-1  确认采购[ 1 ]本。"));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(Data().PurchasedCopies("7-5006-3772-1"), 1);

    // Once held plus bought equals the target, the quantity is 0, and Enter records the decision
    // not to buy.
    Scan("9787500637721");  // held 1 + bought 1 reach the target
    QCOMPARE(Find<QLineEdit>("edtZTQR")->text(), QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Text("pnlZT1"), QStringLiteral("7-5006-3772-1  确认不采购"));

    auto* removal = Find<QLineEdit>("edtZTTC");
    removal->setFocus();
    // The removal field takes the hyphenated form and clears this ISBN's purchase count to 0.
    Scan("7-5006-3772-1");
    QCOMPARE(Text("pnlZT1"),
             QStringLiteral("剔除 ISBN[ 7-5006-3772-1 ] 的采购数据成功"));
    QCOMPARE(Data().PurchasedCopies("7-5006-3772-1"), 0);
  }

  void AnswersShowWithoutMovingAnything_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("scans");
    // An invalid code (its red label), then a held book with a long title.
    const QStringList scans{"7500637722", "9787500637748"};
    // The same two scans run on each of the three tabs, chosen by index.
    QTest::newRow("confirmation") << 0 << scans;
    QTest::newRow("continuous") << 1 << scans;
    QTest::newRow("simple reminder") << 2 << scans;
  }

  void AnswersShowWithoutMovingAnything() {
    QFETCH(int, tab);
    QFETCH(QStringList, scans);
    // A second held book with a title far wider than the page, so a long answer cannot push
    // anything aside.
    Data().AppendBuyerRow(
        std::string(40, 'T') + " a title far wider than the page can show",
        "7-5006-3774-8", 1, testing::BookRecord("2", "7-5006-3774-8"));
    testing::ClickNavigationItem(window_.get(), "现场采购");
    Find<QTabWidget>("RzPageControl2")->setCurrentIndex(tab);
    auto* page = window_->findChild<PurchasingPage*>();
    // The position is mapped to window coordinates, so a shift in any enclosing layout shows up as
    // a changed rectangle.
    auto place = [this](QWidget* widget) {
      return QRect(widget->mapTo(window_.get(), QPoint()), widget->size());
    };
    auto places = [&] {
      QApplication::processEvents();  // the layouts settle
      std::vector<std::pair<QWidget*, QRect>> shown;
      for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->isVisible()) shown.emplace_back(widget, place(widget));
      }
      return shown;
    };
    const QSize window_size = window_->size();
    // Positions of every widget visible before the first scan; each must stay put after every
    // scan, and the window keeps its size.
    const auto before = places();
    for (const QString& code : scans) {
      Scan(code);
      // Called only for its processEvents, so the layouts settle before the positions are
      // compared; the list it returns is discarded.
      places();
      for (const auto& [widget, where] : before) {
        QCOMPARE(place(widget), where);
      }
      QCOMPARE(window_->size(), window_size);
    }
    QVERIFY(places().size() > before.size());  // the answer is up
  }

  // Back from another window (a message box, another program), the focus
  // is in the scan field again, wherever the user had left it.
  void FocusReturnsToTheScanFieldWhenTheWindowIsActivatedAgain() {
    testing::ClickNavigationItem(window_.get(), "现场采购");
    // The focus is moved off the scan field, then another top-level window takes activation.
    // QTRY_COMPARE waits because the focus may return only after later events.
    Find<QCheckBox>("chkNotRepeat")->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE(QApplication::focusWidget(), Find<QLineEdit>("edtJD"));
  }

  // A purchase the database refuses shows the error; the window stays,
  // nothing is recorded, and the next scan works.
  void DatabaseErrorDuringAScanKeepsTheWindow() {
    testing::RecordingMessages messages;
    // 2147483647 copies are already bought, so confirming 1 more would go past the int range. The
    // database refuses, one error naming 超出范围 is shown, and the count is unchanged.
    Data().AddPurchase("7-5006-3772-1", 2147483647);
    testing::ClickNavigationItem(window_.get(), "现场采购");
    Find<QTabWidget>("RzPageControl2")->setCurrentIndex(0);
    Scan("9787500637721");
    auto* quantity = Find<QLineEdit>("edtZTQR");
    quantity->setText("1");
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].startsWith("error: ") &&
                 messages.shown[0].contains("超出范围"),
             qPrintable(messages.shown[0]));
    QVERIFY(window_->isVisible());
    QCOMPARE(Data().PurchasedCopies("7-5006-3772-1"), 2147483647);
    Find<QLineEdit>("edtZTCG")->setFocus();
    // A scan of a book not in the catalogue still gets its answer, so the page keeps working after
    // the refused purchase.
    Scan("7500637748");
    QVERIFY(Text("pnlZT1").startsWith(QStringLiteral("已有[ 0 ]本")));
  }

  // On this tab, with target 2, each scan buys at once without a quantity step: the unknown book
  // gets 2 (2 - 0 - 0), its rescan nothing (bought 2), and the held book 1 (2 - 1).
  void ContinuousTabBuysUpToTheTargetAndExports() {
    testing::RecordingMessages messages;
    testing::ClickNavigationItem(window_.get(), "现场采购");
    Find<QTabWidget>("RzPageControl2")->setCurrentIndex(1);
    Find<QSpinBox>("spePnl2")->setValue(2);
    Find<QLineEdit>("edtLXCG")->setFocus();

    Scan("7500637748");
    QCOMPARE(Text("pnlEndingIsbn"), QStringLiteral("7-5006-3774-8"));
    QCOMPARE(Text("pnlResult"),
             QStringLiteral("现有[0]本，已采购[0]本，继续采购[2]本"));
    Scan("7500637748");
    QCOMPARE(Text("pnlResult"),
             QStringLiteral("现有[0]本，已采购[2]本，不做采购"));
    Scan("9787500637721");
    QCOMPARE(Text("pnlResult"),
             QStringLiteral("现有[1]本，已采购[0]本，继续采购[1]本"));

    Find<QLineEdit>("edtFileName_Pn2_ISBN")
        ->setText(QString::fromStdString(dir_.Path("bought.txt")));
    Find<QCheckBox>("chkPnl23")->setChecked(true);
    // With chkPnl23 checked, the export writes one "ISBN count" line per purchase in the order
    // bought, each ending in CRLF.
    QTest::mouseClick(Find<QPushButton>("RzButton8"), Qt::LeftButton);
    QCOMPARE(messages.shown.last(), QStringLiteral("information: 导出完成!"));
    QCOMPARE(testing::ReadFile(dir_.Path("bought.txt")),
             std::string("7-5006-3774-8 2\r\n7-5006-3772-1 1\r\n"));

    Find<QLineEdit>("edtLXTC")->setFocus();
    Scan("7500637748");
    QCOMPARE(Text("pnlResult"),
             QStringLiteral("剔除ISBN[7-5006-3774-8]的采购数据成功"));
  }

  void ImportAsksBeforeAddingAndExportsTheIsbns() {
    testing::RecordingMessages messages;
    // Three records, the second with an empty ISBN, which is still imported and later exported as
    // an empty line.
    testing::WriteFile(dir_.Path("buyer.iso"),
                       testing::BookRecord("a", "7-111-11111-1") +
                           testing::BookRecord("b", "") +
                           testing::BookRecord("c", "7-222-22222-2"));
    testing::ClickNavigationItem(window_.get(), "导入采购方MARC数据");
    Find<QLineEdit>("edtFileName_Pn1_MARC")
        ->setText(QString::fromStdString(dir_.Path("buyer.iso")));
    // The click enables RzEdit17. Its value 2 becomes the held copies of each imported book, as
    // HeldCopies shows for 7-222-22222-2.
    QTest::mouseClick(Find<QCheckBox>("RzCheckBox4"), Qt::LeftButton);
    QVERIFY(Find<QLineEdit>("RzEdit17")->isEnabled());
    Find<QLineEdit>("RzEdit17")->setText("2");

    // Answers are taken in order for the questions shown. "否" to importing over the one existing
    // row leaves the table at 1 row.
    messages.answers = {false};
    QTest::mouseClick(Find<QPushButton>("btnPn1_Input"), Qt::LeftButton);
    QVERIFY(messages.shown.front().startsWith(
        QStringLiteral("question: 已存在采购方MARC数据  1条")));
    Data().BuyerTable().Reopen();
    QCOMPARE(Data().BuyerTable().RecordCount(), 1);

    // Answering yes adds all 3 records to the seeded row, giving the 4 in lblPrompt1.
    messages.answers = {true};
    QTest::mouseClick(Find<QPushButton>("btnPn1_Input"), Qt::LeftButton);
    QVERIFY(messages.shown.last().contains(QStringLiteral("共3条")));
    QCOMPARE(Data().HeldCopies("7-222-22222-2"), 2);
    QCOMPARE(Text("lblPrompt1"), QStringLiteral("本系统数据库中已存 4 条记录"));
    QVERIFY(Find<QLabel>("lblPrompt1")->isVisibleTo(window_.get()));

    Find<QLineEdit>("edtFileName_Pn1_ISBN")
        ->setText(QString::fromStdString(dir_.Path("isbn.txt")));
    QTest::mouseClick(Find<QPushButton>("btnPn1_Ouput"), Qt::LeftButton);
    QCOMPARE(
        testing::ReadFile(dir_.Path("isbn.txt")),
        std::string("7-5006-3772-1\r\n7-111-11111-1\r\n\r\n7-222-22222-2\r\n"));
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 将本系统数据库中的ISBN导出完成!"));

    // Rows added elsewhere (another station) show when the page is shown.
    Data().AppendBuyerRow("d", "7-333-3", 1, testing::BookRecord("d", ""));
    testing::ClickNavigationItem(window_.get(), "现场采购");
    // Leaving the page and coming back recounts the rows, so the row added directly through the
    // data shows as 5.
    testing::ClickNavigationItem(window_.get(), "导入采购方MARC数据");
    QCOMPARE(Text("lblPrompt1"), QStringLiteral("本系统数据库中已存 5 条记录"));
  }

  void DeleteMakesTheNextRowCurrent() {
    testing::RecordingMessages messages;
    for (const char* code : {"7-111-1", "7-111-2", "7-111-3"}) {
      Data().AddPurchase(code, 1);
    }
    testing::ClickNavigationItem(window_.get(), "现场采购数据维护");
    auto* grid = Find<QTableView>("DBGrid2");
    auto* remove = Find<QPushButton>("RzButton51");
    auto code = [&](int row) {
      return grid->model()->index(row, 1).data().toString();
    };
    // The middle of three rows is deleted; the current row stays at index 1, now 7-111-3, and is
    // selected. Column 1 holds the ISBN.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(grid->selectionModel()->isRowSelected(1, {}));
    QCOMPARE(code(1), QStringLiteral("7-111-3"));

    // After the last row is deleted, the new last row, index 0, becomes current.
    QTest::mouseClick(remove,
                      Qt::LeftButton);  // the last row: then the new last
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->currentIndex().row(), 0);

    grid->setCurrentIndex({});  // no current row: nothing is deleted
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(code(0), QStringLiteral("7-111-1"));
  }

  void MaintenanceGridsEditSetShiftAndClear() {
    testing::RecordingMessages messages;
    Data().AddPurchase("7-5006-3772-1", 1);
    Data().AddPurchase("7500-6375", 3);
    testing::ClickNavigationItem(window_.get(), "现场采购数据维护");
    auto* grid = Find<QTableView>("DBGrid2");
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->index(1, 1).data().toString(),
             QStringLiteral("7500-6375"));

    // An edit is written when the row is left.
    grid->model()->setData(grid->model()->index(0, 2), "5");
    QCOMPARE(Data().PurchasedCopies("7-5006-3772-1"), 1);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(Data().PurchasedCopies("7-5006-3772-1"), 5);

    // The set value 2 and then the shift -3 take 7500-6375 from 3 to -1 (2 - 3), so counts may go
    // negative.
    Find<QLineEdit>("RzEdit30")->setText("2");
    QTest::mouseClick(Find<QPushButton>("RzButton49"), Qt::LeftButton);
    Find<QLineEdit>("RzEdit31")->setText("-3");
    QTest::mouseClick(Find<QPushButton>("RzButton50"), Qt::LeftButton);
    QCOMPARE(Data().PurchasedCopies("7500-6375"), -1);
    QTest::mouseClick(Find<QPushButton>("RzButton58"), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 2);

    // Clearing asks first: "否" keeps both rows and yes empties the table.
    messages.answers = {false};
    QTest::mouseClick(Find<QPushButton>("RzButton32"), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 2);
    messages.answers = {true};
    QTest::mouseClick(Find<QPushButton>("RzButton32"), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 完成清空本次现采数据库!"));
    // After clearing, a new purchase gets recno 1, so the numbering starts again.
    Data().AddPurchase("7-5006-3772-1", 1);
    Data().LocaleTable().Reopen();
    QCOMPARE(Data().LocaleTable().Integer("recno"), 1);
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::PurchasingPagesTest)
#include "purchasing_pages_test.moc"
