// The shared page pieces: a path box shows the file name at the end of a
// long path, after the dialog fills it and after the user leaves it.
#include "app/page_layout.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "app/app_setup.h"
#include "gui_test_support.h"

namespace veltrane::app {

class PageLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
  }

  void PathBoxShowsTheEndOfALongPath() {
    const QString path = QStringLiteral("/home/staff/") +
                         QStringLiteral("采购/供应商报价单/").repeated(6) +
                         QStringLiteral("offer.iso");
    testing::ScriptedFiles files;
    files.names = {path};
    QWidget page;
    QLineEdit* edit = AddFileRow(
        new QGridLayout(&page), 0, QStringLiteral("ISO文件："), "RzEdit1",
        "RzButton1", QStringLiteral("浏览..."), dialogs::kOpenMarc);
    page.resize(400, 60);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // The end is in view when the cursor is there once the box has painted
    // (it scrolls its text to show the cursor).
    auto shows_end = [edit] {
      edit->grab();
      return edit->cursorPosition() == edit->text().size() &&
             edit->rect().contains(edit->inputMethodQuery(Qt::ImCursorRectangle)
                                       .toRect()
                                       .center());
    };

    QTest::mouseClick(testing::Find<QPushButton>(&page, "RzButton1"),
                      Qt::LeftButton);
    QCOMPARE(edit->text(), path);
    QVERIFY(shows_end());

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);  // an edit at the start...
    QVERIFY(!shows_end());
    QTest::keyClick(edit, Qt::Key_Tab);  // ...is over when the focus leaves
    QVERIFY(!edit->hasFocus());
    QVERIFY(shows_end());
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::PageLayoutTest)
#include "page_layout_test.moc"
