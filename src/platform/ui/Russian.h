// Qt speaks Russian: its own texts (standard buttons, the details button of a message box, the
// calendar) from Qt's Russian translations, and Russian (Russia) as the default locale (month and
// day names, weeks starting on Monday, the decimal comma).
#pragma once

class QApplication;

namespace platform::ui {

// Call once, right after the application object is made and before any screen is built.
// Returns false when Qt's Russian translation file (qtbase_ru.qm) is not installed; the locale
// is set either way.
bool installRussian(QApplication& app);

} // namespace platform::ui
