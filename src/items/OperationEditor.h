// Operation editor: one operation of a technological process (number, type, result, piece price).
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class OperationEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeUpdate = 0;
    static constexpr int kModeInsert = 1;

    explicit OperationEditor(QWidget* parent = nullptr);
    // Puts the focus on "Записать".
    void FormActivate() override;

    void save(); // "Записать"
    void pickOperationType(); // "..." beside the type: the operation type picker

    // Shows the result with this id in the combo (-1: nothing chosen).
    void showResult(qint64 stateId);

    QLineEdit* numberBox; // № по порядку (digits only)
    QLineEdit* operationTypeBox; // Операция (shown only; picked)
    QPushButton* pickOperationTypeButton;
    platform::ui::LookupCombo* resultBox; // Вид: results 0 and 1 only
    QLineEdit* priceBox; // Цена
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The results an operation can have (filtered to 0 and 1), and the next free number of a
    // process (parameter id_pt).
    platform::db::Dataset operationResults;
    platform::db::Dataset nextNumber;

    // The operation type chosen for the operation (0: none yet).
    int operationTypeId = 0;
    // The process's product and, for a new operation, the process: set by the entry points below.
    qint64 productId = 0;
    qint64 processId = 0;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<OperationEditor> operationEditor;

namespace items {

// The operation editor on a new operation of the process `processId` (of the product
// `productId`), numbered next after the process's last one; a written operation is listed in the
// process editor's operations (dataModule->operations).
void addOperation(qint64 processId, qint64 productId);

// What the operation editor shows of an operation being changed (the current one of
// dataModule->operations): its type, number, type name, price text and result.
struct OperationCard {
    int typeId = 0;
    QString number;
    QString typeName;
    QString price;
    qint64 resultId = -1;
};
void changeOperation(qint64 productId, const OperationCard& operation);

} // namespace items
