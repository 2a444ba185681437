/*
 * Sets up the cell editors of the batch rule table, one delegate per column, and keeps each row's
 * indicator cell shaded to match its operation. A row whose operation is the fourth entry of
 * kBatchOperations gets a grey indicator cell with no editor; other rows get a white one that
 * takes only digits and spaces. Shading follows each edit of the operation column, and
 * ShadeIndicatorCells redoes it for every row at once.
 */
#include "app/batch_rule_editors.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include "app/sheet_grids.h"
#include "ops/batch_modify.h"

namespace veltrane::app {
namespace {

QString ChangeTagName() { return QString::fromUtf8(kBatchOperations[3]); }

// True when the operation text in the row of `index` equals ChangeTagName.
bool IsChangeTagRow(const QModelIndex& index) {
  return index.siblingAtColumn(kOperationColumn).data().toString() ==
         ChangeTagName();
}

class OperationDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    // The list follows the order of kBatchOperations, so a chosen entry always stores one of its
    // names.
    auto* box = new QComboBox(parent);
    for (const char* name : kBatchOperations) {
      box->addItem(QString::fromUtf8(name));
    }
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // findText gives -1 for a text not in the list, which leaves the box with no selection.
    box->setCurrentIndex(box->findText(index.data().toString()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // With no selection nothing is written, so a cell whose text matched no operation keeps it.
    if (box->currentIndex() >= 0) model->setData(index, box->currentText());
  }
};

class IndicatorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    // No editor makes the indicator cell of such a row read-only.
    if (IsChangeTagRow(index)) return nullptr;
    auto* editor = new QLineEdit(parent);
    // The validator is owned by the editor and accepts any run of digits and spaces, including an
    // empty one.
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ]*")), editor));
    return editor;
  }
};

// Types "■" for a backslash in a content editor of a data-field row.
class MarkTyping : public QObject {
 public:
  // Parented to the editor, so the filter is deleted along with it.
  explicit MarkTyping(QLineEdit* editor) : QObject(editor), editor_(editor) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->text() != QStringLiteral("\\")) {
      return false;
    }
    // insert replaces any selected text, as a typed character would.
    editor_->insert(QStringLiteral("■"));
    // Returning true swallows the backslash key press, so only the mark reaches the text.
    return true;
  }

 private:
  QLineEdit* editor_;
};

class ContentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    // The field is read when the editor opens, so a field changed later takes effect at the next
    // edit of the content.
    if (BackslashTypesMark(
            index.siblingAtColumn(kFieldColumn).data().toString())) {
      editor->installEventFilter(new MarkTyping(editor));
    }
    return editor;
  }
};

void ShadeRow(QTableWidget* table, int row) {
  QTableWidgetItem* item = table->item(row, kIndicatorColumn);
  // A row may have no indicator item yet; one is made so that the shade has a cell to hold it.
  if (!item) {
    item = new QTableWidgetItem;
    table->setItem(row, kIndicatorColumn, item);
  }
  const bool grey = CellText(table, row, kOperationColumn) == ChangeTagName();
  item->setBackground(grey ? QBrush(Qt::lightGray) : QBrush(Qt::white));
}

}  // namespace

// Exactly three ASCII digits with a value of at least 9: "009" and "245" give true; "008", "24"
// and "24a" give false.
bool BackslashTypesMark(const QString& field) {
  if (field.size() != 3) return false;
  for (QChar c : field) {
    if (c < u'0' || c > u'9') return false;
  }
  return field.toInt() >= 9;
}

void InstallBatchRuleEditors(QTableWidget* table) {
  table->setItemDelegateForColumn(kFieldColumn, new FieldSpecDelegate(table, SubfieldCodeKeys::kLetterOrDigit));
  table->setItemDelegateForColumn(kOperationColumn,
                                  new OperationDelegate(table));
  table->setItemDelegateForColumn(kIndicatorColumn,
                                  new IndicatorDelegate(table));
  table->setItemDelegateForColumn(kContentColumn, new ContentDelegate(table));
  QObject::connect(table, &QTableWidget::itemChanged, table,
                   [table](QTableWidgetItem* item) {
                     // Changes to the indicator item, including ShadeRow's own, also emit
                     // itemChanged; this check keeps them from looping.
                     if (item->column() == kOperationColumn) {
                       ShadeRow(table, item->row());
                     }
                   });
}

void ShadeIndicatorCells(QTableWidget* table) {
  for (int row = 0; row < table->rowCount(); ++row) ShadeRow(table, row);
}

}  // namespace veltrane::app
