/*
 * Moves an open project to another schema version, and migrates a project just read from a file of
 * another version. The switch turns the project into text, joins it after the new version's
 * template, reads the joined text back into the same document and hands the values that found no
 * place to the migration. The checks, the question and the saving of the current file come first,
 * since reading the joined text replaces the document. Afterwards the project file state, the
 * observers, the status line and the XML parameters are brought in line with the new project.
 */
#include "project/version_switch.h"

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "document/document.h"
#include "frame/names.h"
#include "frame/settings_fields.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "project/migration.h"
#include "project/new_project.h"
#include "project/project_file.h"
#include "project/project_file_io.h"
#include "project/xml_parameters.h"

#include <QDate>

namespace kvx::project {

using definitions::DefinitionStore;
using document::Document;
using platform::Answer;
using platform::Files;
using Result = VersionSwitchOutcome::Result;

namespace {

platform::Prompts& prompts()
{
    return platform::prompts();
}

// Shows the message and the unchanged status, then returns a default outcome, whose result is
// Failed.
VersionSwitchOutcome failed(const QString& message)
{
    prompts().warning(message);
    showProjectStatus(VersionNotChangedStatus);
    return {};
}

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

QString notATemplate(int code)
{
    return QStringLiteral("Не удалось изменить версию документа: файл ") + starterPlanPath(code)
           + QStringLiteral(" не является шаблоном версии ") + quoted(schemaVersionLabel(code))
           + QStringLiteral(". Версия файла не изменена.");
}

// The template of a version as text, or the message that says why there is none.
struct Template {
    QString text;
    QString problem;
};

Template readTemplate(int code, const DefinitionStore& defs)
{
    installTemplateFiles(); // a template the user removed comes back as shipped
    const QString path = starterPlanPath(code);
    const Files files;
    const std::optional<QByteArray> bytes = files.fileExists(path) ? files.readBytes(path) : std::nullopt;
    if (!bytes)
        return {{},
                QStringLiteral("Не удалось изменить версию документа: не найден шаблон версии ")
                    + quoted(schemaVersionLabel(code)) + u' ' + path + QStringLiteral(". Версия файла не изменена.")};
    Template t{platform::TextCodec::decode(*bytes), {}};
    const FileVersion v = projectFileVersion(t.text, defs);
    // The template has to be of exactly the version asked for: a zero byte, an unknown version, a
    // converted2017 mark or another code rejects it, so a file of version 6 found under the name
    // of version 3 is refused.
    if (bytes->contains('\0') || !v.known || v.converted2017 || v.code != code)
        t.problem = notATemplate(code);
    return t;
}

// The values worth listing as not carried: a check box or a date the project writes whatever
// the user did still at its initial state (ticked or not by its kind, today) was never entered.
QList<UnplacedValue> enteredValues(const QList<UnplacedValue>& unplaced,
                                   const definitions::FieldDefinitionTable& source)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QList<UnplacedValue> out;
    for (const UnplacedValue& v : unplaced) {
        // A value from a grid row gets no field row, hence an empty kind, and stays in the list
        // whatever it holds.
        const qsizetype row = v.gridRow > 0 ? -1 : source.FieldId.indexOf(v.fieldId);
        const QString kind = row >= 0 ? source.FieldKind.value(row) : QString();
        // A CheckYes field holding "Да" is dropped as untouched, while the same field holding
        // "Нет" is listed; a date counts as untouched when it equals today's.
        const bool initial = (kind == document::kinds::CheckYes && v.value == u"Да")
                             || (kind == document::kinds::CheckNo && v.value == u"Нет")
                             || (kind == document::kinds::Date && v.value == today);
        if (!initial)
            out.append(v);
    }
    return out;
}

// Tells the user where the values that found no place are listed.
void reportNotCarried(const MigrationProtocol& protocol, bool written)
{
    qsizetype n = 0;
    bool kept = false; // values kept as text outside the new version's lists
    for (const MigrationEntry& e : protocol.entries()) {
        // NotConverted entries count here too; they also set the flag that adds the words about
        // value lists to the warning.
        n += e.kind == MigrationEntry::Kind::Converted ? 0 : 1;
        kept = kept || e.kind == MigrationEntry::Kind::NotConverted;
    }
    if (n == 0)
        return;
    const QString path = migrationProtocolPath();
    prompts().warning(QStringLiteral("Часть сведений не перенесена в новую версию")
                      + (kept ? QStringLiteral(" или не соответствует ее спискам значений") : QString())
                      + QStringLiteral(" (значений: ") + QString::number(n)
                      + (written ? QStringLiteral("). Их список - в файле ") + path + u'.'
                                 : QStringLiteral("). Их список не удалось записать в файл ") + path + u'.'));
}

} // namespace

