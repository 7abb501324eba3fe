// Counterparty card: short and full name, ИНН and ОГРН of one counterparty, stored as typed.
#pragma once

#include "ui/Screen.h"
#include "ui/CardScreen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm14 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);

    // "Записать": Tag 1 inserts a counterparty, any other Tag changes the current one of the list.
    void Button5Click();

    QLineEdit* Edit2; // Наименование (short name)
    QLineEdit* Edit1; // Полное наимен. (full name)
    QLineEdit* Edit3; // ИНН
    QLineEdit* Edit4; // ОГРН
    QPushButton* Button5; // Записать
    QPushButton* Button6; // Отмена

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<TForm14> Form14;
