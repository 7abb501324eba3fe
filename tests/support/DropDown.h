// A drop-down list used as a person uses it: opened with a click or the keys, a row clicked,
// moved to with the arrows or found by typing its first letters, and taken with Enter.
#pragma once

#include <QComboBox>
#include <QString>

namespace testsupport {

// Clicks the box, waits as long as a person does before the second click, and clicks the row
// (0-based, in list order) in the drop-down.
void clickInDropDown(QComboBox* box, int row);
// Opens the drop-down with Alt+Down, goes to the row with Home and the Down arrow, and presses Enter.
void chooseInDropDownWithKeys(QComboBox* box, int row);
// Opens the drop-down with F4, types the letters (finding the first entry that starts with
// them), and presses Enter.
void typeInDropDown(QComboBox* box, const QString& letters);
// The row (0-based) of the entry shown as `text`; fails the test when there is none.
int dropDownRow(QComboBox* box, const QString& text);

} // namespace testsupport
