/*
 * Forces every screen of the program to exist by calling get() once on each global screen holder,
 * for tests that must look at all of them. Nothing is done with the results; the calls matter only
 * for the creation they cause, in the order listed. A screen missing from this list stays
 * uncreated until something else uses it, so tests over every screen would not see it. The list
 * follows the module folders of the includes: items, orders, production, purchasing, reference,
 * then warehouse.
 */
#include "support/EveryScreen.h"

#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "items/OperationEditor.h"
#include "items/ItemList.h"
#include "items/SecondItemList.h"
#include "items/ProcessEditor.h"
#include "items/ProcessList.h"
#include "items/ItemEditor.h"
#include "orders/OrderList.h"
#include "orders/OrderLines.h"
#include "orders/OrderHeaderEditor.h"
#include "orders/OrderLineEditor.h"
#include "production/WorkRecordEditor.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"
#include "production/TimeSheet.h"
#include "production/PieceRatePay.h"
#include "production/WorkerMonthRecords.h"
#include "purchasing/MaterialDemand.h"
#include "purchasing/PurchaseRequestList.h"
#include "purchasing/PurchaseRequestHeaderEditor.h"
#include "purchasing/PurchaseRequestLines.h"
#include "purchasing/PurchaseLineEditor.h"
#include "purchasing/PurchaseLinePriceEditor.h"
#include "reference/CounterpartyCard.h"
#include "reference/WorkerCard.h"
#include "reference/PositionList.h"
#include "reference/PositionCard.h"
#include "reference/NomenclatureKindList.h"
#include "reference/NomenclatureKindCard.h"
#include "reference/DepartmentList.h"
#include "reference/DepartmentCard.h"
#include "reference/RoleList.h"
#include "reference/CounterpartyList.h"
#include "reference/RoleAdministration.h"
#include "reference/WorkerList.h"
#include "reference/RoleCard.h"
#include "reference/OperationTypeList.h"
#include "reference/OperationTypeCard.h"
#include "warehouse/RawStock.h"
#include "warehouse/RawReceiptOrderList.h"
#include "warehouse/RawReceiptLines.h"
#include "warehouse/RawReceiptHeaderEditor.h"
#include "warehouse/RawReceiptLineEditor.h"
#include "warehouse/CurrentProduction.h"
#include "warehouse/MaterialIssue.h"
#include "warehouse/ProductReserve.h"
#include "warehouse/FinishedStock.h"
#include "warehouse/FinishedReceiptOrderList.h"
#include "warehouse/FinishedReceiptLines.h"
#include "warehouse/FinishedReceiptHeaderEditor.h"
#include "warehouse/IssueStorePicker.h"
#include "warehouse/PurchaseLinePicker.h"

namespace testsupport {

void makeEveryScreen()
{
    // The main and login windows come first, before the module screens.
    mainWindowScreen.get();
    loginWindowScreen.get();
    // Screens from items/: operations, item lists, processes and the item editor.
    operationEditor.get();
    itemList.get();
    secondItemList.get();
    processEditor.get();
    processList.get();
    itemEditor.get();
    // Screens from orders/: the list, its lines and the header and line editors.
    orderList.get();
    orderLinesScreen.get();
    orderHeaderEditor.get();
    orderLineEditor.get();
    // Screens from production/: work records, the journal, order lines, time sheet, piece-rate pay
    // and monthly records.
    workRecordEditor.get();
    productionJournal.get();
    productionOrderLines.get();
    timeSheet.get();
    pieceRatePay.get();
    workerMonthRecords.get();
    // Screens from purchasing/: material demand and the purchase request list, header, lines and
    // editors.
    materialDemand.get();
    purchaseRequestList.get();
    purchaseRequestHeaderEditor.get();
    purchaseRequestLines.get();
    purchaseLineEditor.get();
    purchaseLinePriceEditor.get();
    // Screens from reference/: counterparties, workers, positions, nomenclature kinds,
    // departments, roles and operation types.
    counterpartyCard.get();
    workerCard.get();
    positionList.get();
    positionCard.get();
    nomenclatureKindList.get();
    nomenclatureKindCard.get();
    departmentList.get();
    departmentCard.get();
    roleList.get();
    counterpartyList.get();
    roleAdministration.get();
    workerList.get();
    roleCard.get();
    operationTypeList.get();
    operationTypeCard.get();
    // Screens from warehouse/: raw and finished stock, receipts, current production, material
    // issue and reserves.
    rawStock.get();
    rawReceiptOrderList.get();
    rawReceiptLines.get();
    rawReceiptHeaderEditor.get();
    rawReceiptLineEditor.get();
    currentProduction.get();
    materialIssue.get();
    productReserve.get();
    finishedStock.get();
    finishedReceiptOrderList.get();
    finishedReceiptLines.get();
    finishedReceiptHeaderEditor.get();
    // The two pickers from warehouse/ close the list.
    issueStorePicker.get();
    purchaseLinePicker.get();
}

} // namespace testsupport
