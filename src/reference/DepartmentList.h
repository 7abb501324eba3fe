// Departments list: departments with their parent and warehouse kind; adds, changes and deletes them.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class DepartmentList : public ui::Screen {
    Q_OBJECT
public:
    explicit DepartmentList(QWidget* parent = nullptr);

    void addDepartment(); // "Добавить"
    void changeDepartment(); // "Изменить"; also a double click
    void deleteDepartment(); // "Удалить"

    platform::ui::Grid* departmentsGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;
};

extern ui::OnFirstUse<DepartmentList> departmentList;

namespace reference {

// "Подразделения" as the menu opens it: the departments, to add, change and delete.
void showDepartments();

} // namespace reference
