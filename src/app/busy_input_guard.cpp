/*
 * Holds back user input to one top-level window, as an application-wide event filter that lives as
 * long as the guard. Input aimed at that window's widgets is dropped unless the widget or an
 * ancestor carries the usableWhileBusy property, and Esc there requests a stop.
 */
#include "app/busy_input_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/idle_flag.h"

namespace veltrane::app {
namespace {

constexpr char kUsableWhileBusy[] = "usableWhileBusy";

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

bool IsUsable(const QWidget* widget) {
  // Walks up the parents, so marking a container lets all its children through.
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->property(kUsableWhileBusy).toBool()) return true;
  }
  return false;
}

}  // namespace

void MarkUsableWhileBusy(QWidget* widget) {
  widget->setProperty(kUsableWhileBusy, true);
}

BusyInputGuard::BusyInputGuard(QWidget* window) : window_(window) {
  qApp->installEventFilter(this);
}

BusyInputGuard::~BusyInputGuard() { qApp->removeEventFilter(this); }

bool BusyInputGuard::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type()) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_) return false;
  // Checked before the property, so Esc is consumed and asks to stop even on a widget marked
  // usable.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    RequestStop();
    return true;
  }
  return !IsUsable(widget);
}

}  // namespace veltrane::app
