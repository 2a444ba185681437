// A long run on a page as the user meets it: "停止" in the status bar and
// Esc end it between records, the window takes no other input meanwhile,
// exiting asks first and then stops and closes, and the record error
// dialog offers "继续" to Enter every time it opens.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/app_setup.h"
#include "app/idle_flag.h"
#include "app/main_window.h"
#include "app/record_error_dialog.h"
#include "gui_test_support.h"
#include "marc/scanner.h"
#include "support/test_support.h"

namespace veltrane::app {

class RunControlTest : public QObject {
  Q_OBJECT

 private:
  // The page "从MARC数据中输出ISBN" with a MARC file of many records and an
  // ISBN file the user already had.
  struct Page {
    TfrmMain window;
    QPushButton* start = nullptr;
    QPushButton* stop = nullptr;
    explicit Page(const testing::TempDir& dir) {
      window.show();
      testing::ClickNavigationItem(&window, "从MARC数据中输出ISBN");
      testing::Find<QLineEdit>(&window, "RzEdit18")
          ->setText(QString::fromStdString(dir.Path("big.iso")));
      testing::Find<QLineEdit>(&window, "RzEdit19")
          ->setText(QString::fromStdString(dir.Path("prev.txt")));
      start = testing::Find<QPushButton>(&window, "RzButton22");
      stop = testing::Find<QPushButton>(&window, "btnStop");
    }
    // Starts the run; `during` runs at the run's first pause for events.
    void RunWith(std::function<void()> during) {
      QTimer::singleShot(0, &window, std::move(during));
      QTest::mouseClick(start, Qt::LeftButton);
    }
  };

  testing::TempDir dir_;

  void ExpectEarlierFileKept() {
    QCOMPARE(testing::ReadFile(dir_.Path("prev.txt")), std::string("kept\r\n"));
    for (const auto& entry :
         std::filesystem::directory_iterator(dir_.Path(""))) {
      QVERIFY2(
          entry.path().filename().string().find(".tmp") == std::string::npos,
          entry.path().c_str());
    }
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
    std::string records;
    for (int i = 0; i < 3000; ++i) {
      records += testing::BookRecord(std::to_string(i), "7-5006-3772-1");
    }
    testing::WriteFile(dir_.Path("big.iso"), records);
  }

  void init() { testing::WriteFile(dir_.Path("prev.txt"), "kept\r\n"); }

  // "停止" and Esc: the run ends between records, says what it did, and the
  // half-written output goes while the user's earlier file stays.
  void StopButtonAndEscEndTheRun() {
    for (bool by_key : {false, true}) {
      testing::RecordingMessages messages;
      Page page(dir_);
      QVERIFY(page.stop->isHidden());
      bool stop_shown = false;
      page.RunWith([&] {
        stop_shown = page.stop->isVisible();
        if (by_key) {
          QTest::keyClick(QApplication::focusWidget()
                              ? QApplication::focusWidget()
                              : &page.window,
                          Qt::Key_Escape);
        } else {
          QTest::mouseClick(page.stop, Qt::LeftButton);
        }
      });
      QVERIFY(stop_shown);
      QVERIFY(IsIdle());
      QVERIFY(page.stop->isHidden());
      QCOMPARE(messages.shown.size(), 1);
      QVERIFY2(messages.shown[0].startsWith("information: 已停止。"),
               qPrintable(messages.shown[0]));
      QVERIFY2(messages.shown[0].contains("共3000条"),
               qPrintable(messages.shown[0]));
      ExpectEarlierFileKept();
    }
  }

  // While the run is busy, the page's other buttons and the navigation to
  // another page do nothing; the run ends as usual.
  void OtherInputIsHeldBackDuringARun() {
    testing::RecordingMessages messages;
    testing::ScriptedFiles files;
    Page page(dir_);
    page.RunWith([&] {
      for (QPushButton* button : page.window.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text().contains("...")) {
          QTest::mouseClick(button, Qt::LeftButton);
        }
      }
      testing::ClickNavigationItem(&page.window, "首页");
    });
    QVERIFY(files.asked.empty());
    QCOMPARE(page.window.CurrentPage(), QStringLiteral("从MARC数据中输出ISBN"));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].startsWith("information: ISBN输出完成"),
             qPrintable(messages.shown[0]));
    QCOMPARE(
        static_cast<int64_t>(testing::ReadFile(dir_.Path("prev.txt")).size()),
        int64_t{3000} * 15);
  }

  // Closing during a run asks; "否" lets the run finish with the window
  // open, "是" stops it and closes the window without a further message.
  void ExitDuringARunAsksThenStopsAndCloses() {
    for (bool yes : {false, true}) {
      init();
      testing::RecordingMessages messages;
      messages.answers = {yes};
      Page page(dir_);
      page.RunWith([&] { page.window.close(); });
      QTRY_COMPARE(page.window.isVisible(), !yes);
      QCOMPARE(messages.shown.first(),
               QStringLiteral("question: 正在处理，是否停止并退出？"));
      if (yes) {
        QCOMPARE(messages.shown.size(), 1);
        ExpectEarlierFileKept();
      } else {
        QVERIFY(messages.shown.last().startsWith("information: ISBN输出完成"));
      }
    }
  }

  // After one "取消", the next record error still takes Enter as "继续".
  void RecordErrorDialogDefaultsToContinueEveryTime() {
    RecordFailure failure{"a.iso", 3, "bad", "坏记录"};
    auto answer = [](bool by_enter) {
      QTimer::singleShot(0, [by_enter] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (widget->objectName() != "frmMessageBox" || !widget->isVisible()) {
            continue;
          }
          if (by_enter) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          } else {
            QTest::mouseClick(widget->findChild<QPushButton*>("btnCancle"),
                              Qt::LeftButton);
          }
        }
      });
    };
    answer(false);
    QVERIFY(!TfrmMessageBox::Ask(failure));
    answer(true);
    QVERIFY(TfrmMessageBox::Ask(failure));
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::RunControlTest)
#include "run_control_test.moc"
