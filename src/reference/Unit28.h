// Nomenclature kinds list: kinds of items with their store; adds, changes and deletes them and opens the items of a kind.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class TForm28 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);

    void Button5Click(); // "Добавить"
    void Button2Click(); // "Изменить"; also a double click
    void Button3Click(); // "Удалить"
    void ItemsClick();   // the ellipsis button of a row: the items of that kind

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button5;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // search
    QPushButton* Button4;
};

extern ui::OnFirstUse<TForm28> Form28;

namespace reference {

// "Вид номенклатуры" as the menu opens it: the kinds, to add, change and delete, and their items.
void showNomenclatureKinds();

} // namespace reference
