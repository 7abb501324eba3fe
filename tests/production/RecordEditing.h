// The record editor driven as a shift master does.
#pragma once

#include "production/WorkRecordEditor.h"
#include "support/DropDown.h"

#include <gtest/gtest.h>

namespace recordediting {

// How the master picks an entry of a drop-down.
enum class Picking { Mouse, Keys };

// Chooses the product and then the line in the editor's drop-downs as a user does: a click on
// the entry, or the arrow keys and Enter.
inline void chooseLine(WorkRecordEditor& editor, int product, int line, Picking picking = Picking::Keys)
{
    auto choose = [picking](QComboBox* box, int row) {
        if (picking == Picking::Mouse)
            testsupport::clickInDropDown(box, row);
        else
            testsupport::chooseInDropDownWithKeys(box, row);
    };
    ASSERT_TRUE(editor.productsInProduction.locate("id_ii", product)) << "product " << product << " not offered";
    choose(editor.productBox, editor.productsInProduction.recNo() - 1);
    ASSERT_TRUE(editor.productLines.locate("id_app_spec", line)) << "line " << line << " not offered";
    choose(editor.orderLineBox, editor.productLines.recNo() - 1);
}

} // namespace recordediting
