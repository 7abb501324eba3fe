// Nomenclature kinds list: kinds of items with their store; adds, changes and deletes them and opens the items of a kind.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class NomenclatureKindList : public ui::Screen {
    Q_OBJECT
public:
    explicit NomenclatureKindList(QWidget* parent = nullptr);

    void addKind();         // "Добавить"
    void changeKind();      // "Изменить"; also a double click
    void deleteKind();      // "Удалить"
    void showItemsOfKind(); // the ellipsis button of a row: the items of that kind

    platform::ui::Grid* kindsGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;
};

extern ui::OnFirstUse<NomenclatureKindList> nomenclatureKindList;

namespace reference {

// "Вид номенклатуры" as the menu opens it: the kinds, to add, change and delete, and their items.
void showNomenclatureKinds();

} // namespace reference
