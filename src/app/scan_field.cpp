/*
 * Builds scan fields whose key filters turn Enter into a callback, and keeps the quantity field to
 * digits. Each filter is a child of its edit, so it is deleted with it.
 */
#include "app/scan_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/page_layout.h"

namespace veltrane::app {
namespace {

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

class ScanKeys : public QObject {
 public:
  ScanKeys(QLineEdit* edit, QLabel* label, std::function<void()> on_enter)
      : QObject(edit),
        edit_(edit),
        label_(label),
        on_enter_(std::move(on_enter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      // Any key hides the invalid label, so the red message from the last scan goes as soon as the
      // next code is typed.
      label_->hide();
      if (IsEnter(static_cast<QKeyEvent*>(event))) {
        // Enter is always swallowed, and a blank or whitespace-only field does not reach
        // on_enter_.
        if (!edit_->text().trimmed().isEmpty()) on_enter_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLineEdit* edit_;
  QLabel* label_;
  std::function<void()> on_enter_;
};

class QuantityFilter : public QObject {
 public:
  QuantityFilter(QLineEdit* edit, std::function<void()> on_enter)
      : QObject(edit), on_enter_(std::move(on_enter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) {
      return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Unlike ScanKeys, Enter calls on_enter_ even when the field is empty.
    if (IsEnter(key)) {
      on_enter_();
      return true;
    }
    if (key->key() == Qt::Key_Backspace) return false;
    const QString text = key->text();
    // Keys with no printable text, such as arrows or Delete, pass through; of printable input only
    // a single digit does, so "a" or "-" is swallowed.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    return !(text.size() == 1 && text.at(0) >= QLatin1Char('0') &&
             text.at(0) <= QLatin1Char('9'));
  }

 private:
  std::function<void()> on_enter_;
};

}  // namespace

ScanField MakeScanField(const QString& edit_name, const QString& label_name,
                        std::function<void()> on_enter) {
  ScanField field{new QLineEdit, new QLabel(QStringLiteral("非法ISBN/ISSN"))};
  field.edit->setObjectName(edit_name);
  field.invalid->setObjectName(label_name);
  field.invalid->setStyleSheet("color: red;");
  HideInPlace(field.invalid);  // the field never changes width
  field.edit->installEventFilter(
      new ScanKeys(field.edit, field.invalid, std::move(on_enter)));
  return field;
}

void QuantityKeys(QLineEdit* edit, std::function<void()> on_enter) {
  edit->installEventFilter(new QuantityFilter(edit, std::move(on_enter)));
}

}  // namespace veltrane::app
