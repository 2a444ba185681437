// The MARC utility pages: de-duplication, splitting and merging: their
// checks and messages, the controls they enable, and a run of each.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "gui_test_support.h"
#include "support/test_support.h"

namespace veltrane::app {

// Each slot gets a new main window from init, and cleanup destroys it; the temporary directory and
// the input file written in initTestCase are shared by every slot.
class UtilityPagesTest : public QObject {
  Q_OBJECT

 private:
  testing::TempDir dir_;
  // Replaced in init and reset in cleanup, so no page state carries over from one slot to the
  // next.
  std::unique_ptr<TfrmMain> window_;

  template <typename T>
  T* Find(const char* name) {
    return testing::Find<T>(window_.get(), name);
  }
  void Set(const char* edit, const std::string& text) {
    Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
  }
  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    // Presses 8 pixels from the left edge at mid-height rather than at the widget's centre, where
    // QTest clicks by default.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(8, button->height() / 2));
  }
  QString Path(const std::string& name) {
    return QString::fromStdString(dir_.Path(name));
  }
  // Every record gets the same ISBN and is followed by CRLF, so {"1", "2"} gives record 1, CRLF,
  // record 2, CRLF, and de-duplicating by ISBN keeps only the first record.
  std::string Records(const std::vector<std::string>& ids) {
    std::string bytes;
    for (const std::string& id : ids) {
      bytes += testing::BookRecord(id, "7-5006-3772-1") + "\r\n";
    }
    return bytes;
  }

 private slots:
  void initTestCase() {
    // Qt's test mode points the standard locations at test directories, so the run leaves the
    // user's own files alone.
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
    // Four records with three distinct ids: id 1 repeats, and all four share one ISBN.
    testing::WriteFile(dir_.Path("in.iso"), Records({"1", "2", "1", "3"}));
  }

  void init() {
    window_ = std::make_unique<TfrmMain>();
    window_->show();
  }

  void cleanup() { window_.reset(); }

  void DedupChecksThenKeepsFirstOccurrences() {
    testing::RecordingMessages messages;
    testing::ClickNavigationItem(window_.get(), "数据去重");
    // The field edit stays disabled until radio button RzRadioGroup4_1 is chosen.
    QVERIFY(!Find<QLineEdit>("RzEdit36")->isEnabled());
    Click("RzRadioGroup4_1");
    QVERIFY(Find<QLineEdit>("RzEdit36")->isEnabled());
    // Nothing is set yet, so the run stops at its first check and only shows a message.
    Click("RzButton55");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定原始MARC文件。"));

    Set("RzEdit32", dir_.Path("in.iso"));
    // Leading and trailing commas are stripped when the run starts, as the next check shows, even
    // though the run then stops at the missing output file.
    Set("RzEdit36", ",200a,");
    Click("RzButton55");
    QCOMPARE(Find<QLineEdit>("RzEdit36")->text(), QStringLiteral("200a"));
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定去重后的MARC文件。"));
    Click("RzRadioGroup4_2");  // the same ISBN everywhere: one record kept
    Set("RzEdit33", dir_.Path("dedup.iso"));
    Click("RzButton55");
    // Four records read and one written, because the ISBN option matches all four records.
    QCOMPARE(
        messages.shown.last(),
        QStringLiteral("information: MARC文件去重完成!\n\n读入4条，写入1条"));
    // The output is exactly the first record plus its CRLF.
    QCOMPARE(testing::ReadFile(dir_.Path("dedup.iso")), Records({"1"}));

    Set("RzEdit35", dir_.Path("none.txt"));
    // With a file that does not exist, RzButton54 shows a message and clears the path edit.
    Click("RzButton54");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定原始ISBN文件。"));
    QVERIFY(Find<QLineEdit>("RzEdit35")->text().isEmpty());
  }

