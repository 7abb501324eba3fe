// Fixture of the process screens' tests: the demo plant, the process list opened from the main
// menu, the process editor opened on a process or on a new one, and what the database holds.
#pragma once

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/OperationEditor.h"
#include "items/ProcessEditor.h"
#include "items/ProcessList.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include <functional>
#include <string>

namespace processtest {

using testsupport::cell;

inline QString title(platform::ui::Grid* grid, int column)
{
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

// Demo processes: 4 "Изготовление шкафа ШР-1" (product 12, material 9, four operations summing to
// 114.5), 7 "Изготовление полки ПЛ-800" (three operations, none in production), 8 without operations.
class ProcessScreensTest : public testsupport::DemoAppTest {
protected:
    platform::db::Dataset& processes() { return dataModule->processes; }
    platform::db::Dataset& operations() { return dataModule->operations; }

    // The process list as the main menu opens it.
    void withList(const std::function<void(ProcessList&)>& drive)
    {
        host.once<ProcessList>([drive](ProcessList& list) { drive(list); });
        mainWindowScreen->processesCommand->trigger();
    }
    // The process editor on an existing process ("Изменить" in the list).
    void withProcess(int processId, const std::function<void(ProcessEditor&)>& drive)
    {
        withList([&](ProcessList& list) {
            ASSERT_TRUE(processes().locate("id", processId)) << "process " << processId << " not listed";
            host.once<ProcessEditor>([drive](ProcessEditor& editor) { drive(editor); });
            list.changeButton->click();
        });
    }
    // The process editor on a new process ("Добавить" in the list).
    void withNewProcess(const std::function<void(ProcessEditor&)>& drive)
    {
        withList([&](ProcessList& list) {
            host.once<ProcessEditor>([drive](ProcessEditor& editor) { drive(editor); });
            list.addButton->click();
        });
    }
    // A product and a material as the pickers would hand them back.
    static void chooseItems(ProcessEditor& editor, qint64 productId, const QString& product, qint64 materialId,
                            const QString& material)
    {
        editor.productBox->setText(product);
        editor.productId = productId;
        editor.materialBox->setText(material);
        editor.materialId = materialId;
    }

    // "Добавить" in the editor, and in the operation editor a type and result as chosen, a price
    // as typed, "Записать".
    void addOperation(ProcessEditor& editor, int typeId, const QString& typeCaption, qint64 result, const QString& price)
    {
        host.once<OperationEditor>([=](OperationEditor& operation) {
            operation.operationTypeBox->setText(typeCaption);
            operation.operationTypeId = typeId;
            operation.showResult(result);
            operation.priceBox->setText(price);
            operation.saveButton->click();
        });
        editor.addButton->click();
    }

    // What the database holds (as std::string, so that a failure prints it readably).
    std::string header(qint64 processId) const
    {
        return value(QStringLiteral("select concat(s_caption, '|', id_inventory_items, '|', id_gds) "
                                    "from mnf_proc_tech.proc_tech where id = %1")
                         .arg(processId))
            .toStdString();
    }
    int processCount() const { return value("select count(*) from mnf_proc_tech.proc_tech").toInt(); }
    // "orderby:type:state:price:product" of each operation, in number order.
    std::string operationsOf(qint64 processId) const
    {
        return value(QStringLiteral("select coalesce(string_agg(concat(orderby, ':', id_type, ':', id_state, ':', "
                                    "price::numeric(15,2), ':', id_inventory_items), ' ' order by orderby), '') "
                                    "from mnf_operation.operation where id_proc_tech = %1")
                         .arg(processId))
            .toStdString();
    }
};

} // namespace processtest
