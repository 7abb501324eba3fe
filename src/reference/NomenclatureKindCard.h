// Nomenclature kind card: the name of a kind and the store (department) that keeps its items.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"

#include <QLineEdit>
#include <QPushButton>

class NomenclatureKindCard : public ui::Screen {
    Q_OBJECT
public:
    explicit NomenclatureKindCard(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormClose() override;

    void save(); // "Записать"

    // Opens the department list (when closed), sorted by caption.
    void openDepartments();

    QLineEdit* nameBox; // Наименование
    platform::ui::LookupCombo* storeBox; // Склад
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The departments to choose from: the whole table, sorted by caption on the client.
    platform::db::Dataset departments;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<NomenclatureKindCard> nomenclatureKindCard;

namespace reference {

// The nomenclature kind card, empty, for a new kind (the store box on the first department); a
// save adds it to the kinds list. Returns whether it was saved.
bool addNomenclatureKind();
// The kind card showing these values, for a change of the kinds list's current row; a save writes
// it and reopens the list. Returns whether it was saved.
bool changeNomenclatureKind(const QString& caption, qint64 storeId);

} // namespace reference
