#include "app/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include "app/busy_input_guard.h"
#include "app/database_login.h"
#include "app/idle_flag.h"
#include "app/messages.h"
#include "app/navigation_bar.h"
#include "app/page_table.h"
#include "app/pages/home_page.h"
#include "app/pages/iso_viewer_page.h"
#include "app/pages/maintenance_page.h"
#include "app/pages/unavailable_page.h"
#include "app/settings.h"
#include "app/text_codec.h"
#include "app/window_geometry.h"
#include "db/main_data.h"

namespace veltrane::app {
namespace {

QString InstitutionPanelText(const QString& name) {
  return name.isEmpty() ? QString() : QStringLiteral("本馆：") + name;
}

const QString kViewerCaption = QStringLiteral("查看ISO文件");

QLabel* StatusPanel(int width) {
  auto* panel = new QLabel;
  panel->setFrameShape(QFrame::StyledPanel);
  if (width > 0) panel->setFixedWidth(width);
  return panel;
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent),
      navigation_(new NavigationBar),
      notebook_(new QStackedWidget),
      progress_bar_(new QProgressBar),
      stop_button_(new QPushButton(QStringLiteral("停止"))),
      institution_panel_(StatusPanel(0)) {
  setObjectName("frmMain");
  setWindowTitle(QStringLiteral("Veltrane V3.2"));
  setMinimumSize(779, 600);
  KeepWindowGeometry(this);

  notebook_->setObjectName("Notebook1");
  auto* central = new QWidget;
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(navigation_);
  layout->addWidget(notebook_, 1);
  setCentralWidget(central);

  QStatusBar* status = statusBar();
  status->setObjectName("SuStatusBar1");
  status->setFixedHeight(23);
  progress_bar_->setObjectName("prgBar");
  progress_bar_->setFixedWidth(320);
  progress_bar_->hide();
  stop_button_->setObjectName("btnStop");
  stop_button_->setToolTip(QStringLiteral("停止正在进行的处理（Esc）"));
  stop_button_->setFocusPolicy(Qt::NoFocus);
  stop_button_->hide();
  MarkUsableWhileBusy(stop_button_);
  connect(stop_button_, &QPushButton::clicked, this, [] { RequestStop(); });
  status->addWidget(StatusPanel(75));
  status->addWidget(progress_bar_);
  status->addWidget(stop_button_);
  status->addWidget(StatusPanel(350));
  status->addWidget(institution_panel_, 1);
  institution_panel_->setText(InstitutionPanelText(InstitutionName()));

  PageContext context{progress_bar_, [this] { return data_.get(); }};
  for (const PageRow& row : PageTable()) AddPage(row, context);
  if (auto* home = notebook_->findChild<HomePage*>()) {
    connect(home, &HomePage::institutionChanged, this,
            [this](const QString& name) {
              institution_panel_->setText(InstitutionPanelText(name));
            });
    connect(home, &HomePage::databaseChosen, this, [this](const QString& name) {
      if (OpenDatabase(name.toStdString())) {
        Messages().Information(
            this, QStringLiteral("数据库设置已保存，已打开该数据库。"));
      }
    });
  }
  notebook_->setCurrentWidget(pages_.at(QStringLiteral("首页")).widget);

  connect(navigation_, &NavigationBar::itemChosen, this,
          &TfrmMain::EnterOperator);
  MarkUsableWhileBusy(navigation_);  // its "退出" asks to stop and exit
  connect(&Notifier(), &RunNotifier::busyChanged, this, [this](bool busy) {
    stop_button_->setVisible(busy);
    if (!busy && IsExitPending()) QTimer::singleShot(0, this, &QWidget::close);
  });
}

TfrmMain::~TfrmMain() {
  // The pages show and post to the database: they go before it does.
  delete takeCentralWidget();
}

void TfrmMain::AddPage(const PageRow& row, const PageContext& context) {
  QWidget* page =
      row.make ? row.make(context) : new UnavailablePage(row.caption);
  page->setProperty("pageName", row.caption);
  notebook_->addWidget(page);
  pages_[row.caption] = {page, &row};
}

bool TfrmMain::OpenDatabase(const std::string& path) {
  std::unique_ptr<TMainData> opened;
  try {
    opened = OpenDatabaseAskingPassword(this, path);
  } catch (const std::exception& error) {
    Messages().Error(this, QString::fromStdString(error.what()));
    return false;
  }
  const bool replacing = data_ != nullptr;
  data_ = std::move(opened);
  // The maintenance grids showed the old database's tables.
  auto* maintenance = notebook_->findChild<MaintenancePage*>();
  if (replacing && maintenance) maintenance->Refresh();
  return true;
}

void TfrmMain::EnterOperator(const QString& caption) {
  if (caption == kExitCaption) {
    ExitSystem();
    return;
  }
  if (QTreeWidgetItem* item = navigation_->Item(caption)) {
    navigation_->setCurrentItem(item);
  }
  // While an operation runs the page stays, and so does the data it walks.
  auto page = pages_.find(caption);
  if (page == pages_.end() || !IsIdle()) return;
  notebook_->setCurrentWidget(page->second.widget);
  if (page->second.row->shown) page->second.row->shown(page->second.widget);
}

void TfrmMain::RunStartupSteps(const QStringList& arguments) {
  const QString file_name = arguments.join(' ').trimmed();
  if (file_name.isEmpty()) return;
  EnterOperator(kViewerCaption);
  auto* viewer = qobject_cast<IsoViewerPage*>(pages_.at(kViewerCaption).widget);
  viewer->OpenFile(file_name);
}

void TfrmMain::ExitSystem() { close(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (IsIdle()) {
    event->accept();
    return;
  }
  event->ignore();
  if (!IsExitPending() &&
      Messages().Question(this, QStringLiteral("正在处理，是否停止并退出？"))) {
    RequestExitAfterRun();
  }
}

QString TfrmMain::CurrentPage() const {
  QWidget* page = notebook_->currentWidget();
  return page ? page->property("pageName").toString() : QString();
}

}  // namespace veltrane::app
