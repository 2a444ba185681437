/*
 * Builds the label-printing page. An ISO file chosen through the browse button is loaded as a list
 * of rows, using the three option boxes and a start number, then shown in a sortable grid and
 * handed to a print preview. Loading runs through the page's OperationRunner, which maps the input
 * names "marc_file" and "start_number" to their edits. Any option change empties the list and the
 * file name, so the rows shown always match the options they were made with, and the file must be
 * chosen again to reload.
 */
#include "app/pages/label_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/file_dialogs.h"
#include "app/label_list_model.h"
#include "app/label_preview.h"
#include "app/page_layout.h"
#include "app/text_codec.h"
#include "ops/label_list.h"

namespace veltrane::app {
namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one member initializer.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

LabelPage::LabelPage(const PageContext& context, QWidget* parent)
    : QWidget(parent),
      file_(MakePathEdit("RzEdit47")),
      browse_(Named(new QPushButton(QStringLiteral("浏览...")), "RzButton80")),
      status_(Named(new QLabel, "Label1")),
      per_copy_(
          Named(new QCheckBox(QStringLiteral("根据905f（复本数）生成记录，")),
                "CheckBox1")),
      example_(Named(new QLabel(QStringLiteral(
                         "例如：将“L0001-3”拆为，L0001、L0002、L0003。")),
                     "Label2")),
      split_(
          Named(new QCheckBox(QStringLiteral("并将905b（登录号）进行拆分。")),
                "CheckBox4")),
      renumber_(Named(new QCheckBox(QStringLiteral(
                          "905b（登录号）根据给定起始号和905f（复本数）"
                          "重新自动生成。")),
                      "CheckBox2")),
      start_label_(Named(new QLabel(QStringLiteral("起始号：")), "RzLabel77")),
      start_(Named(new QLineEdit, "edt905Start")),
      grid_(Named(new QTableView, "DBGrid3")),
      model_(new LabelListModel(this)),
      print_(Named(new QPushButton(QStringLiteral("打印书标")), "btnPrint905")),
      runner_(this, browse_, context.progress_bar) {
  // The file edit is read-only: its text changes only through the browse dialog or ForgetList.
  file_->setReadOnly(true);
  // These start disabled. The per-copy box enables the example and split box in CheckBox1Click,
  // and the renumber box enables the start label and edit through its toggled handler.
  example_->setEnabled(false);
  split_->setEnabled(false);
  start_label_->setEnabled(false);
  start_->setEnabled(false);

  auto* file_row = new QHBoxLayout;
  file_row->addWidget(new QLabel(QStringLiteral("ISO文件：")));
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse_);

  auto* options = new QGroupBox;
  auto* options_grid = new QGridLayout(options);
  options_grid->addWidget(per_copy_, 0, 0);
  options_grid->addWidget(split_, 0, 1, 1, 2);
  options_grid->addWidget(example_, 1, 0, 1, 3);
  options_grid->addWidget(renumber_, 2, 0, 1, 3);
  options_grid->addWidget(start_label_, 3, 0, Qt::AlignRight);
  options_grid->addWidget(start_, 3, 1);

  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->horizontalHeader()->setSectionsClickable(true);

  auto* print_row = new QHBoxLayout;
  print_row->addWidget(status_, 1);
  print_row->addWidget(print_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file_row);
  layout->addWidget(options);
  layout->addWidget(grid_, 1);
  layout->addLayout(print_row);

  connect(browse_, &QPushButton::clicked, this, &LabelPage::RzButton80Click);
  connect(per_copy_, &QCheckBox::clicked, this, &LabelPage::CheckBox1Click);
  connect(split_, &QCheckBox::clicked, this, &LabelPage::CheckBox4Click);
  connect(renumber_, &QCheckBox::clicked, this, &LabelPage::CheckBox2Click);
  // Connected to toggled rather than clicked, so the start number is also disabled when
  // CheckBox1Click or CheckBox4Click unticks renumber_ with setChecked(false), which emits toggled
  // but not clicked.
  connect(renumber_, &QCheckBox::toggled, this, [this](bool on) {
    start_label_->setEnabled(on);
    start_->setEnabled(on);
  });
  // Header clicks sort the model directly; setSectionsClickable(true) above is needed for
  // sectionClicked to be emitted.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, model_,
          &LabelListModel::SortByColumn);
  connect(print_, &QPushButton::clicked, this, &LabelPage::btnPrint905Click);

  runner_.MapInput("marc_file", file_);
  runner_.MapInput("start_number", start_);
}

// Cancelling the dialog leaves the file name and list unchanged. A chosen name is loaded at once
// with the options as they stand.
void LabelPage::RzButton80Click() {
  std::optional<QString> name = Files().Choose(this, dialogs::kOpenMarc);
  if (!name) return;
  file_->setText(*name);
  Load();
}

// All options are read once, before the operation starts. The runner returns no result when the
// operation fails.
void LabelPage::Load() {
  LabelListOptions options{ToPath(file_->text()), per_copy_->isChecked(),
                           split_->isChecked(), renumber_->isChecked(),
                           ToGbk(start_->text())};
  // Set inside the operation when its problem names the "marc_file" input. The status label is
  // then cleared, so a status left from an earlier file does not stay beside an empty grid.
  bool empty_file = false;
  std::optional<LabelListResult> result =
      runner_.Run<LabelListResult>([&](OperationHost& host) {
        auto outcome = LoadLabelList(options, host);
        if (const auto* problem = std::get_if<InputProblem>(&outcome)) {
          empty_file = problem->input == "marc_file";
        }
        return outcome;
      });
  if (empty_file) status_->clear();
  // On failure the grid keeps whatever rows it had.
  if (!result) return;
  model_->SetRows(std::move(result->rows));
  status_->setText(QString::fromStdString(result->status));
  // Only when regenerating does the start edit receive the start number the operation returns.
  if (options.regenerate) start_->setText(FromGbk(result->start_number));
}

// Ticking per-copy enables the split option. If split was already ticked, renumber is unticked,
// keeping split and renumber exclusive as CheckBox4Click and CheckBox2Click also do.
void LabelPage::CheckBox1Click() {
  bool on = per_copy_->isChecked();
  example_->setEnabled(on);
  split_->setEnabled(on);
  if (on && split_->isChecked()) renumber_->setChecked(false);
  ForgetList();
}

void LabelPage::CheckBox4Click() {
  if (split_->isChecked()) renumber_->setChecked(false);
  ForgetList();
}

void LabelPage::CheckBox2Click() {
  if (renumber_->isChecked()) split_->setChecked(false);
  ForgetList();
}

// Clearing both the rows and the file name leaves print with nothing to do until a file is loaded
// again under the new options.
void LabelPage::ForgetList() {
  model_->SetRows({});
  file_->clear();
}

void LabelPage::btnPrint905Click() {
  // An empty list prints nothing; otherwise the preview runs modally over the current rows and
  // file path.
  if (model_->rows().empty()) return;
  LabelPreview preview(model_->rows(), ToPath(file_->text()), this);
  preview.exec();
}

}  // namespace veltrane::app
