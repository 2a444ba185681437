// The main window's room: it opens on the screen at a size that fits, comes
// back where it was closed, can grow, and its pages' grids take the space.
#include "app/window_geometry.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "db/main_data.h"
#include "gui_test_support.h"
#include "support/test_support.h"

namespace veltrane::app {

// No window lives in the fixture: each slot builds its own, and scopes decide when a window is
// destroyed, so one window can save its geometry before the next one reads it.
class WindowGeometryTest : public QObject {
  Q_OBJECT

 private:
  // Hosts the settings directory that initTestCase points QSettings at.
  testing::TempDir dir_;
  const QSize kMinimum{779, 600};

  // The primary screen's area without panels, which every placement here is checked against.
  static QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
  }

  // Shows `window`, gives it `geometry` and closes it, as a user would.
  static void CloseAt(TfrmMain& window, const QRect& geometry) {
    window.show();
    window.setGeometry(geometry);
    // Geometry can be applied later than setGeometry returns, so this waits for it before closing;
    // the close is what leaves the geometry for the next window.
    QTRY_COMPARE(window.geometry(), geometry);
    QVERIFY(window.close());
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Other test programs close windows too: this one keeps its own
    // settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir_.Path("config")));
    // Runs after QSettings::setPath, so the application's settings land in the temporary config
    // directory.
    SetUpApplication(*qApp);
  }

  // An empty saved geometry before each slot, so no window is placed by where a window in an
  // earlier slot closed.
  void init() { SaveWindowGeometry({}); }

