// Positions list: job titles with their department; adds, changes and deletes them.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class PositionList : public ui::Screen {
    Q_OBJECT
public:
    explicit PositionList(QWidget* parent = nullptr);

    void addPosition(); // "Добавить"
    void changePosition(); // "Изменить"; also a double click
    void deletePosition(); // "Удалить"

    platform::ui::Grid* positionsGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;
};

extern ui::OnFirstUse<PositionList> positionList;

namespace reference {

// "Должности" as the menu opens it: the positions, to add, change and delete.
void showPositions();

} // namespace reference
