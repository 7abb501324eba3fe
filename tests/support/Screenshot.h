// Renders a widget offscreen to a PNG (for looking at a screen's layout and fonts).
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace testsupport {

// Lays the widget out (showing it offscreen if it is hidden), grabs it and saves a PNG.
// Returns false when the file could not be written.
bool saveScreenshot(QWidget* widget, const QString& path);

// The folder for pictures a person looks at: $VELTRO_SCREENSHOT_DIR, "" when it is not set (the
// tests that only render screens skip then).
QString screenshotDir();

// Whether the PNG file holds a picture of the size that is drawn (more than one colour), not a
// blank or a missing one.
bool isDrawnPicture(const QString& path, const QSize& size);

} // namespace testsupport
