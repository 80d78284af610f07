/*
 * Replaces the open project by an empty one filled with defaults, and opens the starter plans that
 * ship as resources. СоздатьФайл deals with the save question, the observers and the program-wide
 * state, and leaves the document itself to BuildNewProject. There the order matters: the schema
 * version comes first, then the section copies, then the stored settings, the default table rows
 * and the version text, because the later steps look up rows and elements that the earlier ones
 * put in place. The file name is chosen after that, since its folder is read from the filled
 * document.
 */
#include "project/new_project.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/flex_grid.h"
#include "document/grid_utilities.h"
#include "document/raster_record.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/settings_fields.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "project/project_file.h"
#include "project/project_file_io.h"
#include "project/xml_parameters.h"

#include <QDir>

#include <algorithm>

namespace kvx::project {

using definitions::DefinitionStore;
using document::Document;
using platform::Files;
namespace section = document::sections::text;

namespace {

// A Qt resource folder, so the shipped files are listed and read through QDir paths like files on
// disk.
const QString ShippedTemplates = QStringLiteral(":/templates");
const QString ProjectFolderFieldId = QStringLiteral("МППутьФайлМП");

// The ranges of fields filled from the settings store, in order; version 0 means every version.
struct SettingsRange {
    // Compared with the code for equality, not as a minimum: code 3 gets its own range besides
    // those of version 0, while codes 5, 33 or 63 get the version 0 ranges alone.
    int version;
    const char16_t* section;
    const char16_t* first;
    const char16_t* last;
};
constexpr SettingsRange SettingsRanges[] = {
    {0, section::Title, u"XMLВложПапка", u"XMLПапкаДляАрхива"},
    {6, section::Title, u"КИФФам", u"КИСРО"},
    {6, section::Measurements, u"ШБИзмерения", u"ШБИзмерения"},
    {6, section::Location, u"ШБМестоположение", u"ШБМестоположение"},
    {6, section::Constructions, u"ШБПостроения", u"ШБПостроения"},
    {6, section::Appendix, u"ШБПриложение", u"ШБПриложение"},
    {3, section::Title, u"КИФФам", u"КИОргКИАдрес"},
    {2, section::Title, u"КИТип", u"КИОргОтчество"},
    {0, section::Title, u"ШБТитульный", u"ШБТитульный"},
    {0, section::Contents, u"СДПечататьСтр", u""},
    {0, section::Source, u"ШБИсходные", u""},
    {0, section::Characteristics, u"ШБХарактеристики", u""},
    {0, section::Parts, u"ШБЧасти", u""},
    {0, section::Conclusion, u"ШБЗаключение", u""},
    {0, section::Conclusion, u"ЗИСРО", u"ЗИСРО"},
    {0, section::Plan, u"ШБПлан", u""},
    {0, section::Act, u"АктКИФИО", u"АктКИФамилияИО"},
    {0, section::Act, u"АктЗИСРО", u"АктЗИСРО"},
    {0, section::Act, u"ШБАкт", u"ШБАкт"},
    {0, section::Declaration, u"ШБДекларация", u""},
};

} // namespace

// The codes 33 and 63 need branches of their own, because the last branch would make " 1_033" and
// " 1_063" of them. That branch puts a single 0 before the code, so 3 gives " 1_03" and 5 gives "
// 1_05".
QString starterPlanFileName(int code)
{
    QString suffix;
    if (code == 33)
        suffix = QStringLiteral(" 1_03 (лин)");
    else if (code == 63)
        suffix = QStringLiteral(" 1_2017 (лин)");
    else if (code < 3)
        suffix = QStringLiteral(" 1");
    else if (code == 6)
        suffix = QStringLiteral(" 1_2017");
    else
        suffix = QStringLiteral(" 1_0") + QString::number(code);
    return frame::PlanFileBaseName + suffix + u'.' + ProjectExtension;
}

QString starterPlanPath(int code)
{
    return Files::join(plansFolder(), starterPlanFileName(code));
}

// The extension alone decides where a file goes: plans to the plans folder, everything else to the
// program folder. A file that cannot be read, or whose folder cannot be created, is skipped
// without a message, and the rest are still copied. As long as the target is missing, the next
// call tries it again.
void installTemplateFiles()
{
    const Files files;
    const QDir shipped(ShippedTemplates);
    for (const QString& name : shipped.entryList(QDir::Files, QDir::Name)) {
        const bool plan = name.endsWith(u'.' + ProjectExtension);
        const QString folder = plan ? plansFolder() : platform::ProgramFolder::path();
        const QString target = Files::join(folder, name);
        if (files.fileExists(target) || !files.createFolder(folder))
            continue;
        // Copied by content: a copy of the resource itself would be read-only.
        if (const auto bytes = files.readBytes(shipped.filePath(name)))
            files.writeBytesAtomically(target, *bytes);
    }
}

bool openStarterPlan(int code)
{
    // Has to come before the existence check, so that a starter plan not yet copied to disk is
    // found on the first use.
    installTemplateFiles();
    const QString path = starterPlanPath(code);
    if (!Files().fileExists(path))
        return false;
    // Открыть reports through this whether it converted the file; the caller is not told, only
    // whether the plan opened.
    bool converted = false;
    return Открыть(path, converted, OpenMode::Template).opened;
}

// Versions 4 and 5 and those below 2 have no file; BuildNewProject takes the empty name as a sign
// to leave the tables as they were built.
QString defaultTableFileName(int code)
{
    if (code == 2)
        return QStringLiteral("tabl.txt");
    if (code == 3 || code >= 6)
        return QStringLiteral("tabl03.txt");
    return {};
}

// For example, "head|F1\r\n1//a//b*2//c" gives one table F1 with the rows {a, b} and {c}. Each
// table returned has at least one row, which applyDefaultRows relies on when it subtracts one from
// the count.
QList<DefaultTableRows> parseDefaultTableRows(const QString& text)
{
    QList<DefaultTableRows> tables;
    if (text.isEmpty() || text == QLatin1String("\r\n"))
        return tables;
    const QStringList records = text.split(u'|');
    // Starts at 1 to pass over the heading; a text without any "|" therefore gives no tables.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList lines = records[i].split(QStringLiteral("\r\n"));
        if (lines.size() < 2 || lines[1].isEmpty())
            continue;
        DefaultTableRows table{lines[0], {}};
        for (const QString& row : lines[1].split(u'*')) {
            QStringList cells = row.split(QStringLiteral("//"));
            // Splitting gives at least one piece even for an empty row, so there is always a first
            // cell to remove. A row without "//" becomes an empty list, which still takes up a
            // grid row.
            cells.removeFirst();
            table.rows.append(cells);
        }
        tables.append(std::move(table));
    }
    return tables;
}

