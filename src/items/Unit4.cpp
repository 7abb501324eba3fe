#include "items/Unit4.h"

#include "data/DataModule.h"
#include "items/Unit33.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm4> Form4;

namespace {

constexpr const char* kDeleteProcess = R"sql(delete from mnf_proc_tech.proc_tech where id=:id)sql";

const QString kDeleteQuestion = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");

// The product name begins with the typed text.
const QString kSearchPrefix = QStringLiteral("s_ii like '");
const QString kSearchSuffix = QStringLiteral("%'");

platform::db::Dataset& processes()
{
    return dataModule->processes;
}

} // namespace

TForm4::TForm4(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Техпроцессы (4)"));
    auto& list = processes();
    DBGrid1 = new platform::ui::Grid(&list, {
        {"id", "Номер", 60},
        {"s_ii", "Изделие", 240},
        {"s_gds", "Материал", 235},
        {"s_caption", "Наименование", 250},
        {"full_price", "Цена", 80}});

    ui::buildListScreen(*this, DBGrid1, QSize(900, 520), {Button1, Button2, Button3, Edit1, Button9});

    ui::installSearch(Edit1, list, kSearchPrefix, kSearchSuffix, ui::SearchKeys::A);
    // A click on a title sorts by it: descending unless the list is sorted descending already.
    ui::installTitleSort(DBGrid1, {
                                      {QStringLiteral("id"), QStringLiteral("id DESC, s_ii ASC"), QStringLiteral("id ASC")},
                                      {QStringLiteral("s_ii"), QStringLiteral("s_ii DESC, id ASC"), QStringLiteral("s_ii ASC")},
                                      {QStringLiteral("s_caption"), QStringLiteral("s_caption DESC, s_ii, id ASC"),
                                       QStringLiteral("s_caption  ASC")},
                                      {QStringLiteral("full_price"), QStringLiteral("full_price DESC, s_ii, id ASC"),
                                       QStringLiteral("full_price, s_ii, id ASC")},
                                  });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
}

void TForm4::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
    // A search text left from an earlier use replaces any filter the opener set.
    if (!Edit1->text().trimmed().isEmpty())
        ui::applySearch(processes(), kSearchPrefix, kSearchSuffix, Edit1->text());
}

void TForm4::setHeldItem(qint64 itemId, const QString& itemName)
{
    HeldItemId = itemId;
    HeldItemName = itemName;
}

void TForm4::Button1Click()
{
    const qint64 created = Tag == kModeOfItem ? items::editNewProcessOf(HeldItemId, HeldItemName) : items::editNewProcess();
    // Operations added to the new process change its price: show the list fresh, on that process.
    if (created != 0) {
        ui::refresh(processes());
        processes().locate(QStringLiteral("id"), created);
    }
}

void TForm4::Button2Click()
{
    auto& list = processes();
    if (!list.active() || list.isEmpty())
        return;
    const int recNo = list.recNo();
    items::editProcess({list.field("id").asInt64(), list.field("id_inventory_items").asInt64(),
                        list.field("id_gds").asInt64(), list.field("s_ii").asString().trimmed(),
                        list.field("s_caption").asString().trimmed(), list.field("s_gds").asString().trimmed()});
    // Prices and names may have changed.
    list.close();
    list.open();
    if (!list.isEmpty())
        list.setRecNo(recNo);
}

void TForm4::Button3Click()
{
    auto& list = processes();
    if (!list.active() || list.isEmpty())
        return;
    // The operations of the process go with it (the database cascades).
    ui::deleteCurrentRow(list, QString::fromLatin1(kDeleteProcess), kDeleteQuestion);
}

namespace items {

ItemProcessesList& processListOfItems()
{
    return *Form4;
}

void showProcesses()
{
    Form4->Tag = TForm4::kModeList;
    dataModule->processes.open();
    // A list opened from the menu shows its add and delete buttons again (a picker may have hidden them).
    Form4->Button1->setVisible(true);
    Form4->Button3->setVisible(true);
    Form4->showModal();
    dataModule->processes.close();
}

} // namespace items
