// Receipt order lines: the order's header read-only and its lines (not yet accepted ones pale red); add lines by hand or from purchase requests, delete new ones, accept a line into stock with a double click.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataText.h"
#include "platform/ui/Grid.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TForm38 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm38(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void Button6Click();      // "Заявка": lines from the purchase requests being bought
    void Button1Click();      // "Добавить": the line editor
    void Button3Click();      // "Удалить": only a line not yet accepted
    void DBGridEh1DblClick(); // accepts the line into stock

    // The header: the current order of the order list, shown read-only.
    QGroupBox* GroupBox1;
    QLineEdit* DBEdit1; // Номер
    QLineEdit* DBEdit2; // Дата
    QLineEdit* DBEdit3; // Сопроводит. док-т
    QLineEdit* DBEdit4; // Контрагент
    platform::ui::DataText* DBText1; // Спецификация: the store, bold and centred

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button6; // "Заявка"
    QPushButton* Button1; // "Добавить"
    QPushButton* Button3; // "Удалить"
    QLineEdit* Edit1;     // without function
    QPushButton* Button4; // "Выход"

    // The lines of one order (parameter id_stock_in).
    platform::db::Dataset spec_in;

    // The order whose lines are shown (warehouse::showRawReceiptLines).
    int OrderId = 0;

private:
    ui::RecordHeader header_{QStringLiteral("Приходный ордер")};
};

extern ui::OnFirstUse<TForm38> Form38;

namespace warehouse {

// The lines of the receipt order, under its header (the current row of the receipt order list).
void showRawReceiptLines(int orderId);

} // namespace warehouse
