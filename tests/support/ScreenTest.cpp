/*
 * For the object's lifetime, installs the scripted host, prompter and output dialogs and counts
 * termination requests instead of ending the process.
 */
#include "support/ScreenTest.h"

namespace testsupport {

ScriptedUi::ScriptedUi()
    : previousHost_(platform::ui::ModalHost::install(&host)),
      previousPrompter_(platform::ui::Prompter::install(&prompter)),
      previousDialogs_(platform::ui::OutputDialogs::install(&dialogs))
{
    platform::ui::Application::setTerminateHandler([this] { ++terminateCalls; });
}

ScriptedUi::~ScriptedUi()
{
    // The handler captures this, so it is cleared first; the previous components are then restored
    // in reverse order of installation.
    platform::ui::Application::setTerminateHandler(nullptr);
    platform::ui::OutputDialogs::install(previousDialogs_);
    platform::ui::Prompter::install(previousPrompter_);
    platform::ui::ModalHost::install(previousHost_);
}

} // namespace testsupport
