/*
 * Edits the header of a new finished-goods receipt order: a date that starts at today, a producing
 * department and a receiving store, each picked from its own department list. "Записать" inserts
 * the order row through ui::saveCard and rereads the order list given by newFinishedReceiptOrder.
 * That function opens the two lookup lists around the show and closes them after it.
 */
#include "warehouse/Unit54.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"

#include <QDate>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm54> Form54;

namespace {

// Producing departments are those of type -1; the stores below are types 0 and 1.
constexpr const char* kDepartments = R"sql(SELECT s_caption, s_type, id FROM cmn_department.department d where d.type =-1)sql";
constexpr const char* kStores = R"sql(SELECT s_caption, s_type, id FROM cmn_department.department d where d.type =0 or d.type=1)sql";

// id_accomp_doc is always written as '0'; the other three values come from fields_.
constexpr const char* kInsertOrder = R"sql(INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES(:date_in, '0', :id_jur_pers, :id_department))sql";

} // namespace

TForm54::TForm54(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), dep_from(dataModule->connection), dep_in(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Приход (54)"));
    dep_from.setSql(QString::fromUtf8(kDepartments));
    dep_in.setSql(QString::fromUtf8(kStores));

    ui::CardBuilder card(*this, QStringLiteral("Приходный ордер"));
    DateT = card.add(QStringLiteral("Дата:"), new platform::ui::DatePicker);
    lcb_dep_from = card.addLookup(QStringLiteral("Подразделение:"));
    lcb_dep_from->setList(&dep_from, QStringLiteral("id"), QStringLiteral("s_caption"));
    lcb_stock = card.addLookup(QStringLiteral("Склад отгрузки:"));
    lcb_stock->setList(&dep_in, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(400, 140));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // A department and a store must be chosen ("Все поля должны быть заполнены!"); nothing is
    // written without them.
    fields_.computed(QStringLiteral("date_in"), [this] { return DateT->date(); });
    fields_.key(lcb_dep_from, QStringLiteral("id_jur_pers"), ui::CardFields::Required);
    fields_.key(lcb_stock, QStringLiteral("id_department"), ui::CardFields::Required);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm54::Button1Click);
}

void TForm54::FormActivate()
{
    // Each show starts on today's date.
    DateT->setDate(QDate::currentDate());
    dep_from.open();
    dep_in.open();
}

void TForm54::Button1Click()
{
    // The new order is the newest: the list shows it first.
    ui::saveCard(*this, fields_, {kInsertOrder, QString(), orders_}, true);
}

namespace warehouse {

bool newFinishedReceiptOrder(platform::db::Dataset& orders)
{
    TForm54& editor = *Form54;
    editor.orders_ = &orders;
    editor.Tag = 1;
    editor.dep_from.open();
    editor.dep_in.open();
    const int result = editor.showModal();
    editor.dep_in.close();
    editor.dep_from.close();
    // True only when the save closed the editor with mrOk; Отмена gives false.
    return result == platform::ui::mrOk;
}

} // namespace warehouse
