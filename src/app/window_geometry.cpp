#include "app/window_geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/settings.h"

namespace veltrane::app {
namespace {

// On first use the window takes this share of the screen's free area.
constexpr double kFirstShareOfScreen = 0.85;

class GeometrySaver : public QObject {
 public:
  explicit GeometrySaver(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // Also when the close is refused: the geometry is right either way.
    if (event->type() == QEvent::Close) {
      SaveWindowGeometry(window_->saveGeometry());
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

QRect FitOnScreen(const QRect& window, const QRect& available,
                  const QSize& minimum) {
  QRect fitted(window.topLeft(),
               window.size().boundedTo(available.size()).expandedTo(minimum));
  // Right and bottom first, so that left and top win when it cannot fit.
  if (fitted.right() > available.right()) fitted.moveRight(available.right());
  if (fitted.bottom() > available.bottom()) {
    fitted.moveBottom(available.bottom());
  }
  if (fitted.left() < available.left()) fitted.moveLeft(available.left());
  if (fitted.top() < available.top()) fitted.moveTop(available.top());
  return fitted;
}

void KeepWindowGeometry(QWidget* window) {
  window->installEventFilter(new GeometrySaver(window));
  const bool restored = window->restoreGeometry(SavedWindowGeometry());
  // A maximised window fills its screen whatever its normal geometry.
  if (restored && window->isMaximized()) return;
  QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  QRect wanted = window->geometry();
  if (!restored) {
    wanted.setSize((available.size() * kFirstShareOfScreen)
                       .expandedTo(window->minimumSize()));
    wanted.moveCenter(available.center());
  }
  window->setGeometry(FitOnScreen(wanted, available, window->minimumSize()));
}

}  // namespace veltrane::app
