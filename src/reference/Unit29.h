// Nomenclature kind card: the name of a kind and the store (department) that keeps its items.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"

#include <QLineEdit>
#include <QPushButton>

class TForm29 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormClose() override;

    void Button1Click(); // "Записать"

    // Opens the department list (when closed), sorted by caption.
    void OpenDepartments();

    QLineEdit* Edit1; // Наименование
    platform::ui::LookupCombo* p_department; // Склад
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена

    // The departments to choose from: the whole table, sorted by caption on the client.
    platform::db::Dataset cb_department;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<TForm29> Form29;

namespace reference {

// The nomenclature kind card, empty, for a new kind (the store box on the first department); a
// save adds it to the kinds list. Returns whether it was saved.
bool addNomenclatureKind();
// The kind card showing these values, for a change of the kinds list's current row; a save writes
// it and reopens the list. Returns whether it was saved.
bool changeNomenclatureKind(const QString& caption, qint64 storeId);

} // namespace reference
