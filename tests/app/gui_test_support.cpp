/*
 * Test doubles that install themselves into the application's message and file-chooser hooks for
 * as long as they live. They record every call and answer from queues the test fills beforehand.
 * TypeText and ClickNavigationItem drive widgets through real events. RecordErrorAnswerer looks
 * for the record error dialog on a timer, so it can answer a dialog that appears while a click
 * made by the test has not yet returned.
 */
#include "gui_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/navigation_bar.h"

namespace veltrane::testing {

RecordingMessages::RecordingMessages() { app::SetMessagePresenter(this); }
// Resets the hook to nullptr instead of restoring any earlier presenter, so two instances must not
// overlap.
RecordingMessages::~RecordingMessages() { app::SetMessagePresenter(nullptr); }

void RecordingMessages::Information(QWidget*, const QString& text) {
  shown << "information: " + text;
}
bool RecordingMessages::Question(QWidget*, const QString& text) {
  shown << "question: " + text;
  if (answers.empty()) return false;
  bool answer = answers.front();
  answers.pop_front();
  return answer;
}
void RecordingMessages::Warning(QWidget*, const QString& text) {
  shown << "warning: " + text;
}
void RecordingMessages::Error(QWidget*, const QString& text) {
  shown << "error: " + text;
}
std::optional<QString> RecordingMessages::Password(QWidget*,
                                                   const QString& text) {
  shown << "password: " + text;
  // An empty but non-null string is returned as an empty password. Only a null string, or an empty
  // queue, cancels.
  const QString answer = passwords.isEmpty() ? QString() : passwords.takeFirst();
  if (answer.isNull()) return std::nullopt;
  return answer;
}

ScriptedFiles::ScriptedFiles() { app::SetFileChooser(this); }
ScriptedFiles::~ScriptedFiles() { app::SetFileChooser(nullptr); }

std::optional<QString> ScriptedFiles::Choose(QWidget*,
                                             const app::FileDialogSpec& spec) {
  // The spec is recorded even when the call cancels.
  asked.push_back(spec);
  if (names.empty()) return std::nullopt;
  QString name = names.front();
  names.pop_front();
  if (name.isNull()) return std::nullopt;
  return name;
}

void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // Key code 0 with the character as text delivers the character itself, whatever its script.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

void ClickNavigationItem(QWidget* window, const QString& caption) {
  auto* bar = window->findChild<app::NavigationBar*>("RzGroupBar1");
  QVERIFY(bar);
  QTreeWidgetItem* item = bar->Item(caption);
  QVERIFY2(item, qPrintable(caption));
  // Scrolling first keeps the item's rectangle inside the viewport, where the click lands.
  bar->scrollToItem(item);
  QTest::mouseClick(bar->viewport(), Qt::LeftButton, {},
                    bar->visualItemRect(item).center());
}

RecordErrorAnswerer::RecordErrorAnswerer(std::deque<bool> answers)
    : answers_(std::move(answers)) {
  startTimer(10);
}

void RecordErrorAnswerer::timerEvent(QTimerEvent*) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() != "frmMessageBox" || !widget->isVisible()) {
      continue;
    }
    shown_records << widget->findChild<QLineEdit*>("edtReco")->text();
    shown_files << widget->findChild<QLineEdit*>("edtFileName")->text();
    // Once answers run out, every further dialog is continued.
    bool go_on = answers_.empty() ? true : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    widget->findChild<QPushButton*>(go_on ? "btnOk" : "btnCancle")->click();
  }
}

}  // namespace veltrane::testing
