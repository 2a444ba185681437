/*
 * Builds the maintenance page for the purchasing database. Its two tabs each hold a grid over a
 * CursorTableModel on one TMainData table (the buyer table and the locale table), rows to set or
 * shift every copy or quantity by a number, and buttons to clear, delete or export. Grid edits are
 * posted when the current row changes and when the page hides. They are also posted before any
 * batch change, clear, refresh or export, so each action works on stored data. Actions run under
 * Guarded, and batch changes go through Change, which rereads the model afterwards. The database
 * is fetched from the context on each click, and a click does nothing when RequireData gives none.
 */
#include "app/pages/maintenance_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <string_view>

#include "app/cursor_table_model.h"
#include "app/file_dialogs.h"
#include "app/guarded.h"
#include "app/key_filters.h"
#include "app/messages.h"
#include "app/operation_runner.h"
#include "app/page_layout.h"
#include "app/text_codec.h"
#include "db/main_data.h"
#include "ops/purchase_data.h"
#include "ops/purchase_sheet_export.h"

namespace veltrane::app {
namespace {

// A hyphenated 13-digit ISBN, the widest code the grids show.
const QString kWidestIsbn = QStringLiteral("978-7-5006-3772-1");

// The title column takes the width the grid has to spare (the last column
// in a grid without titles); an ISBN column shows a whole ISBN.
void SizeColumns(QTableView* grid, std::span<const GridColumn> columns) {
  // The spare column starts as the last one and is overridden by a "title" column. For example,
  // columns isbn, title, price stretch column 1, and columns isbn, qty stretch column 1 as the
  // last.
  int spare = static_cast<int>(columns.size()) - 1;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    const std::string_view column = columns[static_cast<size_t>(i)].column;
    if (column == "title") spare = i;
    if (column == "isbn") {
      // The width fits the widest ISBN plus two "M" widths of margin, measured in the grid's own
      // font.
      grid->setColumnWidth(
          i, grid->fontMetrics().horizontalAdvance(kWidestIsbn + "MM"));
    }
  }
  grid->horizontalHeader()->setSectionResizeMode(spare, QHeaderView::Stretch);
}

QTableView* Grid(const char* name, CursorTableModel* model) {
  auto* grid = new QTableView;
  grid->setObjectName(name);
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  SizeColumns(grid, model->columns());
  // Posts the pending edit only when the current row actually changes, not when the cursor moves
  // between columns of one row, which matches the "saved on leaving the row" rule in the help
  // text.
  QObject::connect(grid->selectionModel(),
                   &QItemSelectionModel::currentRowChanged, model,
                   [model](const QModelIndex& now, const QModelIndex& before) {
                     if (now.row() != before.row()) model->PostPending();
                   });
  return grid;
}

// A "将...重新设为：" or "统一增减：" row: its number edit and button.
struct NumberRow {
  QLineEdit* edit;
  QPushButton* button;
};

// Places the label, edit, "本" and button in columns 0 to 3. Column 4 takes all stretch, so the row
// stays packed to the left.
NumberRow AddNumberRow(QGridLayout* grid, int row, const QString& label,
                       const char* edit_name, const char* button_name,
                       const QString& caption) {
  NumberRow result{new QLineEdit, MakeButton(button_name, caption)};
  result.edit->setObjectName(edit_name);
  result.edit->setMaximumWidth(60);
  NumKeyPress(result.edit);
  grid->addWidget(new QLabel(label), row, 0);
  grid->addWidget(result.edit, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("本")), row, 2);
  grid->addWidget(result.button, row, 3);
  grid->setColumnStretch(4, 1);
  return result;
}

}  // namespace

