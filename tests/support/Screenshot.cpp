/*
 * Saves widgets as PNG files and checks such files later. A hidden widget is shown only for the
 * grab and is hidden again afterwards.
 */
#include "support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

bool saveScreenshot(QWidget* widget, const QString& path)
{
    if (!widget)
        return false;
    const bool wasVisible = widget->isVisible();
    if (!wasVisible)
        widget->show();
    // Let layouts, polishing and deferred resizes settle before grabbing.
    QCoreApplication::sendPostedEvents();
    const QPixmap image = widget->grab();
    if (!wasVisible)
        widget->hide();
    // The target folder is created first, so a nested path such as "shots/orders/list.png" can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

QString screenshotDir()
{
    return qEnvironmentVariable("VELTRO_SCREENSHOT_DIR");
}

bool isDrawnPicture(const QString& path, const QSize& size)
{
    const QImage image(path);
    if (image.isNull() || image.size() != size)
        return false;
    // Any pixel that differs from the top-left one counts as drawn. A one-colour image, a wrong
    // size or an unreadable file gives false.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace testsupport
