#pragma once
// The calls of the main window that take more than a key: the editor's operations behind its
// keys and its edit command, the version switch and the portal panel. The subsystems that serve
// them fill them in at start-up; until they have, the window says that the command is not
// available yet (runOrReport) or does nothing.
//
// Commands by toolbar or menu key are not here: they are registered by key (frame/commands.h),
// and a later subsystem registers its commands there, not in a slot of this struct.

#include "frame/commands.h"

#include <QString>

#include <functional>

namespace kvx::mainwindow {

struct MainWindowServices {
    using Action = std::function<void()>;

    std::function<void(int code)> ChangeSchemaVersion; // the version menu; -1: no version found

    // Field and grid editing.
    std::function<void(bool fromKey, bool& handled)> УдалитьСтроку; // Delete in a table
    // Ctrl+V false (Shift+Insert is "Paste"); true when the focused text box is to paste itself.
    std::function<bool(bool flag)> Вставить;
    // The edit command of a field: (copy, settings, login focus).
    std::function<void(bool copy, bool settings, bool loginFocus)> Редактирование;
    std::function<void(int code)> RunFieldButton;     // the button of a record field
    std::function<void(int index)> CauseOfWorksClick; // an item of the menu `Техплан`
};

MainWindowServices& mainWindowServices();

using frame::reportNotAvailable;

// Runs the operation when it is there, else reports the command as not available.
template <typename F, typename... Args>
void runOrReport(const F& operation, const QString& command, Args&&... args)
{
    if (operation)
        operation(std::forward<Args>(args)...);
    else
        reportNotAvailable(command);
}

} // namespace kvx::mainwindow
