// The record editor driven as a shift master does.
#pragma once

#include "production/Unit11.h"
#include "support/DropDown.h"

#include <gtest/gtest.h>

namespace recordediting {

// How the master picks an entry of a drop-down.
enum class Picking { Mouse, Keys };

// Chooses the product and then the line in the editor's drop-downs as a user does: a click on
// the entry, or the arrow keys and Enter.
inline void chooseLine(TForm11& editor, int product, int line, Picking picking = Picking::Keys)
{
    auto choose = [picking](QComboBox* box, int row) {
        if (picking == Picking::Mouse)
            testsupport::clickInDropDown(box, row);
        else
            testsupport::chooseInDropDownWithKeys(box, row);
    };
    ASSERT_TRUE(editor.app_spec.locate("id_ii", product)) << "product " << product << " not offered";
    choose(editor.LCB_id_doc, editor.app_spec.recNo() - 1);
    ASSERT_TRUE(editor.app_doc_by_gds.locate("id_app_spec", line)) << "line " << line << " not offered";
    choose(editor.LCB_id_doc_item, editor.app_doc_by_gds.recNo() - 1);
}

} // namespace recordediting