// Row 0 and column 0 are never written. The grid is taken to have one data row already, which the
// first listed row fills: with 2 grid rows and 3 listed ones it grows to 2 + 3 - 1 = 4, and the
// list lands in rows 1 to 3.
void applyDefaultRows(document::FlexGrid& grid, const DefaultTableRows& table)
{
    const qsizetype wanted = std::min<qsizetype>(grid.rows() + table.rows.size() - 1, document::FlexGrid::MaxRows);
    grid.setRows(int(wanted));
    // The second condition matters when MaxRows has cut the growth short: the listed rows that no
    // longer fit are dropped instead of being written past the end.
    for (qsizetype r = 0; r < table.rows.size() && r + 1 < grid.rows(); ++r) {
        const QStringList& cells = table.rows[r];
        const qsizetype n = std::min<qsizetype>(cells.size(), grid.cols() - 1);
        for (qsizetype c = 0; c < n; ++c)
            grid.setTextMatrix(int(r + 1), int(c + 1), cells[c]);
    }
}

void applyDefaultTableContents(Document& doc, const QString& text)
{
    const DefinitionStore& defs = doc.definitions();
    for (const DefaultTableRows& table : parseDefaultTableRows(text)) {
        // Tested before the lookup, so that an id the active definitions lack never reaches
        // Элемент.
        if (!defs.FieldId.contains(table.fieldId))
            continue;
        // The bare field row serves as the element code here, which addresses copy 1.
        document::FlexGrid* grid = doc.Элемент(defs.НомерЗакладки(table.fieldId)).grid();
        if (!grid)
            continue;
        applyDefaultRows(*grid, table);
        document::NumberGridRows(*grid, doc);
    }
}

// The first gap is taken, not the number after the highest: with plans 1 and 3 in the folder the
// result is number 2. Nothing is created on disk, so the name stays free only until some file
// takes it.
QString newProjectName(Document& doc)
{
    const Files files;
    const int row = doc.definitions().НомерЗакладки(ProjectFolderFieldId);
    QString folder = row >= 0 ? Files::fromStoredPath(doc.Элемент(row).text().trimmed()) : QString();
    // A folder that is named but no longer exists is treated like an empty field.
    if (folder.isEmpty() || !files.folderExists(folder))
        folder = files.folderExists(plansFolder()) ? plansFolder() : platform::ProgramFolder::path();
    int n = 1;
    auto nameOf = [](int k) { return frame::PlanFileBaseName + u' ' + QString::number(k); };
    while (files.fileExists(Files::join(folder, nameOf(n) + u'.' + ProjectExtension)))
        ++n;
    // Both paths are cleaned first, so that a trailing or doubled slash does not make the same
    // folder look like another one.
    if (QDir::cleanPath(folder) == QDir::cleanPath(plansFolder()))
        return nameOf(n);
    return Files::join(folder, nameOf(n));
}

