#include "purchasing/Unit66.h"

#include "movements/PurchaseLines.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm66> Form66;

namespace {

// A line taken onto stock ("На складе") by another workstation meanwhile keeps its price.

// Only an empty box is refused: a price of 0 is written.
const QString kNoPrice = QStringLiteral("Цена не может быть 0");

} // namespace

TForm66::TForm66(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Ведение цены (66)"));
    ui::CardBuilder card(*this, QString());
    GroupBox1 = card.group();
    Edit1 = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(320, 90));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    ui::installNumberFilter(Edit1, ui::NumberEntry::DecimalComma);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm66::Button1Click);
}

void TForm66::Button1Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPrice);
        return;
    }
    auto& lines = *Lines;
    if (!lines.active() || lines.isEmpty())
        return;
    const auto price = ui::readMoney(Edit1);
    if (!price)
        return;
    const int line = lines.field("id").asInt();
    // The new price and the request's new sum show at once; the lines stay on the repriced one.
    ui::writeAndReopen(lines, [&](platform::db::UnitOfWork& work) {
        movements::repricePurchaseLine(work, line, *price);
        if (Requests->active())
            work.reopen(*Requests);
    });
    closeModal(platform::ui::mrOk);
}

namespace purchasing {

bool editLinePrice(platform::db::Dataset& lines, platform::db::Dataset& requests)
{
    Form66->Lines = &lines;
    Form66->Requests = &requests;
    Form66->GroupBox1->setTitle(lines.field("ii_s_caption").asString());
    Form66->Edit1->setText(platform::ui::editText(lines.field("gds_price")));
    return Form66->showModal() == platform::ui::mrOk;
}

} // namespace purchasing
