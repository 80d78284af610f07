/*
 * Serves the path fields of a document: it lets the user pick the address database, switches the
 * folder fields between one common folder and folders by type, and takes forbidden characters out
 * of a file name. Fields are found through the document by row, and a row that is not found is
 * passed over. The functions keep nothing between calls; results go into the document's fields or
 * back through the reference parameters.
 */
#include "mainwindow/path_settings.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/prompts.h"

#include <QWidget>

#include <optional>

namespace kvx::mainwindow {
namespace {

using platform::Files;

const QString KladrFileFilter =
    QStringLiteral("Классификатор КЛАДР: kladr.sqlite, kladr.mdb, файлы выпуска DBF (*.sqlite *.mdb *.dbf *.DBF)");

} // namespace

void BrowseKladrDatabase(document::Document& doc, int code, const QString& programFolder, const StatusText& status)
{
    const QString current = doc.Элемент(code, 0).text().trimmed();
    // An empty field, or a bare name without a folder, gives no start folder, so the choice then
    // begins in the program folder.
    QString start = current.isEmpty() ? QString() : Files::parentFolder(current).trimmed();
    if (start.isEmpty())
        start = programFolder;
    // The converted store, the database or any file of the DBF release folder the converter takes.
    editor::fields::FieldFileChoice choice;
    choice.filters = {QStringLiteral("Все файлы (*)"), KladrFileFilter};
    choice.filterIndex = 1;
    choice.startStatus = QStringLiteral("Выберите файл КЛАДР...");
    choice.doneStatus = QStringLiteral("Файл КЛАДР успешно выбран.");
    // A DBF file stands for its whole release: choosing k/STREET.DBF puts the folder k into the
    // field, while k/kladr.sqlite goes in as the file itself.
    choice.fieldText = [](const QString& file) {
        return Files::extension(file).compare(u"dbf", Qt::CaseInsensitive) == 0 ? Files::parentFolder(file) : file;
    };
    editor::fields::ChooseFieldFile(doc, code, start, choice, status);
}

void FillPathSettings(document::Document& doc, bool fill, QString& textFile, const QString& programFolder)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    // When the setting's row is missing, the one-folder mode counts as off.
    const int oneRow = defs.НомерЗакладки(QStringLiteral("МПВсеФайлыОдинПуть"));
    const bool one = oneRow >= 0 && doc.Элемент(oneRow, 0).checked();

    static const char* const byType[] = {"МППутьФайлМП", "МППутьДокументы", "МППутьXMLПапка"};
    static const char* const oneFolder[] = {"МППутьПлана", "МППутьНовыхПланов"};
    // Locks both ways of changing a path: typing into the value and choosing through the button
    // beside it.
    auto lock = [&](const char* id, bool locked) {
        const int row = defs.НомерЗакладки(QString::fromUtf8(id));
        if (row < 0)
            return;
        if (QObject* value = doc.Элемент(row, 0).widget())
            value->setProperty("readOnly", locked);
        if (auto* button = qobject_cast<QWidget*>(doc.Элемент(row, 3).widget()))
            button->setEnabled(!locked);
    };
    for (const char* id : byType)
        lock(id, one);
    for (const char* id : oneFolder)
        lock(id, !one);
    // The locks are set on each call, but the folder moves only when the user switched the mode,
    // so a mere refresh leaves the texts alone.
    if (!fill)
        return;

    const int planRow = defs.НомерЗакладки(QStringLiteral("МППутьПлана"));
    const QString plans = Files::join(programFolder, frame::PlansFolderName);
    if (one) {
        QString f = textFile;
        // A bare name means the plans folder, so that folder is made explicit before it is split
        // off into the plan's field.
        if (Files::parentFolder(f).isEmpty())
            f = Files::join(plans, f);
        if (planRow >= 0)
            doc.Элемент(planRow, 0).setText(Files::parentFolder(f));
        textFile = frame::DisplayFileName(f);
    } else {
        QString p = planRow >= 0 ? doc.Элемент(planRow, 0).text() : QString();
        // The plans folder is left out because a bare name in the box already implies it.
        if (p == plans)
            p.clear();
        textFile = p.isEmpty() ? frame::DisplayFileName(textFile) : Files::join(p, frame::DisplayFileName(textFile));
    }
}

QString editПроверкаИмениФайла(const QString& name, QString& badChar)
{
    static const QString set = QStringLiteral("\":<>|?*/\\");
    badChar.clear();
    QString result = name;
    // The order of the set decides, not the order in the name: for a?b:c the reported character is
    // the colon, and the result is abc.
    for (const QChar c : set) {
        const qsizetype at = name.indexOf(c);
        if (at >= 0) {
            badChar = c;
            result.remove(at, 1);
            break;
        }
    }
    for (const QChar c : QStringLiteral("\":;?*/\\"))
        result.remove(c);
    return result;
}

} // namespace kvx::mainwindow
