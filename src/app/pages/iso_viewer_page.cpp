/*
 * Builds a page that shows one record of an ISO file at a time in a MARC grid. OpenFile builds an
 * IsoFileIndex and shows record 1. Each later step clamps current_ into 1..total_, updates the
 * label and asks the index to load that one record. Every handler that reads the file takes a
 * Guard on busy_, because the window keeps processing clicks while a file is read, and a second
 * handler would otherwise start in the middle. Find searches from the current record while a stop
 * button is shown.
 */
#include "app/pages/iso_viewer_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/file_dialogs.h"
#include "app/idle_flag.h"
#include "app/messages.h"
#include "app/page_layout.h"
#include "app/text_codec.h"
#include "grid/marc_grid.h"

namespace veltrane::app {
namespace {

// Creates a button with its object name set, so the navigation and search buttons can be built in
// one line each.
QPushButton* Button(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  return button;
}

// Runs a handler only when no other step of the page is running (the
// window keeps processing clicks while a file is read).
class Guard {
 public:
  // entered_ records whether the flag was clear on entry; the flag is set either way, and only the
  // Guard that entered clears it. Example: an outer Guard sets busy_; an inner one sees it set,
  // does not enter, and leaves it set, so only the outer one clears it.
  explicit Guard(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~Guard() {
    if (entered_) busy_ = false;
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  bool entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

}  // namespace

IsoViewerPage::IsoViewerPage(const PageContext& context, QWidget* parent)
    : QWidget(parent),
      file_(MakePathEdit("RzEdit45")),
      position_(new QLabel(QStringLiteral("记录：0/0"))),
      grid_(new grid::TMarcGrid),
      go_to_(new QLineEdit),
      find_(new QLineEdit),
      stop_find_(Button("btnStopFind", QStringLiteral("停止"))),
      runner_(this, nullptr, context.progress_bar) {
  position_->setObjectName("RzLabel74");
  grid_->setObjectName("MarcGrid1");
  go_to_->setObjectName("edtGoTo");
  // The validator accepts 1 to INT_MAX; GoToClick still checks the number against total_.
  go_to_->setValidator(new QIntValidator(1, INT_MAX, go_to_));
  go_to_->setMaximumWidth(80);
  find_->setObjectName("edtFind");
  find_->setPlaceholderText(QStringLiteral("ISBN或题名"));
  stop_find_->hide();
  runner_.SetStopBox(stop_find_);

  QPushButton* browse = Button("RzButton64", QStringLiteral("浏览..."));
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(new QLabel(QStringLiteral("ISO文件：")));
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse);
  connect(browse, &QPushButton::clicked, this, &IsoViewerPage::RzButton64Click);

  auto* steps = new QHBoxLayout;
  steps->addWidget(position_);
  steps->addStretch();
  const std::pair<const char*, QString> captions[] = {
      {"RzButton65", QStringLiteral("|<< 首条")},
      {"RzButton66", QStringLiteral(" << 前条")},
      {"RzButton67", QStringLiteral("后条 >> ")},
      {"RzButton74", QStringLiteral("最后 >>| ")}};
  // Each move maps the current record number to a wanted one; Navigate clamps it, so 0 becomes 1
  // and INT64_MAX becomes total_.
  const std::function<int64_t(int64_t)> moves[] = {
      [](int64_t) { return int64_t{1}; },
      [](int64_t current) { return current - 1; },
      [](int64_t current) { return current + 1; },
      [](int64_t) { return INT64_MAX; }};
  for (int i = 0; i < 4; ++i) {
    QPushButton* button = Button(captions[i].first, captions[i].second);
    steps->addWidget(button);
    connect(button, &QPushButton::clicked, this,
            [this, move = moves[i]] { Navigate(move); });
  }

  auto* jump = new QHBoxLayout;
  QPushButton* go_to = Button("btnGoTo", QStringLiteral("转到"));
  QPushButton* find = Button("btnFind", QStringLiteral("查找下一条"));
  jump->addWidget(new QLabel(QStringLiteral("记录号：")));
  jump->addWidget(go_to_);
  jump->addWidget(go_to);
  jump->addSpacing(16);
  jump->addWidget(new QLabel(QStringLiteral("查找：")));
  jump->addWidget(find_, 1);
  jump->addWidget(find);
  jump->addWidget(stop_find_);
  connect(go_to, &QPushButton::clicked, this, &IsoViewerPage::GoToClick);
  connect(go_to_, &QLineEdit::returnPressed, this, &IsoViewerPage::GoToClick);
  connect(find, &QPushButton::clicked, this, &IsoViewerPage::FindClick);
  connect(find_, &QLineEdit::returnPressed, this, &IsoViewerPage::FindClick);

  grid_->setColumnWidth(3, 302);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file_row);
  layout->addWidget(grid_, 1);
  layout->addLayout(steps);
  layout->addLayout(jump);
}

// Read from the edit each time, so editing the path after opening affects every later step.
std::string IsoViewerPage::FileName() const { return ToPath(file_->text()); }

void IsoViewerPage::UpdateLabel() {
  position_->setText(
      QStringLiteral("记录：%1/%2").arg(current_).arg(total_));
}

void IsoViewerPage::RzButton64Click() {
  if (std::optional<QString> name = Files().Choose(this, dialogs::kOpenMarc)) {
    OpenFile(*name);
  }
}

void IsoViewerPage::OpenFile(const QString& file_name) {
  Guard guard(busy_);
  if (!guard.entered()) return;
  file_->setText(file_name);
  // total_ and current_ change only after Build returns, so a failed build leaves the earlier
  // counts in place.
  runner_.Attempt([&](OperationHost& host) {
    index_ = IsoFileIndex::Build(FileName(), host);
    total_ = index_.Total();
    current_ = 1;
    UpdateLabel();
    ShowCurrent(host);
  });
}

void IsoViewerPage::ShowCurrent(OperationHost& host) {
  index_.Show(
      FileName(), current_,
      [this](int64_t, std::string_view record, bool& cont) {
        // Clears cont after the first record, so Show stops once it has loaded the one record.
        cont = false;
        grid_->LoadRecord(record);
      },
      host);
}

void IsoViewerPage::Navigate(const std::function<int64_t(int64_t)>& to) {
  Guard guard(busy_);
  if (!guard.entered()) return;
  // Nothing happens when no file has been indexed or the named file is gone.
  if (total_ == 0 || !IsoFileIndex::FileExists(FileName())) return;
  // Example: with total_ 20 and current_ 20, "后条" asks for 21, which is clamped back to 20.
  current_ = std::clamp<int64_t>(to(current_), 1, total_);
  UpdateLabel();
  runner_.Attempt([&](OperationHost& host) { ShowCurrent(host); });
}

void IsoViewerPage::GoToClick() {
  bool number = false;
  int64_t wanted = go_to_->text().toLongLong(&number);
  // Checked only when a file is indexed; with total_ 0, Navigate returns without doing anything.
  // Example: 0 with 20 records shows "请输入1到20之间的记录号。".
  if (total_ > 0 && (!number || wanted < 1 || wanted > total_)) {
    Messages().Information(
        this, QStringLiteral("请输入1到%1之间的记录号。").arg(total_));
    return;
  }
  // Navigate takes its own Guard, so none is taken here.
  Navigate([wanted](int64_t) { return wanted; });
}

void IsoViewerPage::FindClick() {
  Guard guard(busy_);
  if (!guard.entered()) return;
  const QString needle = find_->text().trimmed();
  if (needle.isEmpty()) {
    Messages().Information(this, QStringLiteral("请输入要查找的ISBN或题名。"));
    find_->setFocus();
    return;
  }
  if (total_ == 0 || !IsoFileIndex::FileExists(FileName())) return;
  stop_find_->show();
  std::optional<int64_t> found;
  runner_.Attempt([&](OperationHost& host) {
    // The search begins at current_, and current_ changes only when a match is found.
    found = index_.Find(FileName(), current_, needle.toStdString(), host);
    if (!found) return;
    current_ = *found;
    UpdateLabel();
    ShowCurrent(host);
  });
  // Hidden once Attempt returns, whether the search matched, failed or was stopped.
  stop_find_->hide();
  // A stopped search shows no message; otherwise the message names current_, which is still the
  // record the search started from.
  if (!found && !IsStopRequested()) {
    Messages().Information(
        this, QStringLiteral("第%1条之后没有找到“%2”。").arg(current_).arg(needle));
  }
}

}  // namespace veltrane::app
