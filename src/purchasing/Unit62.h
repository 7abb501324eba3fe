// Purchase request lines: the request read-only and its lines; add and delete lines, move a line between "Оформление" and "Закупка", reprice it.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TForm62 : public ui::Screen {
    Q_OBJECT
public:
    // Line states.

    explicit TForm62(QWidget* parent = nullptr);
    void FormActivate() override;

    void Button1Click();      // "Добавить": the line editor
    void Button3Click();      // "Удалить": only a line in "Оформление"
    void DBGridEh1DblClick(); // moves the line between "Оформление" and "Закупка"
    void PriceClick();        // the "Цена" cell's button: the price editor

    // The header: the current request of the list the lines were opened from, shown read-only.
    QGroupBox* GroupBox1;
    QLineEdit* DBEdit1; // Номер
    QLineEdit* DBEdit2; // Контрагент
    QLineEdit* DBEdit3; // Исполнитель
    QLineEdit* DBEdit4; // Дата отгр.
    QLabel* Label6;     // Спецификация:

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button3;
    QLineEdit* Edit2; // without function
    QPushButton* Button4;

    // The lines of one request (parameter id_purchase_doc).
    platform::db::Dataset purchase_spec;

    // The request whose lines are shown and the list it was opened from (its current row: the
    // request; read again, for its sum, by every action that changes lines), set by
    // purchasing::showRequestLines.
    int HeldRequestId = 0;
    platform::db::Dataset* Requests = nullptr;

private:
    ui::RecordHeader header_{QStringLiteral("Заявка")};
    int priceColumn_ = -1;
};

extern ui::OnFirstUse<TForm62> Form62;

namespace purchasing {

// The lines of the request `requestId`, the current row of `requests` (its header; read again in
// the same round trip by every action that changes the request's sum).
void showRequestLines(int requestId, platform::db::Dataset& requests);

} // namespace purchasing
