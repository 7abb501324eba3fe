// Window set-up shared by every screen: icon, single fixed border, border icons and position by screen.
#pragma once

#include "platform/ui/Form.h"

#include <QIcon>
#include <QPixmap>

#include "ui/Screens.h"

namespace ui {

enum class WindowVariant {
    Designed,         // no minimise/maximise; position as designed (centred on the main window)
    CentreDesktop,    // no minimise/maximise; centred on the desktop
    CentreMainWindow, // no minimise/maximise; centred on the application's main window
    NoSystemMenu,     // no system menu: left only through the screen's own buttons
    IconOnly,         // icon only; border as designed (a dialog border)
};

// The window set-up every screen runs on creation: the program icon, a single non-resizable
// border, the border icons and the position of the screen's variant.
void setupWindow(platform::ui::Form& form, WindowVariant variant);

// Positions a screen about to be shown as its variant says.
void placeWindow(platform::ui::Form& form);

// The base of every screen: its creation runs the window set-up of the variant the screen states.
class Screen : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr, WindowVariant variant = WindowVariant::Designed)
        : Form(parent), variant_(variant)
    {
    }
    void FormCreate() override { setupWindow(*this, variant_); }

private:
    WindowVariant variant_;
};

// The program icon ("Icon_1") and the main window's background picture.
QIcon appIcon();
QPixmap backgroundPicture(const QSize& size);

} // namespace ui
