// Production orders: every production order line with what its material and paint need and the stores hold; launches a line into production.
#pragma once

#include "movements/Reservation.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class ProductionOrderLines : public ui::Screen {
    Q_OBJECT
public:
    explicit ProductionOrderLines(QWidget* parent = nullptr);

    // Launches the selected line: reserves its material and paint when the stores cover them;
    // otherwise raises an order for the missing blanks or a purchase request for the missing
    // material, and tells of missing paint.
    void launchLine();
    void addInHouseOrder(); // "На склад": a new in-house order of the login's person
    // "Очистить работы" (shown when the production journal opens the list): after a question,
    // undoes the production of the selected line; a line received into finished goods keeps it.
    void clearWorks();

    platform::ui::Grid* linesGrid;
    QPushButton* toStockButton;    // "На склад"
    QPushButton* clearWorksButton; // "Очистить работы": hidden, shown when the production journal opens the list
    QLineEdit* searchBox;          // without behaviour
    QPushButton* exitButton;       // "Выход"

    // Every production order line with its needs and stock (the opener opens and closes it).
    platform::db::Dataset orderLines;

private:
    movements::LineNeeds needsOfCurrentLine() const;
    void raiseForShortfall(qint64 lineId, const movements::LineNeeds& needs);
};

extern ui::OnFirstUse<ProductionOrderLines> productionOrderLines;

namespace production {

// "Заявки" as the menu opens it: the lines, each launched with a double click.
void showProductionOrders();
// "Заявки" as the production journal opens it: with "Очистить работы", enabled for a login that
// may do plant work.
void showProductionOrdersWithCleaning();

} // namespace production
