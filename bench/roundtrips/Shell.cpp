// Logging in, the version gate, opening a list from the main menu.
#include "RoundTrips.h"

#include "app/VersionGate.h"
#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "orders/OrderList.h"

namespace roundtrips {

void addShellActions(std::vector<Action>& actions, Plant& plant)
{
    auto& host = plant.ui.host;
    actions.push_back({"log in (master)", false, nullptr,
                       [&host] {
                           // Arranges for the main window opened by the login to be closed with
                           // mrCancel.
                           host.closeWith<MainWindow>(platform::ui::mrCancel);
                           loginWindowScreen->loginBox->setText(QStringLiteral("master"));
                           loginWindowScreen->passwordBox->setText(QStringLiteral("master1"));
                           // Only the log-in click is timed; filling the boxes is not.
                           return measure([] { loginWindowScreen->logInButton->click(); });
                       },
                       true});
    // The version check is timed on its own, with no form around it.
    actions.push_back({"version gate (every 30 s)", false, nullptr, [] { return measure([] { app::checkVersion(); }); }});
    actions.push_back({"open the order list", false, nullptr, [&host] {
                           // Arranges the same mrCancel close for the order list that the menu
                           // command opens.
                           host.closeWith<OrderList>(platform::ui::mrCancel);
                           return measure([] { mainWindowScreen->ordersCommand->trigger(); });
                       }});
}

} // namespace roundtrips
