/*
 * Holds the search, sorting, row colouring and column set that both item lists install on their
 * grids and datasets. The search box drives the dataset's client filter through searchFilter. It
 * combines the typed text with an optional base filter that is read through a pointer on each
 * keystroke, so a picker can change the base after installation.
 */
#include "items/ItemListCommon.h"

#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"

namespace itemlist {

namespace {

// The typed text becomes a substring match on marka and is inserted exactly as typed.
constexpr const char* kSearchPrefix = "marka like '%";
constexpr const char* kSearchSuffix = "%'";

} // namespace

QString searchFilter(const QString& base, const QString& literal)
{
    const QString name = QString::fromLatin1(kSearchPrefix) + literal + QString::fromLatin1(kSearchSuffix);
    // Base "tp_cnt>0" with "ab" gives "(tp_cnt>0) and marka like '%ab%'", and an empty base gives
    // only the like clause. The parentheses keep an "or" inside the base from binding to the like.
    return base.isEmpty() ? name : QLatin1Char('(') + base + QStringLiteral(") and ") + name;
}

void installItemListBehaviour(platform::ui::Grid* grid, QLineEdit* search, platform::db::Dataset& dataset,
                              const QString* baseFilter)
{
    ui::installSearch(
        search, dataset,
        [baseFilter](const QString& literal) { return searchFilter(baseFilter ? *baseFilter : QString(), literal); },
        ui::SearchKeys::B);
    if (baseFilter) {
        // An emptied box shows everything the picker offers, no more.
        platform::ui::connectHandler(search, &QLineEdit::textChanged, search, [baseFilter, &dataset](const QString& text) {
            // Only a non-empty base is put back; with no base, an emptied box is left to
            // installSearch.
            if (text.isEmpty() && !baseFilter->isEmpty()) {
                dataset.setFilter(*baseFilter);
                dataset.setFiltered(true);
            }
        });
    }
    // Each entry gives a field, its descending order and its ascending order. The name's ascending
    // order is kItemListSort, the same one openSorted applies.
    ui::installTitleSort(grid, {{QStringLiteral("marka"), QStringLiteral("marka DESC, s_nom ASC"), kItemListSort},
                                {QStringLiteral("s_nom"), QStringLiteral("s_nom DESC, marka ASC"),
                                 QStringLiteral("s_nom, marka ASC")}});
    grid->setRowBackground([&dataset](int row) -> std::optional<QColor> {
        // The index is looked up on every row. A dataset without a ral column gets no colouring.
        const int ral = dataset.fieldIndex(QStringLiteral("ral"));
        if (ral >= 0 && dataset.fieldAt(row, ral).asBool())
            return platform::ui::kPaleGreen;
        return std::nullopt;
    });
}

platform::ui::GridColumn centred(const QString& field, const QString& title, int width)
{
    platform::ui::GridColumn column;
    column.field = field;
    column.title = title;
    column.width = width;
    column.alignment = Qt::AlignHCenter;
    return column;
}

void addItemColumns(platform::ui::Grid* grid, int typeWidth)
{
    grid->addColumn(centred(QStringLiteral("s_identification"), QStringLiteral("Ед. изм."), 65));
    grid->addColumn(QStringLiteral("width"), QStringLiteral("Длина"), 65);
    grid->addColumn(QStringLiteral("thick"), QStringLiteral("Толщина"), 70);
    grid->addColumn(QStringLiteral("massa"), QStringLiteral("Масса"), 60);
    grid->addColumn(centred(QStringLiteral("s_ral"), QStringLiteral("Краска"), 60));
    grid->addColumn(QStringLiteral("ral_cons"), QStringLiteral("Расх. кр."), 70);
    grid->addColumn(QStringLiteral("s_type"), QStringLiteral("Тип ТМЦ"), typeWidth);
}

void openSorted(platform::db::Dataset& dataset)
{
    // The dataset is opened only when closed, so an open one keeps its filter; the sort is applied
    // either way.
    if (!dataset.active())
        dataset.open();
    dataset.setSort(kItemListSort);
}

} // namespace itemlist
