/*
 * Turns exceptions into the error box: Guarded wraps one piece of a page's work,
 * GuardedApplication wraps the delivery of every event.
 */
#include "app/guarded.h"

#include <exception>

#include "app/messages.h"

namespace veltrane::app {

bool Guarded(QWidget* page, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    Messages().Error(page, QString::fromStdString(error.what()));
    return false;
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    // After the box, false reports the event as not handled, and the program goes on.
    Messages().Error(activeWindow(), QString::fromStdString(error.what()));
  } catch (...) {
    Messages().Error(activeWindow(), QStringLiteral("未知错误"));
  }
  return false;
}

}  // namespace veltrane::app
