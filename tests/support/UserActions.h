// What a user does to a screen in a test: a key pressed or text typed on a widget, a click, the text of a grid cell.
#pragma once

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

// Sends a key press (and its typed text, if any) to the widget.
inline void pressKey(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// Types the text into the widget, one key press per character.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        pressKey(widget, 0, QString(c));
}

// A left click (press and release) in the middle of the widget.
inline void click(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The text a grid shows in a cell.
inline QString cell(platform::ui::Grid* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

} // namespace testsupport