MaintenancePage::MaintenancePage(const PageContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      tabs_(new QTabWidget),
      buyer_model_(new CursorTableModel(kBuyerGrid, this)),
      purchase_model_(new CursorTableModel(kPurchaseGrid, this)) {
  tabs_->setObjectName("RzPageControl3");
  tabs_->addTab(MakeBuyerTab(), QStringLiteral("浏览采购方数据"));
  tabs_->addTab(MakePurchaseTab(), QStringLiteral("浏览现采数据"));
  // The page opens on the purchase tab.
  tabs_->setCurrentIndex(1);
  // Other stations buy while this page is open: "刷新" reads both tables anew
  // (after posting the edit at hand).
  auto* refresh = MakeButton("btnRefresh", QStringLiteral("刷新"));
  connect(refresh, &QPushButton::clicked, this, [this] {
    // Refresh runs only if Guarded reports that posting the pending edits succeeded.
    if (Guarded(this, [this] { PostPending(); })) Refresh();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(refresh, 0, Qt::AlignRight);
  layout->addWidget(tabs_, 1);
  layout->addWidget(MakeHelpBox(
      "Memo6", QStringLiteral("维护导入的采购方数据和现场采购数据：清空、浏览、"
                              "批量修改复本数或采购数量。表格中修改的内容在离开"
                              "该行时存入数据库。")));
}

// Creates the tab's grid and stores it through the `grid` reference, so the caller's member is set
// once this returns.
QWidget* MaintenancePage::MakeTableTab(const TableTab& names,
                                       CursorTableModel* model,
                                       QTableView*& grid, QLayout* buttons) {
  auto* tab = new QWidget;
  tab->setObjectName(names.tab);
  grid = Grid(names.grid, model);
  auto* controls = new QGridLayout;
  NumberRow set = AddNumberRow(controls, 0, names.set_label, names.set_edit,
                               names.set_button, QStringLiteral("设置"));
  NumberRow shift =
      AddNumberRow(controls, 1, names.shift_label, names.shift_edit,
                   names.shift_button, QStringLiteral("增减"));
  controls->addLayout(buttons, 2, 0, 1, 5);
  // One loop connects both rows. `adds` false means "set to the number" and true means "shift by
  // the number", passed straight to ChangeAllCopies.
  for (const auto& [row, adds] :
       {std::pair{set, false}, std::pair{shift, true}}) {
    connect(row.button, &QPushButton::clicked, this,
            [this, edit = row.edit, adds = adds, model] {
              // Does nothing without a database, or while the model has no cursor, which is the
              // case before Refresh has shown a table.
              TMainData* database = context_.RequireData(this);
              if (!database || !model->cursor()) return;
              const int64_t number = EditNumber(edit->text().toStdString());
              // Posting first lets the batch change see the edit in progress.
              Guarded(this, [&] {
                model->PostPending();
                ChangeAllCopies(*database, *model->cursor(), adds, number);
              });
              // A separate Guarded step, so the grid is reread even when the change itself failed.
              Guarded(this, [&] { model->Refresh(); });
            });
  }

  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(grid, 1);
  layout->addLayout(controls);
  return tab;
}

QWidget* MaintenancePage::MakeBuyerTab() {
  auto* clear = MakeButton("RzButton28", QStringLiteral("清空所有采购方数据"));
  connect(clear, &QPushButton::clicked, this, [this] { Clear(true); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clear);
  return MakeTableTab(
      {"TabSheet4", "DBGrid1", QStringLiteral("将采购方复本重新设为："),
       "RzEdit28", "RzButton4", QStringLiteral("将采购方复本统一增减："),
       "RzEdit29", "RzButton48"},
      buyer_model_, buyer_grid_, buttons);
}

QWidget* MaintenancePage::MakePurchaseTab() {
  auto* delete_row = MakeButton("RzButton51", QStringLiteral("<<删除当前行"));
  auto* clear = MakeButton("RzButton32", QStringLiteral("*清空所有现采数据"));
  auto* delete_zero =
      MakeButton("RzButton58", QStringLiteral("删除所有数量为零的行"));
  auto* export_text = MakeButton("RzButton59", QStringLiteral("导出文本 >>>"));
  auto* export_sheet =
      MakeButton("RzButton60", QStringLiteral("导出EXCEL >>>"));
  auto* buttons = new QGridLayout;
  buttons->addWidget(delete_row, 0, 0);
  buttons->addWidget(delete_zero, 0, 1);
  buttons->addWidget(clear, 0, 2);
  buttons->addWidget(export_text, 1, 1);
  buttons->addWidget(export_sheet, 1, 2);

  connect(delete_row, &QPushButton::clicked, this,
          &MaintenancePage::RzButton51Click);
  connect(clear, &QPushButton::clicked, this, [this] { Clear(false); });
  connect(delete_zero, &QPushButton::clicked, this, [this] {
    Change(purchase_model_, [](TableCursor& t) { DeleteZeroQuantityRows(t); });
  });
  connect(export_text, &QPushButton::clicked, this,
          &MaintenancePage::RzButton59Click);
  connect(export_sheet, &QPushButton::clicked, this,
          &MaintenancePage::RzButton60Click);
  return MakeTableTab(
      {"TabSheet5", "DBGrid2", QStringLiteral("将采购数量重新设为："),
       "RzEdit30", "RzButton49", QStringLiteral("将采购数量统一增减："),
       "RzEdit31", "RzButton50"},
      purchase_model_, purchase_grid_, buttons);
}

void MaintenancePage::Refresh() {
  // The database is null when the context has no data function or it returns none; each model is
  // then shown with no table.
  TMainData* database = context_.data ? context_.data() : nullptr;
  // Both tables are shown inside one Guarded call, so an error on the buyer table skips the
  // purchase table.
  Guarded(this, [&] {
    buyer_model_->Show(database ? &database->BuyerTable() : nullptr);
    purchase_model_->Show(database ? &database->LocaleTable() : nullptr);
  });
}

void MaintenancePage::PostPending() {
  buyer_model_->PostPending();
  purchase_model_->PostPending();
}

void MaintenancePage::hideEvent(QHideEvent* event) {
  // Posting on hide means switching to another page does not leave a row edit unsaved.
  Guarded(this, [this] { PostPending(); });
  QWidget::hideEvent(event);
}

void MaintenancePage::Change(CursorTableModel* model,
                             const std::function<void(TableCursor&)>& change) {
  TMainData* database = context_.RequireData(this);
  if (!database) return;
  Guarded(this, [&] {
    model->PostPending();
    // Without a cursor nothing is changed, but the model is still refreshed.
    if (model->cursor()) {
      TMainData::Batch batch(*database);  // one commit, not one per row
      change(*model->cursor());
      batch.Commit();
    }
    model->Refresh();
  });
}

void MaintenancePage::Clear(bool buyer) {
  TMainData* database = context_.RequireData(this);
  if (!database) return;
  std::optional<std::string> done;
  // ClearAfterQuestion asks its question through the callback and returns a message only when
  // something was cleared. The cleared table's model is refreshed either way. If Guarded fails, no
  // message is shown.
  if (!Guarded(this, [&] {
        PostPending();
        done =
            ClearAfterQuestion(*database, buyer, [this](const std::string& q) {
              return Messages().Question(this, QString::fromStdString(q));
            });
        (buyer ? buyer_model_ : purchase_model_)->Refresh();
      })) {
    return;
  }
  if (done) Messages().Information(this, QString::fromStdString(*done));
}

void MaintenancePage::RzButton51Click() {
  // The row is taken before Change, because Change refreshes the model and the grid's current
  // index may not survive that.
  const int row = purchase_grid_->currentIndex().row();
  if (row < 0) return;  // no current row: nothing to delete
  Change(purchase_model_, [row](TableCursor& table) {
    table.MoveTo(row);
    DeleteCurrentRow(table);
  });
  // The next row, or the last, is current and visibly selected.
  const int rows = purchase_model_->rowCount();
  if (rows == 0) return;
  // Selects the row that moved into the deleted one's place, or the new last row. With 5 rows,
  // deleting row 2 selects min(2, 3) = 2, and deleting row 4 selects min(4, 3) = 3.
  purchase_grid_->setCurrentIndex(
      purchase_model_->index(std::min(row, rows - 1), 0));
  purchase_grid_->selectRow(std::min(row, rows - 1));
}

void MaintenancePage::ExportPurchases(
    const FileDialogSpec& spec,
    const std::function<void(const std::string&, TMainData&, OperationRunner&)>&
        run) {
  TMainData* database = context_.RequireData(this);
  if (!database) return;
  // The checks run in order: database, at least one purchase row, file chosen, pending edits
  // posted. Stopping at any of them exports nothing.
  if (purchase_model_->rowCount() == 0) {
    Messages().Information(this,
                           QStringLiteral("现采数据为空，没有可导出的数据。"));
    return;
  }
  std::optional<QString> name = Files().Choose(this, spec);
  if (!name) return;
  if (!Guarded(this, [this] { purchase_model_->PostPending(); })) return;
  // A runner local to this export, with no start button, reporting on the page's shared progress
  // bar.
  OperationRunner runner(this, nullptr, context_.progress_bar);
  run(ToPath(*name), *database, runner);
  // The grid is reread after the export has run.
  purchase_model_->Refresh();
}

void MaintenancePage::RzButton59Click() {
  // Text export in which each line holds a code, two spaces and the copy count, as selected by
  // kCodeTwoSpacesCopies.
  ExportPurchases(
      dialogs::kSaveIsbnOrMarc, [](const std::string& path, TMainData& database,
                                   OperationRunner& runner) {
        runner.Run<PurchaseExportResult>([&](OperationHost& host) {
          return RunPurchaseExport({path, PurchaseLine::kCodeTwoSpacesCopies},
                                   database, host);
        });
      });
}

void MaintenancePage::RzButton60Click() {
  // Spreadsheet export of the purchase table to the chosen sheet file.
  ExportPurchases(
      dialogs::kSaveSheet, [](const std::string& path, TMainData& database,
                              OperationRunner& runner) {
        runner.Run<PurchaseSheetExportResult>([&](OperationHost& host) {
          return RunPurchaseSheetExport({path}, database, host);
        });
      });
}

}  // namespace veltrane::app
