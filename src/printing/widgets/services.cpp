#include "printing/widgets/services.h"

#include "editor/fields/field_actions.h"
#include "platform/prompts.h"
#include "printing/section_pictures.h"

namespace kvx::printing::widgets {

void registerServices()
{
    editor::fields::fieldActions().services().browseSectionImage = [](int code, const QString& kind) {
        editor::fields::FieldActions& actions = editor::fields::fieldActions();
        static QString ownFolder;
        QString& remembered = actions.services().rasterFolder ? actions.services().rasterFolder() : ownFolder;
        BrowseSectionImage(actions.doc(), code, kind, platform::prompts(), remembered);
    };
}

} // namespace kvx::printing::widgets
