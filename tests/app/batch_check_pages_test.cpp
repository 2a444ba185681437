// The batch duplicate-check pages and the extraction page: their checks and
// messages in order, the controls they enable, and a run of each.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "gui_test_support.h"
#include "support/test_support.h"

namespace veltrane::app {

class BatchCheckPagesTest : public QObject {
  Q_OBJECT

 private:
  // Declared before window_, so it is destroyed after it and the temporary directory outlives any
  // window still open.
  testing::TempDir dir_;
  std::unique_ptr<TfrmMain> window_;

  // Goes through testing::Find, which ends the test program when no widget has that name, so a
  // renamed widget fails loudly instead of crashing on a null pointer.
  template <typename T>
  T* Find(const char* name) {
    return testing::Find<T>(window_.get(), name);
  }
  void Set(const char* edit, const std::string& text) {
    Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
  }
  // Clicks near the left edge, where radio buttons and check boxes take
  // clicks (on their indicator and caption).
  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(8, button->height() / 2));
  }
  QString Path(const std::string& name) {
    return QString::fromStdString(dir_.Path(name));
  }

 private slots:
  void initTestCase() {
    // Test mode points QStandardPaths at test locations, so these runs do not write into the
    // user's own settings or data folders.
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
    // buyer.iso holds its two records back to back, while supplier.iso ends each record with CRLF.
    // b1 and s1 share the ISBN 7-5006-3772-1, which the MARC check later finds on both sides.
    testing::WriteFile(dir_.Path("buyer.iso"),
                       testing::BookRecord("b1", "7-5006-3772-1") +
                           testing::BookRecord("b2", "7-111-11111-1"));
    testing::WriteFile(dir_.Path("supplier.iso"),
                       testing::BookRecord("s1", "7-5006-3772-1") + "\r\n" +
                           testing::BookRecord("s2", "7-222-22222-2") + "\r\n");
  }

  void init() {
    // Each test opens a freshly created, empty database. Because its table is empty, choosing
    // RzRadioGroup2_0 falls back to a file.
    std::filesystem::remove(dir_.Path("veldata.db"));
    window_ = std::make_unique<TfrmMain>();
    window_->show();
    window_->OpenDatabase(dir_.Path("veldata.db"));
  }

  void cleanup() { window_.reset(); }

  // Each click of RzButton14 stops at the first unmet check, so the messages arrive in the page's
  // own order before the check finally runs.
  void MarcCheckRunsItsChecksInOrderThenTheCheck() {
    testing::RecordingMessages messages;
    testing::ClickNavigationItem(window_.get(), "利用双方MARC数据自动匹配查重");
    Click("RzButton14");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定采购方数据源。"));

    Click("RzRadioGroup2_0");  // the table is empty: falls back to a file
    QCOMPARE(messages.shown.last(),
             QStringLiteral(
                 "information: “现场采购”模块中并没有导入采购方MARC数据。"));
    QVERIFY(Find<QRadioButton>("RzRadioGroup2_1")->isChecked());
    QVERIFY(Find<QLineEdit>("RzEdit14")->isEnabled());

    Set("RzEdit14", dir_.Path("buyer.iso"));
    Click("RzButton14");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定供应商方数据源。"));

    Set("RzEdit10", dir_.Path("supplier.iso"));
    // RzEdit12 is disabled until RzRadioGroup3_1 is chosen.
    QVERIFY(!Find<QLineEdit>("RzEdit12")->isEnabled());
    Click("RzRadioGroup3_1");
    QVERIFY(Find<QLineEdit>("RzEdit12")->isEnabled());
    Find<QLineEdit>("RzEdit12")->clear();
    // Typed through key events so the edit's own key handling applies. After the click the text is
    // "200a,2x0a": the outer commas and the semicolon are gone, yet the page still reports the
    // fields as written wrongly.
    testing::TypeText(Find<QLineEdit>("RzEdit12"), ",200a,2x0a;,");
    Click("RzButton14");
    QCOMPARE(Find<QLineEdit>("RzEdit12")->text(), QStringLiteral("200a,2x0a"));
    QCOMPARE(
        messages.shown.last(),
        QStringLiteral("information: 查重字段书写错误!\n\n请参考例子或说明"));

    // Choosing RzRadioGroup3_2 gets past the field check, and with neither RzEdit11 nor RzEdit16
    // set, the output check is the next to fire.
    Click("RzRadioGroup3_2");
    Click("RzButton14");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 最少需要指定一个输出文件。"));

    Set("RzEdit11", dir_.Path("lacks.iso"));
    Set("RzEdit16", dir_.Path("common.iso"));
    Click("RzButton14");
    // Of the two supplier records, only s2 is absent on the buyer's side, so it goes to lacks.iso.
    // For the shared ISBN, common.iso receives the buyer's record b1, not s1, and every written
    // record ends with CRLF.
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 利用双方MARC数据自动匹配查重完成!\n\n"
                            "读入2条，采购方没有1条，双方都有1条"));
    QCOMPARE(testing::ReadFile(dir_.Path("lacks.iso")),
             testing::BookRecord("s2", "7-222-22222-2") + "\r\n");
    QCOMPARE(testing::ReadFile(dir_.Path("common.iso")),
             testing::BookRecord("b1", "7-5006-3772-1") + "\r\n");
  }

  void IsbnCheckEmptiesTheMissingFileAndCompares() {
    testing::RecordingMessages messages;
    testing::WriteFile(dir_.Path("buyer.txt"),
                       "7500637721\r\n7-111-11111-1\r\n");
    testing::WriteFile(dir_.Path("supplier.txt"),
                       "978-7-5006-3772-1\r\n7-222-22222-2\r\n");
    testing::ClickNavigationItem(window_.get(), "利用双方ISBN文件自动匹配查重");
    // A name that does not exist counts as unset, and the edit is emptied, as checked just below.
    Set("RzEdit2", dir_.Path("none.txt"));
    Click("RzButton33");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定采购方ISBN文件。"));
    QVERIFY(Find<QLineEdit>("RzEdit2")->text().isEmpty());
    Set("RzEdit2", dir_.Path("buyer.txt"));
    Click("RzButton33");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定供应商方ISBN文件。"));
    Set("RzEdit3", dir_.Path("supplier.txt"));
    Click("RzButton33");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 最少需要指定一个输出文件。"));

    Set("RzEdit7", dir_.Path("common.txt"));
    // The two files list the shared book in different forms. With chkConvISBN06 clicked, the run
    // counts it once on both sides and writes the supplier's form to common.txt.
    Click("chkConvISBN06");
    Click("RzButton33");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 利用双方ISBN文件自动匹配查重完成!\n\n"
                            "读入2条，双方都有1条"));
    QCOMPARE(testing::ReadFile(dir_.Path("common.txt")),
             std::string("978-7-5006-3772-1\r\n"));
  }

  void ExtractionChecksAndAppends() {
    testing::RecordingMessages messages;
    testing::WriteFile(dir_.Path("bought.txt"), "7-222-22222-2\r\n");
    testing::ClickNavigationItem(window_.get(), "利用ISBN输出供应商MARC数据");
    Click("RzButton11");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定供应商MARC数据文件"));
    Set("edtFileName_Pn3_m1", dir_.Path("supplier.iso"));
    Click("RzButton11");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定要采购的ISBN文件！"));
    Set("edtFileName_Pn3_isbn", dir_.Path("bought.txt"));
    Click("RzButton11");
    QCOMPARE(messages.shown.last(),
             QStringLiteral(
                 "information: 请指定你要输出的ISBN文件的文件名和路径！"));

    // out.iso already holds "KEEP". With RzRadioGroup10_1 chosen, the run appends the supplier
    // record s2 after the existing bytes instead of replacing the file.
    testing::WriteFile(dir_.Path("out.iso"), "KEEP");
    Set("edtFileName_Pn3_m2", dir_.Path("out.iso"));
    Click("RzRadioGroup10_1");
    Click("RzButton11");
    QCOMPARE(testing::ReadFile(dir_.Path("out.iso")),
             "KEEP" + testing::BookRecord("s2", "7-222-22222-2") + "\r\n");
  }
};

}  // namespace veltrane::app

// QTEST_MAIN creates the application and runs each private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(veltrane::app::BatchCheckPagesTest)
#include "batch_check_pages_test.moc"
