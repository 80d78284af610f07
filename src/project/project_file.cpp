/*
 * Turns the version wording of a project file into a schema code and back, and hands out the
 * shared objects that opening and saving work on. The print flags, observer list, hooks and state
 * are function-local statics, built at the first call and returned by reference, so a change made
 * through one caller is seen by the others. programTables passes the shared flags and raster table
 * on to the reader and writer as pointers.
 */
#include "project/project_file.h"
#include "project/project_file_io.h"

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace kvx::project {

using namespace file_io;
using definitions::DefinitionStore;
using document::Document;
using document::ElementHandle;
using document::FlexGrid;
using document::SectionCopyTables;
using platform::Files;

namespace {

const QString WidthsFieldId = QStringLiteral("МПШиринаГраф");
const QString VersionClassifier = QStringLiteral("dVersion");
const QString Converted2017Text = QStringLiteral("Версия 2017");
const QString Converted20173Text = QStringLiteral("Версия 2017 (>1 кад. округа)");

} // namespace

// ---- Print flags, observers, hooks, state --------------------------------------------------

bool SectionCopyPrintFlags::chosen(int section, int copy) const
{
    // Without the range check section 21 of copy 0 would land on section 0 of copy 1. The largest
    // index allowed is 20 + 300 * 21 = 6320, the last of the 6321 flags.
    if (section < 0 || section >= Sections || copy < 0 || copy > LastCopy)
        return false;
    return flags_[size_t(section + copy * Sections)];
}

bool SectionCopyPrintFlags::setChosen(int section, int copy, bool on)
{
    if (section < 0 || section >= Sections || copy < 0 || copy > LastCopy)
        return false;
    flags_[size_t(section + copy * Sections)] = on;
    return true;
}

SectionCopyPrintFlags& SectionCopyPrintFlag()
{
    static SectionCopyPrintFlags flags;
    return flags;
}

document::ObserverList<ProjectObserver>& projectObservers()
{
    static document::ObserverList<ProjectObserver> observers;
    return observers;
}

void refreshSendStatus()
{
    projectObservers().notify([](ProjectObserver* o) { o->refreshSendStatus(); });
}

ProjectFileHooks& projectFileHooks()
{
    static ProjectFileHooks hooks;
    return hooks;
}

ProjectFileState& projectFileState()
{
    static ProjectFileState state;
    return state;
}

// ---- Versions -------------------------------------------------------------------------------

FileVersion versionFromText(const QString& value, const DefinitionStore& defs)
{
    FileVersion v;
    const QString code = defs.НайтиВКлассификаторе(value, VersionClassifier, false);
    if (!code.isEmpty()) {
        const int n = frame::readWholeNumber(code).value_or(0);
        if (definitions::isKnownSchemaVersion(n)) {
            v.code = n;
            v.known = true;
            v.migrationCode = n;
            return v;
        }
    }
    const QString trimmed = value.trimmed();
    // The whole text is compared before its digits are read, because this wording means code 63
    // while a plain 2017 below means code 6.
    if (trimmed == Converted20173Text) {
        v.code = 63;
        v.known = v.converted2017 = true;
        v.migrationCode = 20173;
        return v;
    }
    const double digits = frame::DigitsValue(value);
    if (digits == 2017) {
        v.code = 6;
        v.known = v.converted2017 = true;
        // Any other wording with the digits 2017 still counts as converted version 6, but with
        // migration code 0.
        v.migrationCode = trimmed == Converted2017Text ? 2017 : 0;
        return v;
    }
    // The bound is tested before the cast, since a double too large for int has no defined
    // conversion. A value that fails here leaves with the defaults, code 6 and not known.
    if (digits < 100 && definitions::isKnownSchemaVersion(int(digits))) {
        v.code = int(digits);
        v.known = true;
    }
    return v;
}

QString classifierVersionText(int code, const DefinitionStore& defs)
{
    // The code is looked up with a leading zero, so 6 is sought as "06" and 63 as "063".
    return defs.НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(code), VersionClassifier);
}

QString versionText(int code, const DefinitionStore& defs)
{
    const QString text = classifierVersionText(code, defs);
    return text.isEmpty() ? QString::number(code) : text;
}

void applyColumnWidthSetting(Document& doc)
{
    DefinitionStore& defs = doc.definitions();
    const int row = defs.НомерЗакладки(WidthsFieldId);
    // A missing field counts as unchecked, and testing the row first keeps a negative row away
    // from Элемент.
    if (row < 0 || !doc.Элемент(row).checked())
        defs.ColumnWidthPercent = defs.ColumnWidthDefault;
}

QString plansFolder()
{
    return Files::join(platform::ProgramFolder::path(), frame::PlansFolderName);
}

void showProjectStatus(const QString& text)
{
    frame::programWindow().showStatus(text);
}

// ---- The program's tables ----------------------------------------------------------------------

ProjectTables programTables()
{
    return {&SectionCopyPrintFlag(), &document::RasterTable()};
}

} // namespace kvx::project
