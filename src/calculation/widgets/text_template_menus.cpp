// The template menus of the conclusions read the user's template files and expand the chosen
// template over the program's document.

#include "calculation/text_templates.h"
#include "calculation/widgets/services.h"
#include "editor/fields/field_actions.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace kvx::calculation::widgets {

void registerTextTemplateMenus(editor::fields::FieldActions& actions)
{
    editor::fields::FieldActionServices& s = actions.services();
    s.templateEntries = [](const QString& kind) {
        const QString path =
            platform::Files::join(platform::ProgramFolder::path(), editor::fields::templateFileName(!kind.isEmpty()));
        return editor::fields::templateMenuList(readTemplateFile(path), kind.isEmpty());
    };
    s.applyTextTemplate = [&actions](const QString& entry) { return ApplyTextTemplate(actions.doc(), entry); };
}

} // namespace kvx::calculation::widgets
