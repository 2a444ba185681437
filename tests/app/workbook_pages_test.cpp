// The workbook pages: opening workbooks into their grids, the field cell
// editor, the warning before a conversion, the workbook check's run and the
// maintenance page's workbook export.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "db/main_data.h"
#include "gui_test_support.h"
#include "ops/sheet_test_support.h"
#include "sheet/workbook_io.h"
#include "support/test_support.h"

namespace veltrane::app {

// Each slot gets a new window with a database opened in the temporary directory; the two workbooks
// and the one-record ISO file are written once in initTestCase.
class WorkbookPagesTest : public QObject {
  Q_OBJECT

 private:
  testing::TempDir dir_;
  std::unique_ptr<TfrmMain> window_;

  template <typename T>
  T* Find(const char* name) {
    return testing::Find<T>(window_.get(), name);
  }
  void Click(const char* name) {
    QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
  }
  QString Path(const std::string& name) {
    return QString::fromStdString(dir_.Path(name));
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
    // Buyer side: a header of two columns and two rows, whose ISBNs are 1 and 2.
    testing::WriteSheets(
        dir_.Path("buyer.xlsx"),
        {testing::SheetOf("Sheet1",
                          {{"ISBN", "书名"}, {"1", "a"}, {"2", "b"}})});
    // Supplier side: one column with a single value, 2, so only the buyer's second row has a
    // match.
    testing::WriteSheets(dir_.Path("supplier.xls"),
                         {testing::SheetOf("Sheet1", {{"条码"}, {"2"}})});
    testing::WriteFile(dir_.Path("in.iso"),
                       testing::IsoRecord({{"200", "1 $aT"}}));
  }

  void init() {
    window_ = std::make_unique<TfrmMain>();
    window_->show();
    // The database is opened only after the window is shown.
    window_->OpenDatabase(dir_.Path("veldata.db"));
  }

  void cleanup() { window_.reset(); }

  // The key filter while typing; a text that is no field is refused.
  void FieldCellsTakeOnlyFields() {
    testing::ClickNavigationItem(window_.get(), "MARC转EXCEL");
    auto* table = Find<QTableWidget>("asg3");
    QAbstractItemDelegate* delegate = table->itemDelegateForColumn(0);
    const QModelIndex cell = table->model()->index(0, 0);
    // Each editor writes into the same cell, so a refused text leaves the value from the pass
    // before: "2x00ab" loses "x" and the letters after the first, giving "200a"; "20" is no whole
    // field and is refused, so "200a" stays; "-01" is kept as typed.
    for (const auto& [typed, kept] :
         {std::pair{"2x00ab", "200a"}, std::pair{"20", "200a"},
          std::pair{"-01", "-01"}}) {
      std::unique_ptr<QWidget> editor(
          delegate->createEditor(table->viewport(), {}, cell));
      testing::TypeText(editor.get(), QString::fromLatin1(typed));
      delegate->setModelData(editor.get(), table->model(), cell);
      QCOMPARE(cell.data().toString(), QString::fromLatin1(kept));
    }
  }

