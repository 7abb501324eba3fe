// Price editor: the unit price of one purchase line.
#pragma once

#include "ui/Screen.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class TForm66 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm66(QWidget* parent = nullptr);

    void Button1Click(); // "Записать": the price of the lines screen's current line

    QGroupBox* GroupBox1; // the line's material
    QLineEdit* Edit1;     // price
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена
};

extern ui::OnFirstUse<TForm66> Form66;
