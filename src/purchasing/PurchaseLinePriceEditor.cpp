#include "purchasing/PurchaseLinePriceEditor.h"

#include "movements/PurchaseLines.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"

using platform::ui::connectHandler;

ui::OnFirstUse<PurchaseLinePriceEditor> purchaseLinePriceEditor;

namespace {

// A line taken onto stock ("На складе") by another workstation meanwhile keeps its price.

// Only an empty box is refused: a price of 0 is written.
const QString kNoPrice = QStringLiteral("Цена не может быть 0");

} // namespace

PurchaseLinePriceEditor::PurchaseLinePriceEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form66"));
    setWindowTitle(QStringLiteral("Ведение цены (66)"));
    ui::CardBuilder card(*this, QString());
    materialGroup = card.group();
    priceBox = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(320, 90));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    ui::installNumberFilter(priceBox, ui::NumberEntry::DecimalComma);
    connectHandler(saveButton, &QPushButton::clicked, this, &PurchaseLinePriceEditor::save);
}

void PurchaseLinePriceEditor::save()
{
    if (priceBox->text().trimmed().isEmpty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPrice);
        return;
    }
    auto& lines = *requestLines;
    if (!lines.active() || lines.isEmpty())
        return;
    const auto price = ui::readMoney(priceBox);
    if (!price)
        return;
    const int line = lines.field("id").asInt();
    // The new price and the request's new sum show at once; the lines stay on the repriced one.
    ui::writeAndReopen(lines, [&](platform::db::UnitOfWork& work) {
        movements::repricePurchaseLine(work, line, *price);
        if (requests->active())
            work.reopen(*requests);
    });
    closeModal(platform::ui::mrOk);
}

namespace purchasing {

bool editLinePrice(platform::db::Dataset& lines, platform::db::Dataset& requests)
{
    purchaseLinePriceEditor->requestLines = &lines;
    purchaseLinePriceEditor->requests = &requests;
    purchaseLinePriceEditor->materialGroup->setTitle(lines.field("ii_s_caption").asString());
    purchaseLinePriceEditor->priceBox->setText(platform::ui::editText(lines.field("gds_price")));
    return purchaseLinePriceEditor->showModal() == platform::ui::mrOk;
}

} // namespace purchasing
