// Item editor: name, unit, nomenclatureKinds kind, type, sizes, mass and paint consumption of one item.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"

#include <QLineEdit>
#include <QPushButton>

class ItemEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeInsert = 1;
    static constexpr int kModeUpdate = 2;

    explicit ItemEditor(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void save(); // "Записать"

    // The lists of the three lookup boxes (each opened when closed) and their closing.
    void openLookupLists();
    void closeLookupLists();
    // Shows the item type of this id in typeBox (type 0, the raw material, included);
    // -1 shows none.
    void showType(qint64 type);

    QLineEdit* nameBox; // Наименование
    platform::ui::LookupCombo* unitBox;
    platform::ui::LookupCombo* nomenclatureKindBox;
    platform::ui::LookupCombo* typeBox; // the item type
    QLineEdit* lengthBox; // Длина (мм)
    QLineEdit* thicknessBox; // Толщина (мм)
    QLineEdit* massBox; // Масса
    QLineEdit* paintUseBox; // Расход краски
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    platform::db::Dataset units;
    platform::db::Dataset nomenclatureKinds;
    platform::db::Dataset itemTypes;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<ItemEditor> itemEditor;

namespace items {

// The item editor on a new item of the nomenclatureKinds kind `nomKind` (-1: none); the type and unit
// boxes keep what they showed last.
void addItem(int nomKind);

// What the item editor shows of an item being changed (the item list's current item): the texts
// of its boxes and the ids of its kind, type (-1: none) and unit.
struct ItemCard {
    QString name;
    QString mass;
    QString width;
    QString thickness;
    QString paintUse;
    qint64 nomKind = -1;
    qint64 type = -1;
    qint64 unit = 0;
};
void changeItem(const ItemCard& item);

} // namespace items
