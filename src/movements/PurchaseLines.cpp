/*
 * Writes purchase lines inside the caller's unit of work: moving a line between drawing-up and
 * buying, repricing it and deleting it. Each write has a WHERE guard, so a line changed meanwhile
 * is left as it is.
 */
#include "movements/PurchaseLines.h"

namespace movements {

namespace {

// Moves only while the line is still in the state the screen showed and its price is nonzero.
constexpr const char* kMoveLine =
    R"sql(UPDATE stk_purchase.purchase_spec SET state=:state WHERE id=:id and state=:shown and gds_price<>0)sql";
constexpr const char* kSetPrice =
    R"sql(UPDATE stk_purchase.purchase_spec SET gds_price=:gds_price where id=:id and state<>2)sql";
constexpr const char* kDeleteLine =
    R"sql(delete from stk_purchase.purchase_spec where id=:id and state=0 returning id)sql";

} // namespace

const char* const kPurchaseLineStateCaption = R"sql(case
when ps.state=0 then 'Оформление'
when ps.state=1 then 'Закупка'
else 'На складе' end as s_state)sql";

void movePurchaseLine(platform::db::UnitOfWork& work, int lineId, int shownState)
{
    // A line shown in drawing-up goes to buying; any other shown state sends it back to
    // drawing-up.
    work.exec(QString::fromLatin1(kMoveLine), {{QStringLiteral("state"), shownState == kDrawingUp ? kBuying : kDrawingUp},
                                                {QStringLiteral("id"), lineId},
                                                {QStringLiteral("shown"), shownState}});
}

void repricePurchaseLine(platform::db::UnitOfWork& work, int lineId, const platform::db::Decimal& price)
{
    work.exec(QString::fromLatin1(kSetPrice), {{QStringLiteral("gds_price"), price}, {QStringLiteral("id"), lineId}});
}

// Only a line in state 0 is deleted; the result is empty otherwise, which tells the caller whether
// it was.
std::shared_ptr<const platform::db::Result> deletePurchaseLine(platform::db::UnitOfWork& work, int lineId)
{
    return work.query(QString::fromLatin1(kDeleteLine), {{QStringLiteral("id"), lineId}});
}

} // namespace movements
