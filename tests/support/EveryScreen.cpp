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
#include "purchasing/Unit59.h"
#include "purchasing/Unit60.h"
#include "purchasing/Unit61.h"
#include "purchasing/Unit62.h"
#include "purchasing/Unit63.h"
#include "purchasing/Unit66.h"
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
#include "warehouse/Unit36.h"
#include "warehouse/Unit37.h"
#include "warehouse/Unit38.h"
#include "warehouse/Unit39.h"
#include "warehouse/Unit40.h"
#include "warehouse/Unit46.h"
#include "warehouse/Unit47.h"
#include "warehouse/Unit48.h"
#include "warehouse/Unit50.h"
#include "warehouse/Unit51.h"
#include "warehouse/Unit53.h"
#include "warehouse/Unit54.h"
#include "warehouse/Unit57.h"
#include "warehouse/Unit65.h"

namespace testsupport {

void makeEveryScreen()
{
    mainWindowScreen.get();
    loginWindowScreen.get();
    operationEditor.get();
    itemList.get();
    secondItemList.get();
    processEditor.get();
    processList.get();
    itemEditor.get();
    orderList.get();
    orderLinesScreen.get();
    orderHeaderEditor.get();
    orderLineEditor.get();
    workRecordEditor.get();
    productionJournal.get();
    productionOrderLines.get();
    timeSheet.get();
    pieceRatePay.get();
    workerMonthRecords.get();
    Form59.get();
    Form60.get();
    Form61.get();
    Form62.get();
    Form63.get();
    Form66.get();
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
    Form36.get();
    Form37.get();
    Form38.get();
    Form39.get();
    Form40.get();
    Form46.get();
    Form47.get();
    Form48.get();
    Form50.get();
    Form51.get();
    Form53.get();
    Form54.get();
    Form57.get();
    Form65.get();
}

} // namespace testsupport
