// Logging in, the version gate, opening a list from the main menu.
#include "RoundTrips.h"

#include "app/VersionGate.h"
#include "app/Unit1.h"
#include "app/Unit23.h"
#include "orders/Unit41.h"

namespace roundtrips {

void addShellActions(std::vector<Action>& actions, Plant& plant)
{
    auto& host = plant.ui.host;
    actions.push_back({"log in (master)", false, nullptr,
                       [&host] {
                           host.closeWith<TForm1>(platform::ui::mrCancel);
                           Form23->Edit1->setText(QStringLiteral("master"));
                           Form23->Edit2->setText(QStringLiteral("master1"));
                           return measure([] { Form23->Button1->click(); });
                       },
                       true});
    actions.push_back({"version gate (every 30 s)", false, nullptr, [] { return measure([] { app::checkVersion(); }); }});
    actions.push_back({"open the order list", false, nullptr, [&host] {
                           host.closeWith<TForm41>(platform::ui::mrCancel);
                           return measure([] { Form1->N17->trigger(); });
                       }});
}

} // namespace roundtrips
