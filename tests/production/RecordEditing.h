// The record editor driven as a shift master does.
#pragma once

#include "production/Unit11.h"

#include <gtest/gtest.h>

namespace recordediting {

// Chooses the product and then the line in the editor's boxes as a user does (each box's list
// closes on the choice).
inline void chooseLine(TForm11& editor, int product, int line)
{
    ASSERT_TRUE(editor.app_spec.locate("id_ii", product)) << "product " << product << " not offered";
    editor.LCB_id_doc->choose(editor.app_spec.recNo() - 1);
    editor.LCB_id_doc->closeUp();
    ASSERT_TRUE(editor.app_doc_by_gds.locate("id_app_spec", line)) << "line " << line << " not offered";
    editor.LCB_id_doc_item->choose(editor.app_doc_by_gds.recNo() - 1);
    editor.LCB_id_doc_item->closeUp();
}

} // namespace recordediting
