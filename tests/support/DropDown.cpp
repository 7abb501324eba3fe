#include "support/DropDown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

QAbstractItemView* openList(QComboBox* box)
{
    QApplication::processEvents();
    QAbstractItemView* view = box->view();
    EXPECT_TRUE(view->isVisible()) << "the drop-down did not open";
    return view;
}

// Lets the box's notices that wait for the event loop arrive, as they do between a person's keys.
void settle()
{
    QApplication::processEvents();
}

} // namespace

void clickInDropDown(QComboBox* box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = openList(box);
    // Qt ignores a release in the list for a double-click interval after a click opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QModelIndex index = box->model()->index(row, box->modelColumn());
    view->scrollTo(index);
    // The middle of the row's visible part (a row may be wider than the list).
    const QPoint centre = view->visualRect(index).intersected(view->viewport()->rect()).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    settle();
}

void chooseInDropDownWithKeys(QComboBox* box, int row)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = openList(box);
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    settle();
}

void typeInDropDown(QComboBox* box, const QString& letters)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* view = openList(box);
    for (const QChar letter : letters) { // QtTest types only Latin letters
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(view, &release);
    }
    QTest::keyClick(view, Qt::Key_Return);
    settle();
}

int dropDownRow(QComboBox* box, const QString& text)
{
    const int row = box->findText(text);
    EXPECT_GE(row, 0) << "no entry " << text.toStdString();
    return row;
}

} // namespace testsupport
