// What work earns, as every list and movement works it out: SQL fragments put into their
// statements, so each rule is written once.
#pragma once

#include <QString>

namespace movements::workpay {

// The pay of a work record (`record`: the alias of its accounts_dep.smena row): the good quantity
// (done less defects) times the rate, to 2 decimals.
QString recordPay(const char* record);

// The labour sum of a production line (`line`: the alias of its mnf_app.app_spec row): the rate
// times the quantity of every work record on the line's product, as money; NULL without records.
QString lineLabour(const char* line);

} // namespace movements::workpay
