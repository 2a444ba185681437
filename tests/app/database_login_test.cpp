// The home page's database choice against a server that asks for a
// password: the password is asked for, asked again while it is wrong, kept
// for the session only, and never written into the settings.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "db/db_probe.h"
#include "gui_test_support.h"
#include "support/test_support.h"

namespace veltrane::app {

class DatabaseLoginTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetUpApplication(*qApp);
  }

  void PasswordIsAskedKeptForTheSessionAndNeverSaved() {
    testing::TempDir dir;
    const std::optional<std::string> found =
        testing::FreshPasswordDatabase(dir);
    if (!found) QSKIP("no PostgreSQL test server");
    const QString uri = QString::fromStdString(*found);
    TfrmMain window;
    window.show();
    window.findChild<QRadioButton*>("rbServer")->setChecked(true);
    window.findChild<QLineEdit*>("edtDatabaseUri")->setText(uri);
    auto* test = window.findChild<QPushButton*>("btnTestDatabase");
    const QString asked =
        "password: 数据库服务器需要密码：" + uri + "\n请输入密码：";

    testing::RecordingMessages messages;
    messages.passwords = {QString()};  // 取消
    test->click();
    QCOMPARE(messages.shown,
             (QStringList{asked, "error: 数据库服务器需要密码：" + uri}));

    // A wrong password is asked for again, with the server's reason, until
    // the user gives up ...
    const QString asked_again = "password: 无法连接数据库服务器：" + uri;
    messages.shown.clear();
    messages.passwords = {"wrong", QString()};
    test->click();
    QCOMPARE(messages.shown.size(), 3);
    QCOMPARE(messages.shown[0], asked);
    QVERIFY2(
        messages.shown[1].startsWith(asked_again) &&
            messages.shown[1].endsWith("\n\n密码可能不对，请重新输入密码："),
        qPrintable(messages.shown[1]));
    QVERIFY2(
        messages.shown[2].startsWith("error: 无法连接数据库服务器：" + uri),
        qPrintable(messages.shown[2]));

    // ... or types the right one, which is then kept for the session.
    messages.shown.clear();
    messages.passwords = {"wrong", testing::kTestServerPassword};
    test->click();  // the wrong one was never kept: asked again
    test->click();
    QCOMPARE(messages.shown.size(), 4);
    QCOMPARE(messages.shown[0], asked);
    QVERIFY2(messages.shown[1].startsWith(asked_again),
             qPrintable(messages.shown[1]));
    QCOMPARE(messages.shown.mid(2), (QStringList{"information: 连接成功。",
                                                 "information: 连接成功。"}));

    messages.shown.clear();
    window.findChild<QPushButton*>("btnDatabase")->click();
    QCOMPARE(messages.shown,
             QStringList{"information: 数据库设置已保存，已打开该数据库。"});
    QSettings settings;
    settings.sync();
    QFile saved(settings.fileName());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("veltrane_password@"));
    QVERIFY(!text.contains(testing::kTestServerPassword));
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::DatabaseLoginTest)
#include "database_login_test.moc"
