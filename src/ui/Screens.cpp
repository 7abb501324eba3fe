#include "ui/Screens.h"

#include <vector>

namespace ui {

namespace {

std::vector<std::function<void()>>& made()
{
    static std::vector<std::function<void()>> screens;
    return screens;
}

} // namespace

void screenMade(std::function<void()> destroy)
{
    made().push_back(std::move(destroy));
}

void destroyScreens()
{
    // A screen's destructor may not make another; taken one at a time from the end all the same.
    while (!made().empty()) {
        std::function<void()> destroy = std::move(made().back());
        made().pop_back();
        destroy();
    }
}

} // namespace ui
