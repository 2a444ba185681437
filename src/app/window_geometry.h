// The main window's room on the screen: the size, position and maximised
// state it had when it last closed come back at start, fitted onto the
// screen as it is now (a screen may have become smaller or gone).
#ifndef VELTRANE_APP_WINDOW_GEOMETRY_H_
#define VELTRANE_APP_WINDOW_GEOMETRY_H_

#include <QRect>
#include <QSize>

class QWidget;

namespace veltrane::app {

// `window` moved, and shrunk where it is larger than `available` (never
// below `minimum`), until it lies inside `available`; a window that fits
// stays as it is. One that cannot fit keeps its top-left corner (the title
// bar) on the screen.
QRect FitOnScreen(const QRect& window, const QRect& available,
                  const QSize& minimum);

// Gives `window` (its minimum size set) the geometry saved when it last
// closed, fitted onto the available screen, or on first use a size that
// fits the screen, centred on it; then saves the geometry each time the
// window is asked to close. Call before the window is shown.
void KeepWindowGeometry(QWidget* window);

}  // namespace veltrane::app

#endif  // VELTRANE_APP_WINDOW_GEOMETRY_H_
