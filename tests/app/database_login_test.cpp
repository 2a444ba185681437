// The home page's database choice against a server that asks for a
// password: the password is asked for, kept for the session only, asked
// again after a wrong one, and never written into the settings.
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

    messages.shown.clear();
    messages.passwords = {"wrong"};
    test->click();
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(messages.shown[0], asked);
    QVERIFY2(messages.shown[1].startsWith("error: 无法连接数据库服务器：" + uri),
             qPrintable(messages.shown[1]));

    messages.shown.clear();
    messages.passwords = {testing::kTestServerPassword};
    test->click();  // the wrong one was forgotten: asked again
    test->click();  // the right one is kept
    QCOMPARE(messages.shown, (QStringList{asked, "information: 连接成功。",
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