// A section that the active definitions lack is passed over silently, which lets SettingsRanges
// name sections without checking each version for them. Only copies with a page are filled, so the
// copies must have been built before.
void FillFieldsFromSettings(Document& doc, const QString& sectionKey, const QString& firstFieldId,
                            const QString& lastFieldId)
{
    const DefinitionStore& defs = doc.definitions();
    const int s = int(defs.SectionKeys.indexOf(sectionKey)); // a tab's tag is the exact key
    if (s < 0)
        return;
    const frame::FieldTableRows rows{defs.SectionKey, defs.FieldId,
                                     [&defs](const QString& id) { return defs.НомерЗакладки(id); }};
    frame::FillFieldsFromSettings(
        rows, doc.sectionCopies().copiesWithPage(s), sectionKey, firstFieldId, lastFieldId,
        [&doc](int code, const QString& value) { document::setValueFromText(doc.Элемент(code), value); });
}

void BuildNewProject(Document& doc, int code)
{
    DefinitionStore& defs = doc.definitions();
    // A store only loaded has generation 1 active whatever its code says.
    if (code != defs.SchemaVersionCode || defs.activeGeneration() != definitions::generationFor(code))
        defs.applySchemaVersion(code);
    doc.unload();
    // Nothing calculated for the previous project may show through in the new one.
    doc.calculatedValues().clear();
    doc.buildCopies();
    // Follows buildCopies, because the values are written into the elements of copies that already
    // have pages.
    for (const SettingsRange& r : SettingsRanges)
        if (r.version == 0 || r.version == code)
            FillFieldsFromSettings(doc, QString::fromUtf16(r.section), QString::fromUtf16(r.first),
                                   QString::fromUtf16(r.last));
    const QString tableFile = defaultTableFileName(code);
    if (!tableFile.isEmpty()) {
        // An unreadable or missing file is no error: the project is made without default rows.
        if (const auto bytes = Files().readBytes(platform::ProgramFolder::filePath(tableFile)))
            applyDefaultTableContents(doc, platform::TextCodec::decodeText(*bytes));
    }
    // Written after the settings, so that no stored value can stand in place of the version the
    // project is really made for.
    const int versionRow = defs.НомерЗакладки(VersionFieldId);
    const QString version = classifierVersionText(code, defs);
    if (versionRow >= 0 && doc.Элемент(versionRow).text() != version)
        doc.Элемент(versionRow).setText(version);
}

NewProjectOutcome СоздатьФайл(Document& doc)
{
    NewProjectOutcome out;
    ProjectFileHooks& hooks = projectFileHooks();
    // The answer 2 is Cancel, and it returns before anything has been touched. Without a hook no
    // question is asked and the open project is replaced.
    if (hooks.askToSave && hooks.askToSave(false) == 2)
        return out;
    file_io::tell(&ProjectObserver::releasing);
    showProjectStatus(QStringLiteral("Идет создание нового файла..."));
    installTemplateFiles();

    DefinitionStore& defs = doc.definitions();
    const QString saved =
        platform::SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection, NewProjectVersionKey);
    // A saved text that is not found or is not a number becomes 0, and the check below turns that,
    // like every code except 2, 3 and 6, into 6.
    int code = frame::readWholeNumber(defs.НайтиВКлассификаторе(saved, QStringLiteral("dVersion"), false)).value_or(0);
    if (code != 2 && code != 3 && code != 6)
        code = 6;
    // Applied here as well as in BuildNewProject, because that function tells the observers
    // nothing and they must hear of a change of version.
    if (code != defs.SchemaVersionCode) {
        defs.applySchemaVersion(code);
        file_io::tell(&ProjectObserver::versionApplied, code);
    }

    // These tables belong to the program, not to the document, so BuildNewProject leaves them
    // alone and they are emptied here.
    SectionCopyPrintFlag().clear();
    document::RasterTable().clear();
    BuildNewProject(doc, code);
    file_io::tell(&ProjectObserver::refreshSendStatus);
    if (code == 3 || code >= 6)
        file_io::tell(&ProjectObserver::fillEngineerList);

    applyColumnWidthSetting(doc);

    ProjectFileState& state = projectFileState();
    // Reads the folder field of the document, so it must come after BuildNewProject.
    state.TextFile = newProjectName(doc);
    state.OpenedProjectPath.clear();
    state.askForFileName = false;

    // Comes after all the filling, so that the defaults do not count as unsaved edits of the user.
    doc.setModified(false);
    file_io::tell(&ProjectObserver::projectReplaced);
    запомнитьПараметрыXML(doc);
    out.created = true;
    out.status = QStringLiteral("Новый файл успешно создан.");
    showProjectStatus(out.status);
    return out;
}

NewProjectOutcome СоздатьФайл()
{
    return СоздатьФайл(document::document());
}

} // namespace kvx::project