  // Without a field row the table gets the focus; an output that is the
  // MARC file itself is refused before anything is written.
  void MarcToSheetChecksFieldsAndFiles() {
    testing::RecordingMessages messages;
    testing::ClickNavigationItem(window_.get(), "MARC转EXCEL");
    auto* table = Find<QTableWidget>("asg3");
    Find<QLineEdit>("RzEdit20")->setText(Path("in.iso"));
    // Output and input point at the same file on purpose.
    Find<QLineEdit>("RzEdit21")->setText(Path("in.iso"));
    Click("RzButton21");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请设置要输出的MARC字段，和对应在EXCEL"
                            "表格中的表头名称！"));
    // With no field row, the check moves the focus to the field table.
    QCOMPARE(window_->focusWidget(), table);

    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("200a")));
    Click("RzButton21");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 输出文件不能是输入文件：") +
                 Path("in.iso"));
    // The refused output path stays in its edit.
    QCOMPARE(Find<QLineEdit>("RzEdit21")->text(), Path("in.iso"));
    // in.iso still holds MARC data rather than having been overwritten.
    QVERIFY(testing::ReadFile(dir_.Path("in.iso")).starts_with("0"));
  }

  void SheetToMarcOpensTheWorkbookAndWarnsBeforeRunning() {
    testing::RecordingMessages messages;
    testing::ScriptedFiles files;
    testing::ClickNavigationItem(window_.get(), "EXCEL转MARC");
    files.names = {Path("buyer.xlsx")};
    Click("RzButton25");
    auto* columns = Find<QTableWidget>("asg2");
    // One row for each header column of buyer.xlsx.
    QCOMPARE(columns->rowCount(), 2);
    // The second column's row gets 200a filled in before the user edits anything.
    QCOMPARE(columns->item(1, 2)->text(), QStringLiteral("200a"));
    QVERIFY(Find<QLabel>("lblPleaseEdit")->isVisible());
    Find<QLineEdit>("RzEdit24")->setText(Path("out.iso"));
    Click("RzButton26");
    // The warning comes first, and the run still goes on to finish.
    QVERIFY(
        messages.shown.at(0).startsWith(QStringLiteral("warning: 建议指定")));
    QCOMPARE(messages.shown.at(1),
             QStringLiteral("information: EXCEL转MARC完成!\n\n共2条记录"));
    // CheckBox5 is hidden after the run.
    QVERIFY(!Find<QCheckBox>("CheckBox5")->isVisible());
  }

  void SheetCheckMarksBothListsAndWritesTheResult() {
    testing::RecordingMessages messages;
    testing::ScriptedFiles files;
    testing::ClickNavigationItem(window_.get(),
                                 "利用双方EXCEL文件自动匹配查重");
    // Both names are used in order: buyer.xlsx for RzButton10, then supplier.xls for RzButton18.
    files.names = {Path("buyer.xlsx"), Path("supplier.xls")};
    Click("RzButton10");
    Click("RzButton18");
    auto* pairs = Find<QTableWidget>("asg7");
    for (int side = 0; side < 2; ++side) {
      // Pairs the buyer's "ISBN" column with the supplier's "条码" column; the value under
      // Qt::UserRole is 0 on both sides, the position of that column in each sheet.
      auto* item = new QTableWidgetItem(side == 0 ? "ISBN" : "条码");
      item->setData(Qt::UserRole, 0);
      pairs->setItem(0, side, item);
    }
    Find<QLineEdit>("RzEdit4")->setText(Path("result.xlsx"));
    Click("RzButton47");
    // Buyer 2 rows, 1 of them found on the other side; supplier 1 row, found.
    QCOMPARE(
        messages.shown.last(),
        QStringLiteral("information: 利用双方EXCEL文件自动匹配查重完成!\n\n"
                       "采购方2条，其中对方已有1条，供应方1条，"
                       "其中对方已有1条"));
    auto* buyer = Find<QTableView>("asg5");
    QCOMPARE(buyer->model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("标记"));
    // Row 1, the buyer's ISBN 2, is the one marked.
    QCOMPARE(buyer->model()->index(1, 2).data().toString(),
             QStringLiteral("对方已有"));
    // This sheet keeps the mark header, but the unmatched row "1" gets no mark cell.
    QCOMPARE(
        testing::ReadSheetRows(dir_.Path("result.xlsx"), "采购方有供应方没有"),
        (testing::Rows{{"ISBN", "书名", "标记"}, {"1", "a"}}));
    // chkAbort is hidden after the run.
    QVERIFY(!Find<QCheckBox>("chkAbort")->isVisible());
  }

  void MaintenanceExportsPurchasesAsAWorkbook() {
    window_->Data()->AddPurchase("7-5006-3772-1", 2);
    testing::RecordingMessages messages;
    testing::ScriptedFiles files;
    testing::ClickNavigationItem(window_.get(), "现场采购数据维护");
    files.names = {Path("bought.xls")};
    Click("RzButton60");
    QCOMPARE(messages.shown.last(), QStringLiteral("information: 导出完成!"));
    // A header row plus the one purchase added above.
    QCOMPARE(testing::ReadSheetRows(dir_.Path("bought.xls"), "Sheet1").size(),
             2u);
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::WorkbookPagesTest)
#include "workbook_pages_test.moc"
