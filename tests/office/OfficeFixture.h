// The fixture month of the office views: work records of March 2024 on the demo plant (the demo's
// own records are of the last weeks), the time sheet made from them by the server's rule, and a
// record on each side of the month.
//
//   date        shift  worker    product / operation                        qty  defects  rate    hours  pay
//   2024-03-01  1      Попов     Заготовка корпуса ШР-1 / Гибка (2)         40   2        12.5    6      475.00
//   2024-03-01  1      Попов     Заготовка корпуса ШР-1 / Резка (1)         10   0        15      2      150.00
//   2024-03-02  4      Попов     Заготовка корпуса ШР-1 / Гибка (2)         8    0        12.5    4      100.00  (Saturday, overtime)
//   2024-03-04  2      Лебедев   Кронштейн КР-40 окрашенный / Резка (11)    7    0        1.2345  6      8.64
//   2024-03-05  2      Лебедев   Кронштейн КР-40 окрашенный / Резка (11)    1    0        1.2345  5      1.23
//   2024-03-31  1      Степанов  Кронштейн КР-40 окрашенный / Гибка (12)    20.5 1        3.5     8      68.25   (Sunday)
//   2024-02-29  2      Лебедев   (February)                                                         7
//   2024-04-01  1      Попов     (April)                                                            8
#pragma once

#include "support/AppFixture.h"

namespace testsupport {

class OfficeTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        if (HasFatalFailure())
            return;
        sql(R"(
insert into accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, id_doc, id_doc_item) values
  ('2024-03-01', 1, 5, 9,  2,  12.5,   40,   2, 6, 'ok', 1, 2),
  ('2024-03-01', 1, 5, 9,  1,  15,     10,   0, 2, 'ok', 1, 2),
  ('2024-03-02', 4, 5, 9,  2,  12.5,   8,    0, 4, 'ok', 1, 2),
  ('2024-03-04', 2, 6, 13, 11, 1.2345, 7,    0, 6, 'no', 2, 4),
  ('2024-03-05', 2, 6, 13, 11, 1.2345, 1,    0, 5, 'no', 2, 4),
  ('2024-03-31', 1, 9, 13, 12, 3.5,    20.5, 1, 8, 'no', 2, 4),
  ('2024-02-29', 2, 6, 13, 11, 1.2345, 3,    0, 7, 'no', 2, 4),
  ('2024-04-01', 1, 5, 9,  2,  12.5,   5,    0, 8, 'no', 1, 2);
select accounts_dep.apply_time_sheet(w_id, smena, data)
  from (select distinct w_id, smena, data from accounts_dep.smena where data < '2025-01-01') r;
)");
    }

    static constexpr int kPopov = 5;
    static constexpr int kLebedev = 6;
    static constexpr int kStepanov = 9;
};

} // namespace testsupport
