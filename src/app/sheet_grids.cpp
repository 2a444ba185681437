/*
 * Shows workbook grids in Qt views and edits the settings tables. ListModel wraps a Grid whose row
 * 0 serves as the heading row, so every table row is the grid row one below. Settings tables
 * record their locked columns in a "fixedColumns" property, which AddTableRow reads back to lock
 * the same cells in new rows. GridOfTable and ShowGridInTable convert between a table and a grid,
 * encoding text as GBK in the grid and decoding it for the table. The two delegates check or
 * choose what a cell editor writes back to the model.
 */
#include "app/sheet_grids.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "app/key_filters.h"
#include "app/messages.h"
#include "app/text_codec.h"
#include "marc/match.h"
#include "ops/input_checks.h"
#include "ops/sheet_lists.h"

namespace veltrane::app {

// The reset tells attached views to drop everything cached from the previous grid.
void ListModel::Show(Grid grid) {
  beginResetModel();
  grid_ = std::move(grid);
  endResetModel();
}

// For changes made in place through grid(): a full reset makes views re-read the row and column
// counts.
void ListModel::Changed() {
  beginResetModel();
  endResetModel();
}

int ListModel::rowCount(const QModelIndex& parent) const {
  // One row fewer than the grid because grid row 0 is the heading row; a grid of 5 rows shows 4,
  // and an empty grid shows none.
  return parent.isValid() || grid_.rows() == 0 ? 0 : grid_.rows() - 1;
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.columns();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // View row r reads grid row r + 1, past the heading row.
  return QString::fromStdString(grid_.Cell(index.column(), index.row() + 1));
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation,
                               int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row numbers shown from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return QString::fromStdString(grid_.Cell(section, 0));
}

bool OpenWorkbook(QWidget* page, const QString& name,
                  const std::function<void(const std::string& path)>& load) {
  const std::string path = ToPath(name);
  if (!IsExistingFile(path)) {
    Messages().Information(page,
                           QString::fromStdString(MissingWorkbookMessage(path)));
    return false;
  }
  QString error;
  // Set only after the existence check, so the missing-file message appears with the normal
  // cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    load(path);
  } catch (const std::exception& e) {
    error = QString::fromStdString(e.what());
  }
  // Restored before any message box, and reached whether load returned or threw, since its
  // exception is caught above.
  QApplication::restoreOverrideCursor();
  if (error.isNull()) return true;
  Messages().Error(page, error);
  return false;
}

QTableWidget* MakeSettingsTable(const char* name, const QStringList& headings,
                                int rows, const std::vector<int>& fixed) {
  // Created without a parent; the widget that receives it takes ownership.
  auto* table = new QTableWidget(rows, static_cast<int>(headings.size()));
  table->setObjectName(name);
  table->setHorizontalHeaderLabels(headings);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setTabKeyNavigation(true);
  // Every row of each fixed column gets an item with the editable flag cleared.
  for (int column : fixed) {
    for (int row = 0; row < rows; ++row) {
      auto* item = new QTableWidgetItem;
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      table->setItem(row, column, item);
    }
  }
  // Kept on the table so AddTableRow can lock the same columns in rows added later.
  table->setProperty("fixedColumns", QVariant::fromValue(QList<int>(
                                         fixed.begin(), fixed.end())));
  return table;
}

QString CellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  // A cell that was never given an item reads as an empty string.
  return item ? item->text() : QString();
}

void AddTableRow(QTableWidget* table) {
  const int row = table->rowCount();
  table->insertRow(row);
  for (int column : table->property("fixedColumns").value<QList<int>>()) {
    auto* item = new QTableWidgetItem;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
  }
}

void DeleteTableRow(QTableWidget* table) {
  if (table->rowCount() > 1) {
    // currentRow() is -1 when no row is current; max(0, …) then removes the first row.
    table->removeRow(std::max(0, table->currentRow()));
    return;
  }
  // The last row is kept and emptied instead, including the column number that ColumnNameDelegate
  // stored under Qt::UserRole.
  for (int column = 0; column < table->columnCount(); ++column) {
    if (QTableWidgetItem* item = table->item(0, column)) {
      item->setText(QString());
      item->setData(Qt::UserRole, QVariant());
    }
  }
}

Grid GridOfTable(const QTableWidget* table) {
  // One grid row more than the table, for the headings in row 0; column widths are copied as well.
  Grid grid(table->columnCount(), table->rowCount() + 1);
  for (int column = 0; column < table->columnCount(); ++column) {
    grid.SetColumnWidth(column, table->columnWidth(column));
    if (const QTableWidgetItem* heading = table->horizontalHeaderItem(column)) {
      // A column without a header item leaves its row 0 cell as the grid made it.
      grid.SetCell(column, 0, ToGbk(heading->text()));
    }
    for (int row = 0; row < table->rowCount(); ++row) {
      grid.SetCell(column, row + 1, ToGbk(CellText(table, row, column)));
    }
  }
  return grid;
}

void ShowGridInTable(const Grid& grid, QTableWidget* table) {
  table->setColumnCount(grid.columns());
  // max keeps an empty grid at 0 rows instead of -1.
  table->setRowCount(std::max(0, grid.rows() - 1));
  for (int column = 0; column < grid.columns(); ++column) {
    table->setColumnWidth(column, grid.ColumnWidth(column));
    // The table takes ownership of the new header and cell items.
    table->setHorizontalHeaderItem(
        column, new QTableWidgetItem(FromGbk(grid.Cell(column, 0))));
    for (int row = 1; row < grid.rows(); ++row) {
      table->setItem(row - 1, column,
                     new QTableWidgetItem(FromGbk(grid.Cell(column, row))));
    }
  }
}

QWidget* FieldSpecDelegate::createEditor(QWidget* parent,
                                         const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  // The key filter for codes_ is attached to each new editor.
  AddressKeyPress(editor, codes_);
  return editor;
}

void FieldSpecDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
  const QString text = static_cast<QLineEdit*>(editor)->text();
  // A non-empty text that is not a field is dropped and the cell keeps its old value; an empty
  // text is written, clearing the cell.
  if (!text.isEmpty() && !IsValidFieldSpec(text.toStdString())) return;
  model->setData(index, text);
}

QWidget* ColumnNameDelegate::createEditor(QWidget* parent,
                                          const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
  auto* editor = new QComboBox(parent);
  // names_ is called for each new editor, so the list follows the names as they are now.
  editor->addItems(names_());
  return editor;
}

void ColumnNameDelegate::setModelData(QWidget* editor,
                                      QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  auto* box = static_cast<QComboBox*>(editor);
  // -1 when the list is empty or nothing is chosen; the cell is then left unchanged.
  if (box->currentIndex() < 0) return;
  model->setData(index, box->currentText());
  // The position goes under Qt::UserRole; choosing the third name stores 2.
  model->setData(index, box->currentIndex(), Qt::UserRole);
}

}  // namespace veltrane::app
