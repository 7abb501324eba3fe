// Operation editor: one operation of a technological process (number, type, result, piece price).
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class TForm10 : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeUpdate = 0;
    static constexpr int kModeInsert = 1;

    explicit TForm10(QWidget* parent = nullptr);
    // Puts the focus on "Записать".
    void FormActivate() override;

    void Button3Click(); // "Записать"
    void Button4Click(); // "..." beside the type: the operation type picker

    // Shows the result with this id in the combo (-1: nothing chosen).
    void ShowResult(qint64 stateId);

    QLineEdit* Edit1; // № по порядку (digits only)
    QLineEdit* Edit2; // Операция (shown only; picked)
    QPushButton* Button4;
    platform::ui::LookupCombo* cb_operation_state; // Вид: results 0 and 1 only
    QLineEdit* Edit3; // Цена
    QPushButton* Button3; // Записать
    QPushButton* Button5; // Отмена

    // The results an operation can have (filtered to 0 and 1), and the next free number of a
    // process (parameter id_pt).
    platform::db::Dataset operation_state;
    platform::db::Dataset max_num;

    // The operation type chosen for the operation (0: none yet).
    int HeldOperationTypeId = 0;
    // The process's product and, for a new operation, the process: set by the entry points below.
    qint64 HeldProductId = 0;
    qint64 HeldProcessId = 0;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<TForm10> Form10;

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