VersionSwitchOutcome ChangeSchemaVersion(Document& doc, int newCode, const std::function<void()>& beforeReplace)
{
    DefinitionStore& defs = doc.definitions();
    if (newCode == -1)
        return failed(VersionSwitchFailed);
    if (!definitions::isKnownSchemaVersion(newCode))
        return failed(VersionSwitchFailed + QStringLiteral(" Версия XML-схемы с кодом ") + QString::number(newCode)
                      + QStringLiteral(" программе неизвестна."));
    // Kept by value, because defs refers to the document's live definitions and the read below
    // moves them to the new version.
    const int oldCode = defs.SchemaVersionCode;
    if (newCode == oldCode)
        return {Result::SameVersion, {}};
    if (prompts().question(VersionSwitchQuestion, platform::MessageButtons::YesNo, Answer::No) != Answer::Yes)
        return {Result::Declined, {}};

    // Everything that can stop the switch comes before anything changes.
    const Template tpl = readTemplate(newCode, defs);
    if (!tpl.problem.isEmpty())
        return failed(tpl.problem);
    // An unchanged project is not written again. One with changes needs a path and a successful
    // save, or the switch ends here with the document still in place.
    if (doc.modified()) {
        const QString path = projectFilePath(doc);
        if (path.isEmpty() || !SaveProject(doc, path).saved)
            return failed(QStringLiteral("Не удалось изменить версию документа: текущий файл не сохранен. "
                                         "Версия файла не изменена."));
    }

    // The new file is the template with the open project's records after it: the template's
    // version record comes first and decides the version, the project's values overwrite the
    // template's, and what the template alone has stays.
    QString text = tpl.text;
    // Without a line break at its end the template's last line would run into the first line of
    // the project's text.
    if (!text.endsWith(u'\n') && !text.endsWith(u'\r'))
        text += QLatin1String("\r\n");
    // The project has to become text before beforeReplace and the read, because the read empties
    // the document this text comes from.
    text += writeProjectText(doc, programTables());
    if (beforeReplace)
        beforeReplace();
    const ReadOutcome read = readProjectText(doc, text, programTables(), platform::ProgramFolder::path());
    if (read.result != ReadOutcome::Result::Read)
        return failed(notATemplate(newCode));

    // The project's own records came last and may have put the old version's text into the version
    // field, so the new one is written over it.
    const int versionRow = defs.НомерЗакладки(VersionFieldId);
    if (versionRow >= 0)
        doc.Элемент(versionRow).setText(classifierVersionText(newCode, defs));
    applyColumnWidthSetting(doc);
    // The unplaced ids belong to the old version, so their kinds are looked up in the field table
    // of oldCode.
    const QList<UnplacedValue> unplaced =
        enteredValues(read.unplaced, defs.fieldGeneration(definitions::generationFor(oldCode)));
    VersionSwitchOutcome out{Result::Changed, MigrateProjectVersion(doc, oldCode, unplaced)};
    const bool written = out.protocol.write(migrationProtocolPath());

    ProjectFileState& state = projectFileState();
    state.TextFile = newProjectName(doc);
    state.OpenedProjectPath.clear();
    // The carried values are in no file yet.
    doc.setModified(true);

    // Observers are told after the name, the path and the modified flag are set, so they meet the
    // new project's state.
    file_io::tell(&ProjectObserver::projectReplaced);
    if (newCode == 3 || newCode == 33 || newCode == 6 || newCode == 63)
        file_io::tell(&ProjectObserver::fillEngineerList);
    file_io::tell(&ProjectObserver::refreshSendStatus);
    if (definitions::remindsOfNewVersion(newCode))
        definitions::PromptNewSchemaVersion();

    reportNotCarried(out.protocol, written);
    using platform::SettingsStore;
    const QString& program = frame::ApplicationTitle;
    const QString& section = frame::FieldSettingsSection;
    // Any stored text under the key silences the notice; Cancel stores "1", while OK stores
    // nothing and the notice comes again at the next switch.
    if (SettingsStore::get(program, section, definitions::NoVersionSwitchMessageKey).isEmpty()
        && prompts().message(VersionSwitchNotice, platform::MessageIcon::Information,
                             platform::MessageButtons::OkCancel, Answer::Ok, {})
               == Answer::Cancel)
        SettingsStore::save(program, section, definitions::NoVersionSwitchMessageKey, QStringLiteral("1"));

    showProjectStatus(VersionChangedStatus);
    запомнитьПараметрыXML(doc);
    return out;
}

// The unplaced values go to the migration unfiltered, unlike in ChangeSchemaVersion, so untouched
// check boxes and today's dates are passed on too. The protocol is written first, as the warning
// depends on whether that worked.
void MigrateOpenedProject(Document& doc, int sourceVersion, const QList<UnplacedValue>& unplaced)
{
    const MigrationProtocol protocol = MigrateProjectVersion(doc, sourceVersion, unplaced);
    reportNotCarried(protocol, protocol.write(migrationProtocolPath()));
}

} // namespace kvx::project
