#include "app/Startup.h"

#include "app/StyleFile.h"
#include "app/Unit1.h"
#include "app/Unit23.h"
#include "data/Unit6.h"
#include "items/Unit10.h"
#include "items/Unit3.h"
#include "items/Unit303.h"
#include "items/Unit33.h"
#include "items/Unit4.h"
#include "items/Unit7.h"
#include "orders/Unit41.h"
#include "orders/Unit42.h"
#include "orders/Unit43.h"
#include "orders/Unit44.h"
#include "platform/ui/Application.h"
#include "platform/ui/LiveLists.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/StyleManager.h"
#include "ui/StockLedgerEntry.h"
#include "production/Unit11.h"
#include "production/Unit45.h"
#include "production/Unit55.h"
#include "production/Unit67.h"
#include "production/Unit68.h"
#include "production/Unit69.h"
#include "purchasing/Unit59.h"
#include "purchasing/Unit60.h"
#include "purchasing/Unit61.h"
#include "purchasing/Unit62.h"
#include "purchasing/Unit63.h"
#include "purchasing/Unit66.h"
#include "reference/Unit14.h"
#include "reference/Unit2.h"
#include "reference/Unit26.h"
#include "reference/Unit27.h"
#include "reference/Unit28.h"
#include "reference/Unit29.h"
#include "reference/Unit30.h"
#include "reference/Unit31.h"
#include "reference/Unit32.h"
#include "reference/Unit34.h"
#include "reference/Unit35.h"
#include "reference/Unit58.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "warehouse/StockLedgerScreen.h"
#include "warehouse/Unit36.h"
#include "warehouse/Unit37.h"
#include "warehouse/Unit38.h"
#include "warehouse/Unit39.h"
#include "warehouse/Unit40.h"
#include "warehouse/Unit65.h"
#include "warehouse/Unit46.h"
#include "warehouse/Unit47.h"
#include "warehouse/Unit48.h"
#include "warehouse/Unit50.h"
#include "warehouse/Unit51.h"
#include "warehouse/Unit53.h"
#include "warehouse/Unit54.h"
#include "warehouse/Unit57.h"

#include <future>

namespace {

// Creates one screen and runs its window set-up.
template <typename T>
void create(T*& global)
{
    global = new T;
    global->FormCreate();
}

void createOtherScreens();

template <typename T>
void destroy(T*& global)
{
    delete global;
    global = nullptr;
}

} // namespace

void applyStyleFromFile()
{
    platform::ui::StyleManager::apply(readStyleFile(platform::ui::Application::styleFilePath()), true);
}

bool createScreens()
{
    create(Form1); // creates DataModule6 and Form23 first
    platform::ui::Application::setMainWindow(Form23);
    // The design-time connection opens while the other screens are created (no screen touches
    // the database before the login window is active); its failure is told once they exist.
    std::future<void> connected =
        std::async(std::launch::async, [] { DataModule6->openDesignTimeConnection(); });
    createOtherScreens();
    ui::setItemLedgerEntry(warehouse::showItemLedger);
    try {
        connected.get();
    } catch (...) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      QStringLiteral("Подключение к БД отсутсвует (Data Source: %1)")
                                          .arg(QString::fromLatin1(kDefaultDataSource)));
        platform::ui::Application::terminate();
        return false;
    }
    platform::ui::LiveLists::instance().follow(DataModule6->ADO_DB);
    return true;
}

namespace {

void createOtherScreens()
{
    // The remaining screens, in their fixed order: TForm2, TForm3, TForm4, TForm5, TForm7, TForm8,
    // TForm9, TForm10, TForm11, TForm14, TForm26, TForm27, TForm28, TForm29, TForm30, TForm31,
    // TForm32, TForm33, TForm34, TForm35, TForm36, TForm37, TForm38, TForm39, TForm40, TForm41,
    // TForm42, TForm43, TForm44, TForm45, TForm46, TForm47, TForm48, TForm50, TForm51, TForm303,
    // TForm53, TForm54, TForm55, TForm57, TForm58, TForm59, TForm60, TForm61, TForm62, TForm63,
    // TForm65, TForm66. Each screen module adds its line here in that order.
    create(Form2);
    create(Form3);
    create(Form4);
    create(Form5);
    create(Form7);
    create(Form8);
    create(Form9);
    create(Form10);
    create(Form11);
    create(Form14);
    create(Form26);
    create(Form27);
    create(Form28);
    create(Form29);
    create(Form30);
    create(Form31);
    create(Form32);
    create(Form33);
    create(Form34);
    create(Form35);
    create(Form36);
    create(Form37);
    create(Form38);
    create(Form39);
    create(Form40);
    create(Form41);
    create(Form42);
    create(Form43);
    create(Form44);
    create(Form45);
    create(Form46);
    create(Form47);
    create(Form48);
    create(Form50);
    create(Form51);
    create(Form303);
    create(Form53);
    create(Form54);
    create(Form55);
    create(Form57);
    create(Form58);
    create(Form59);
    create(Form60);
    create(Form61);
    create(Form62);
    create(Form63);
    create(Form65);
    create(Form66);

    // Screens added to the program later, after all of the fixed order: the time sheet, the
    // piece-rate pay and a worker's records of the month.
    create(Form67);
    create(Form68);
    create(Form69);
}

} // namespace

bool startProgram()
{
    applyStyleFromFile();
    if (!createScreens())
        return false;
    Form23->show();
    return true;
}

void destroyScreens()
{
    // In the reverse order of creation.
    ui::setItemLedgerEntry({});
    warehouse::destroyStockLedgerScreens();
    destroy(Form69);
    destroy(Form68);
    destroy(Form67);
    destroy(Form66);
    destroy(Form65);
    destroy(Form63);
    destroy(Form62);
    destroy(Form61);
    destroy(Form60);
    destroy(Form59);
    destroy(Form58);
    destroy(Form57);
    destroy(Form55);
    destroy(Form54);
    destroy(Form53);
    destroy(Form303);
    destroy(Form51);
    destroy(Form50);
    destroy(Form48);
    destroy(Form47);
    destroy(Form46);
    destroy(Form45);
    destroy(Form44);
    destroy(Form43);
    destroy(Form42);
    destroy(Form41);
    destroy(Form40);
    destroy(Form39);
    destroy(Form38);
    destroy(Form37);
    destroy(Form36);
    destroy(Form35);
    destroy(Form34);
    destroy(Form33);
    destroy(Form32);
    destroy(Form31);
    destroy(Form30);
    destroy(Form29);
    destroy(Form28);
    destroy(Form27);
    destroy(Form26);
    destroy(Form14);
    destroy(Form11);
    destroy(Form10);
    destroy(Form9);
    destroy(Form8);
    destroy(Form7);
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form23);
    destroy(Form1);
    destroy(DataModule6);
}