  void FitOnScreenMovesAndShrinks_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("fitted");
    // A second screen right of the first, below a 30-pixel panel.
    const QRect second(1920, 30, 1280, 870);
    QTest::newRow("fits") << second << QRect(2000, 100, 900, 700)
                          << QRect(2000, 100, 900, 700);
    // The right edge 3800 passes the screen's 3200 by 600 and the bottom edge 1500 passes 900 by
    // 600, so the window moves to x 2300 and y 200 and keeps its size.
    QTest::newRow("over the right and bottom edges")
        << second << QRect(2900, 800, 900, 700) << QRect(2300, 200, 900, 700);
    // x 100 lies left of 1920 and y 0 lies above 30, so the top-left moves to the screen's own
    // corner.
    QTest::newRow("on the first screen, under the panel")
        << second << QRect(100, 0, 900, 700) << QRect(1920, 30, 900, 700);
    // 2000x1200 shrinks to the screen's 1280x870 and takes the screen's top-left.
    QTest::newRow("larger than the screen")
        << second << QRect(1800, 0, 2000, 1200) << second;
    // Size is never cut below the minimum, so 779x600 stays and overflows the 640x480 screen, with
    // its top-left set to the screen's corner.
    QTest::newRow("screen smaller than the minimum: top-left kept")
        << QRect(0, 0, 640, 480) << QRect(50, 50, 779, 600)
        << QRect(0, 0, 779, 600);
  }

  void FitOnScreenMovesAndShrinks() {
    QFETCH(QRect, available);
    QFETCH(QRect, window);
    QFETCH(QRect, fitted);
    QCOMPARE(FitOnScreen(window, available, kMinimum), fitted);
  }

  void FirstStartFitsTheScreenAndTheWindowNeverShrinksBelowItsMinimum() {
    TfrmMain window;
    window.show();
    // With no saved geometry the first window lies wholly inside the available area.
    QVERIFY(Available().contains(window.geometry()));
    QVERIFY(window.width() >= kMinimum.width());
    QVERIFY(window.height() >= kMinimum.height());
    window.resize(400, 300);
    // The resize is clamped and can take effect later, so the check waits for it.
    QTRY_COMPARE(window.size(), kMinimum);
  }

  void GeometryAndMaximisedStateComeBack() {
    const QRect available = Available();
    const QRect where(available.left() + 11, available.top() + 50,
                      kMinimum.width() + 6, kMinimum.height() + 3);
    {
      TfrmMain window;
      CloseAt(window, where);
    }
    {
      TfrmMain again;
      // Restored when the window is constructed, before show.
      QCOMPARE(again.geometry(), where);
      again.showMaximized();
      // Closing while maximised leaves a maximised state for the next window.
      QVERIFY(again.close());
    }
    TfrmMain maximised;
    maximised.show();
    QVERIFY(maximised.isMaximized());
  }

  void GeometryOffTheScreenIsBroughtBack() {
    const QRect available = Available();
    {
      TfrmMain window;
      // Starts beyond the bottom-right corner and is larger than the screen, so the next window
      // has to move and shrink.
      CloseAt(window, QRect(available.right() + 500, available.bottom() + 400,
                            available.width() + 200, available.height() + 100));
    }
    TfrmMain again;
    QVERIFY(available.contains(again.geometry()));
  }

  void GridsGrowWithTheWindow_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("grid");
    // Each row names a navigation item and the object name of the grid on that page.
    QTest::newRow("purchases") << "现场采购数据维护"
                               << "DBGrid2";
    QTest::newRow("labels") << "书标打印"
                            << "DBGrid3";
    QTest::newRow("viewer") << "查看ISO文件"
                            << "MarcGrid1";
    QTest::newRow("batch rules") << "对MARC文件批量修改"
                                 << "asg";
    QTest::newRow("MARC to workbook") << "MARC转EXCEL"
                                      << "asg3";
    QTest::newRow("workbook to MARC") << "EXCEL转MARC"
                                      << "asg2";
    QTest::newRow("workbook check side") << "利用双方EXCEL文件自动匹配查重"
                                         << "asg5";
  }

  void GridsGrowWithTheWindow() {
    QFETCH(QString, page);
    QFETCH(QString, grid);
    TfrmMain window;
    window.show();
    window.resize(kMinimum);
    testing::ClickNavigationItem(&window, page);
    auto* view = window.findChild<QAbstractItemView*>(grid);
    QVERIFY(view && view->isVisible());
    // Waits until the window is back at the minimum before measuring, since page switches and
    // resizes can be applied later.
    QTRY_COMPARE(window.size(), kMinimum);
    const QSize before = view->size();

    // 1280 - 779 = 501 and 900 - 600 = 300, the growth the two thresholds below are set against.
    window.resize(1280, 900);  // 501 and 300 pixels more
    QTRY_VERIFY(view->width() > before.width() + 200);
    // On failure, prints the height before and after.
    QVERIFY2(view->height() > before.height() + 150,
             qPrintable(
                 QString("%1 -> %2").arg(before.height()).arg(view->height())));
  }

  void MaintenanceTitlesTakeTheExtraWidthAndMoreRowsShow() {
    TfrmMain window;
    // A database file in the temporary directory, so the 60 rows stay out of other runs.
    window.OpenDatabase(dir_.Path("veldata.db"));
    for (int i = 0; i < 60; ++i) {
      window.Data()->AppendBuyerRow(
          "A title long enough to be cut in a narrow column",
          "978-7-5006-3772-1", 1,
          testing::BookRecord(std::to_string(i), "978-7-5006-3772-1"));
    }
    window.show();
    window.resize(kMinimum);
    testing::ClickNavigationItem(&window, "现场采购数据维护");
    // Tab 0 holds DBGrid1, the grid measured here.
    testing::Find<QTabWidget>(&window, "RzPageControl3")->setCurrentIndex(0);
    auto* grid = testing::Find<QTableView>(&window, "DBGrid1");
    QTRY_COMPARE(window.size(), kMinimum);
    auto visible_rows = [grid] {
      // Index of the row at the viewport's last pixel line; rowAt gives -1 when that line lies
      // below the last row.
      return grid->rowAt(grid->viewport()->height() - 1);
    };
    const int title_before = grid->columnWidth(1);
    const int width_before = grid->width();
    const int rows_before = visible_rows();

    window.resize(1280, 900);
    QTRY_VERIFY(grid->width() > width_before + 400);
    // All the width the grid gains goes to column 1, the title column.
    QCOMPARE(grid->columnWidth(1) - title_before, grid->width() - width_before);
    QVERIFY(visible_rows() > rows_before + 5);
    // The ISBN column stays wide enough for the whole ISBN text.
    QVERIFY(grid->columnWidth(2) >
            grid->fontMetrics().horizontalAdvance("978-7-5006-3772-1"));
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::WindowGeometryTest)
#include "window_geometry_test.moc"
