#include "app/messages.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace veltrane::app {
namespace {

class BoxPresenter : public MessagePresenter {
 public:
  void Information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, kMessageTitle, text);
  }
  bool Question(QWidget* parent, const QString& text) override {
    return QMessageBox::question(parent, kMessageTitle, text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
  void Warning(QWidget* parent, const QString& text) override {
    QMessageBox::warning(parent, kMessageTitle, text);
  }
  void Error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, kMessageTitle, text);
  }
  std::optional<QString> Password(QWidget* parent,
                                  const QString& text) override {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(kMessageTitle);
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    // A server's reason can be a long line: wrapped, not as wide as the
    // screen.
    if (auto* label = dialog.findChild<QLabel*>()) {
      label->setWordWrap(true);
      label->setFixedWidth(520);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  }
};

BoxPresenter boxes;
MessagePresenter* current = &boxes;

}  // namespace

MessagePresenter& Messages() { return *current; }

void SetMessagePresenter(MessagePresenter* presenter) {
  current = presenter ? presenter : &boxes;
}

}  // namespace veltrane::app
