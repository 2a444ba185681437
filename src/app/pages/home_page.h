// "首页": the greeting, the program's title, a picture, the place where the
// user names the library (the institution name setting), and where the
// purchasing database lives ("数据库：" 本机文件 or 服务器 with its URI).
#ifndef VELTRANE_APP_PAGES_HOME_PAGE_H_
#define VELTRANE_APP_PAGES_HOME_PAGE_H_

#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace veltrane::app {

class HomePage : public QWidget {
  Q_OBJECT
 public:
  explicit HomePage(QWidget* parent = nullptr);

 signals:
  void institutionChanged(const QString& name);
  // The database choice was saved; `name` is the file or the URI as typed
  // (a password in it is used now but never saved).
  void databaseChosen(const QString& name);

 private:
  QWidget* MakeDatabaseBox();
  // The database the choice names, as typed.
  QString ChosenDatabase() const;

  QLineEdit* institution_;  // edtInstitution
  QRadioButton* server_;    // rbServer
  QLineEdit* uri_;          // edtDatabaseUri
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_PAGES_HOME_PAGE_H_
