/*
 * Builds the start page: a greeting, a red title with a drop shadow, a painted bookshelf, a box
 * for the library's name and a box choosing the purchasing database. Saving the name stores it,
 * reloads the stored value into the edit and emits institutionChanged with that value. The
 * database box starts from the saved choice, keeps the URI edit enabled only while "服务器" is
 * selected, can test-open the chosen database, and on save stores the choice and emits
 * databaseChosen with the name ChosenDatabase gives.
 */
#include "app/pages/home_page.h"

#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/database_login.h"
#include "app/messages.h"
#include "app/settings.h"
#include "db/database_error.h"
#include "db/database_name.h"

namespace veltrane::app {
namespace {

// A row of book spines on a shelf, drawn rather than loaded.
class BookshelfPicture : public QWidget {
 public:
  // A fixed size keeps the painting's coordinates valid; paintEvent measures from this width and
  // height.
  BookshelfPicture() { setFixedSize(400, 170); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {{176, 48, 48},  {46, 92, 150},  {214, 160, 46},
                              {60, 130, 84},  {120, 72, 140}, {190, 96, 40},
                              {40, 110, 120}, {150, 40, 70}};
    const int shelf_y = height() - 24;
    int x = 24;
    for (int i = 0; i < 14; ++i) {
      int w = 16 + (i * 7) % 11;
      int h = 90 + (i * 37) % 50;
      QRectF spine(x, shelf_y - h, w, h);
      painter.setBrush(colours[i % 8]);
      painter.setPen(QPen(colours[i % 8].darker(140), 1));
      // Book 11 is rotated -14 degrees about its bottom-left corner, gets no stripe, and leaves a
      // 16 px gap instead of 2 so its tilted top clears the next spine; save and restore keep the
      // rotation off the books that follow.
      if (i == 11) {  // one book leans on its neighbour
        painter.save();
        painter.translate(spine.bottomLeft());
        painter.rotate(-14);
        painter.drawRoundedRect(QRectF(0, -h, w, h), 2, 2);
        painter.restore();
        x += w + 16;
        continue;
      }
      painter.drawRoundedRect(spine, 2, 2);
      // The stripe pen is replaced at the top of the next iteration, so it never outlines another
      // spine.
      painter.setPen(QPen(QColor(255, 255, 255, 150), 2));
      painter.drawLine(QPointF(x + 3, shelf_y - h + 12),
                       QPointF(x + w - 3, shelf_y - h + 12));
      x += w + 2;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 84, 50));
    // The shelf board is drawn last, over the bottoms of the spines, inset 10 px on each side.
    painter.drawRect(QRectF(10, shelf_y, width() - 20, 10));
  }
};

}  // namespace

HomePage::HomePage(QWidget* parent) : QWidget(parent) {
  auto* greeting = new QLabel(QStringLiteral("欢迎使用："));
  auto* title = new QLabel(QStringLiteral("《Veltrane V3.2》"));
  title->setObjectName("lblTitle");
  QFont font = title->font();
  // Families are tried in this order, so the title still gets a CJK serif or sans font where
  // SimSun is absent.
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                    QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(27);
  font.setBold(true);
  title->setFont(font);
  title->setStyleSheet("color: #d00000;");
  auto* shadow = new QGraphicsDropShadowEffect(title);
  shadow->setOffset(2, 2);
  shadow->setBlurRadius(3);
  shadow->setColor(QColor(0, 0, 0, 110));
  title->setGraphicsEffect(shadow);

  auto* library = new QGroupBox(QStringLiteral("本馆"));
  auto* library_row = new QHBoxLayout(library);
  institution_ = new QLineEdit(InstitutionName());
  institution_->setObjectName("edtInstitution");
  institution_->setPlaceholderText(
      QStringLiteral("图书馆名称，用于生成的801字段$b"));
  auto* save = new QPushButton(QStringLiteral("保存"));
  save->setObjectName("btnInstitution");
  library_row->addWidget(new QLabel(QStringLiteral("本馆名称：")));
  library_row->addWidget(institution_, 1);
  library_row->addWidget(save);
  connect(save, &QPushButton::clicked, this, [this] {
    SetInstitutionName(institution_->text());
    // The edit is refilled from the stored setting, and that stored value, not the raw text, is
    // what the signal carries.
    institution_->setText(InstitutionName());
    emit institutionChanged(InstitutionName());
    Messages().Information(this, QStringLiteral("本馆名称已保存。"));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addSpacing(30);
  layout->addWidget(greeting);
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addSpacing(20);
  layout->addWidget(new BookshelfPicture, 0, Qt::AlignHCenter);
  layout->addStretch();
  layout->addWidget(library);
  layout->addWidget(MakeDatabaseBox());
}

QWidget* HomePage::MakeDatabaseBox() {
  const DatabaseChoice saved = SavedDatabaseChoice();
  auto* box = new QGroupBox(QStringLiteral("采购数据库"));
  auto* file = new QRadioButton(QStringLiteral("本机文件"));
  file->setObjectName("rbFile");
  server_ = new QRadioButton(QStringLiteral("服务器"));
  server_->setObjectName("rbServer");
  (saved.server ? server_ : file)->setChecked(true);
  uri_ = new QLineEdit(saved.uri);
  uri_->setObjectName("edtDatabaseUri");
  uri_->setPlaceholderText(QStringLiteral(
      "postgresql://用户@服务器/veltrane（密码放在 ~/.pgpass）"));
  // Matches the saved choice at start; the toggled connection below keeps it in step afterwards.
  uri_->setEnabled(saved.server);
  auto* test = new QPushButton(QStringLiteral("测试连接"));
  test->setObjectName("btnTestDatabase");
  auto* save = new QPushButton(QStringLiteral("保存"));
  save->setObjectName("btnDatabase");
  auto* row = new QHBoxLayout(box);
  row->addWidget(new QLabel(QStringLiteral("数据库：")));
  row->addWidget(file);
  row->addWidget(server_);
  row->addWidget(uri_, 1);
  row->addWidget(test);
  row->addWidget(save);

  connect(server_, &QRadioButton::toggled, uri_, &QLineEdit::setEnabled);
  connect(test, &QPushButton::clicked, this, [this] {
    try {
      // Success is reported only when opening does not throw; a DatabaseError shows its message,
      // and other exceptions are not caught here.
      OpenDatabaseAskingPassword(this, ChosenDatabase().toStdString());
    } catch (const DatabaseError& error) {
      Messages().Error(this, QString::fromStdString(error.what()));
      return;
    }
    Messages().Information(this, QStringLiteral("连接成功。"));
  });
  connect(save, &QPushButton::clicked, this, [this] {
    SaveDatabaseChoice({server_->isChecked(), uri_->text()});
    emit databaseChosen(ChosenDatabase());
  });
  return box;
}

// A server choice yields the trimmed URI; otherwise the fixed default file name.
QString HomePage::ChosenDatabase() const {
  return server_->isChecked() ? uri_->text().trimmed()
                              : QString::fromLatin1(kDefaultDatabaseFile);
}

}  // namespace veltrane::app
