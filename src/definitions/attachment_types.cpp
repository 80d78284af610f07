/*
 * Decides by extension whether a file may be attached. Kinds 1 to 7 are a plain table look-up;
 * kind 0 goes on to the section's properties in the definition store.
 */
#include "definitions/attachment_types.h"

#include "definitions/definition_store.h"
#include "definitions/section_keys.h"
#include "platform/files.h"

#include <QList>
#include <QStringList>

namespace kvx::definitions {

using platform::Files;

bool IsAttachmentTypeAllowed(const QString& fileName, int kind, const QString& sectionKey, const DefinitionStore& defs)
{
    const QString ext = Files::extension(fileName).toLower();
    if (ext.isEmpty())
        return false;
    // The empty entry at 0 lets the kind serve directly as the index.
    static const QList<QStringList> kinds = {
        {},
        {QStringLiteral("pdf")},
        {QStringLiteral("pdf"), QStringLiteral("xml")},
        {QStringLiteral("jpg"), QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("pdf")},
        {QStringLiteral("xml")},
        {QStringLiteral("jpg")},
        {QStringLiteral("pdf"), QStringLiteral("xml"), QStringLiteral("zip")},
        {QStringLiteral("pdf"), QStringLiteral("xml"), QStringLiteral("zip"), QStringLiteral("dxf"),
         QStringLiteral("rvt"), QStringLiteral("pln"), QStringLiteral("skp")},
    };
    if (kind >= 1 && kind <= 7)
        return kinds[kind].contains(ext);
    if (kind != 0)
        return false;
    static const QStringList general = {QStringLiteral("jpg"), QStringLiteral("dwg"), QStringLiteral("tiff"),
                                        QStringLiteral("tif"), QStringLiteral("pdf")};
    // Turned away before the section is looked up, as no section accepts another extension for
    // kind 0.
    if (!general.contains(ext))
        return false;
    const int s = defs.НомерРаздела(sectionKey);
    if (s < 0)
        return false;
    const bool drawing = defs.SectionHasDrawing.value(s, false);
    const bool plan = sectionKey == sections::Plan;
    // In the plan section "jpg" passes here, while "pdf" passes only if that section has no
    // drawing.
    if ((ext == QLatin1String("pdf") && !drawing) || (ext == QLatin1String("jpg") && plan))
        return true;
    // What is left passes only in a drawing section other than the plan.
    return drawing && !plan;
}

} // namespace kvx::definitions
