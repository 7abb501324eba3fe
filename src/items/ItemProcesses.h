// The process list as the item list's ellipsis button opens it.
#pragma once

#include "platform/ui/Form.h"

#include <QString>

// The process list as the item list's ellipsis button opens it: the held item (the product of a
// process added there). The process list implements this; a test may stand in for it.
class ItemProcessesList {
public:
    virtual platform::ui::Form& processesForm() = 0;
    virtual void setHeldItem(qint64 itemId, const QString& itemName) = 0;

protected:
    ~ItemProcessesList() = default;
};