  void SplitEnablesItsControlsInTurn() {
    testing::RecordingMessages messages;
    // Each click below that opens a file choice takes its answer from files.names, so the list is
    // set just before that click.
    testing::ScriptedFiles files;
    testing::ClickNavigationItem(window_.get(), "分割MARC文件");
    files.names = {Path("in.iso")};
    Click("RzButton68");
    // After in.iso is chosen, its record count, 4, appears in RzEdit42.
    QCOMPARE(Find<QLineEdit>("RzEdit42")->text(), QStringLiteral("4"));
    QVERIFY(!Find<QLineEdit>("RzEdit40")->isEnabled());
    QVERIFY(!Find<QPushButton>("RzButton70")->isEnabled());

    // Choosing RzRadioGroup9_0 enables the number edit, but RzButton69 stays disabled while the
    // number is empty.
    Click("RzRadioGroup9_0");
    QVERIFY(Find<QLineEdit>("RzEdit40")->isEnabled());
    QVERIFY(!Find<QPushButton>("RzButton69")->isEnabled());
    // The edit takes digits only, so typing "x4" leaves "4", and a number enables RzButton69.
    QTest::keyClicks(Find<QLineEdit>("RzEdit40"), "x4");
    QCOMPARE(Find<QLineEdit>("RzEdit40")->text(), QStringLiteral("4"));
    QVERIFY(Find<QPushButton>("RzButton69")->isEnabled());
    files.names = {Path("part.iso")};
    Click("RzButton69");
    QVERIFY(Find<QPushButton>("RzButton70")->isEnabled());
    // The number 4, which equals the record count shown above, is refused with a message.
    Click("RzButton70");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定正确的分割数！"));

    Set("RzEdit40", "3");
    Click("RzButton70");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 分割MARC文件完成!"));
    // The output name part.iso becomes part0.iso, part1.iso, ...; with 3 per part the 4 records
    // split into 3 + 1.
    QCOMPARE(testing::ReadFile(dir_.Path("part0.iso")),
             Records({"1", "2", "1"}));
    QCOMPARE(testing::ReadFile(dir_.Path("part1.iso")), Records({"3"}));

    // A path to a missing file empties the record count.
    Set("RzEdit39", dir_.Path("none.iso"));
    QVERIFY(Find<QLineEdit>("RzEdit42")->text().isEmpty());
  }

  void MergeJoinsTheListInOrder() {
    testing::RecordingMessages messages;
    testing::ScriptedFiles files;
    testing::ClickNavigationItem(window_.get(), "合并ISO文件");
    // An empty list is refused before anything else is checked.
    Click("RzButton76");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请选择要合并的MARC文件"));
    auto* list = Find<QTreeWidget>("RzListView1");
    // none.iso does not exist but is still listed, so the list holds three entries before one is
    // removed.
    for (const char* name : {"in.iso", "none.iso", "in.iso"}) {
      files.names = {Path(name)};
      Click("RzButton75");
    }
    // Removing the selected second entry (none.iso) leaves in.iso twice.
    list->topLevelItem(1)->setSelected(true);
    Click("RzButton78");
    QCOMPARE(list->topLevelItemCount(), 2);
    Click("RzButton76");
    QCOMPARE(messages.shown.last(),
             QStringLiteral("information: 请指定合并后的存放文件名"));
    Set("RzEdit48", dir_.Path("all.iso"));
    Click("RzButton76");
    QCOMPARE(messages.shown.last(), QStringLiteral("information: 合并完成！"));
    const std::string in = testing::ReadFile(dir_.Path("in.iso"));
    // The merge copies the listed files in order and adds nothing between them.
    QCOMPARE(testing::ReadFile(dir_.Path("all.iso")), in + in);
    // RzButton79 empties the whole list.
    Click("RzButton79");
    QCOMPARE(list->topLevelItemCount(), 0);
  }
};

}  // namespace veltrane::app

// QTEST_MAIN creates the application and runs the private slots; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(veltrane::app::UtilityPagesTest)
#include "utility_pages_test.moc"
