#include "app/page_layout.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltrane::app {
namespace {

// Puts the cursor of a path box back at the end when an edit is over: a
// line edit scrolls to show its cursor, and setText() (a dialog's answer)
// already leaves it at the end.
class PathEnd : public QObject {
 public:
  explicit PathEnd(QLineEdit* edit) : QObject(edit), edit_(edit) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // A context menu or another window takes the focus in the middle of
    // an edit; the edit goes on when the focus comes back.
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason &&
          reason != Qt::ActiveWindowFocusReason) {
        edit_->end(false);
      }
    }
    return false;
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

QLineEdit* MakePathEdit(const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->installEventFilter(new PathEnd(edit));
  return edit;
}

QLineEdit* AddFileRow(QGridLayout* grid, int row, const QString& label,
                      const QString& edit_name, const QString& button_name,
                      const QString& button_caption,
                      const FileDialogSpec& spec) {
  QLineEdit* edit = MakePathEdit(edit_name);
  auto* button = new QPushButton(button_caption);
  button->setObjectName(button_name);
  ConnectBrowse(button, edit, spec);
  if (label.isEmpty()) {
    grid->addWidget(edit, row, 0, 1, 2);
  } else {
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(edit, row, 1);
  }
  grid->addWidget(button, row, 2);
  return edit;
}

QGroupBox* MakeHelpBox(const QString& memo_name, const QString& text) {
  auto* box = new QGroupBox(QStringLiteral("功能说明："));
  auto* memo = new QPlainTextEdit(text);
  memo->setObjectName(memo_name);
  memo->setReadOnly(true);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(memo);
  box->setMaximumHeight(150);
  return box;
}

void HideInPlace(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
  widget->hide();
}

QPushButton* MakeButton(const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  return button;
}

QPushButton* MakeStartButton(const QString& name, const QString& caption) {
  QPushButton* button = MakeButton(name, caption);
  button->setMinimumWidth(96);
  return button;
}

}  // namespace veltrane::app
