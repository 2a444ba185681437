// Errors never end the program. Where an event enters a page (a click, a
// scan, an edit posted to the database), the page runs its work through
// Guarded: an error (a full disk, a database locked by another program)
// becomes the error box, and the window and the database stay usable.
// GuardedApplication is the last resort for an error that a handler did not
// catch: it shows the same box instead of ending the program.
#ifndef VELTRANE_APP_GUARDED_H_
#define VELTRANE_APP_GUARDED_H_

#include <QApplication>
#include <functional>

namespace veltrane::app {

// Runs `body`; true when it ended without an error, else false after the
// error box (parented to `page`).
bool Guarded(QWidget* page, const std::function<void()>& body);

class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_GUARDED_H_
