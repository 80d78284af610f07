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

const QString NotChosen = QStringLiteral("Файл не выбран.");
const QString KladrFileFilter =
    QStringLiteral("Классификатор КЛАДР: kladr.sqlite, kladr.mdb, файлы выпуска DBF (*.sqlite *.mdb *.dbf *.DBF)");

QString fieldText(document::Document& doc, const QString& fieldId)
{
    const int row = doc.definitions().НомерЗакладки(fieldId);
    return row < 0 ? QString() : doc.Элемент(row, 0).text();
}

struct BrowseKind {
    QString startStatus;
    QString filter;
    QString doneStatus;
    bool dbfMeansItsFolder = false;  // a file of the classifier's DBF release stands for its folder
};

// Steps 4 ... 12 of both choices; returns the folder of the chosen file, or nothing when the
// dialog was cancelled.
std::optional<QString> chooseFile(document::Document& doc, int code, const QString& current, const QString& start,
                                  const BrowseKind& kind, const StatusText& status)
{
    const Files files;
    status(kind.startStatus);
    platform::FileRequest request;
    request.title = QStringLiteral("Выберите файл");
    request.filters = {QStringLiteral("Все файлы (*)"), kind.filter};
    request.filterIndex = 1;
    request.startFolder = start;
    request.fileName = Files::fileName(current);
    const std::optional<QString> picked = platform::prompts().openFile(request);
    if (!picked) {
        status(NotChosen);
        return std::nullopt;
    }
    const QString chosen = picked->trimmed();
    const QString folder = Files::parentFolder(chosen);
    if (chosen.isEmpty()) {
        status(NotChosen);
        platform::prompts().warning(NotChosen);
        return folder;
    }
    const frame::ForbiddenFileNameChar bad = frame::FindForbiddenFileNameChar(chosen, false);
    if (!bad.character.isEmpty()) {
        platform::prompts().warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad.character);
        status(NotChosen);
        return folder;
    }
    if (!files.fileExists(chosen)) {
        status(NotChosen);
        platform::prompts().warning(QStringLiteral("Файл не существует."));
        return folder;
    }
    const bool release = kind.dbfMeansItsFolder && Files::extension(chosen).compare(u"dbf", Qt::CaseInsensitive) == 0;
    doc.Элемент(code, 0).setText(release ? folder : chosen);
    status(kind.doneStatus);
    return folder;
}

} // namespace

void BrowseXmlFile(document::Document& doc, int code, QString& rememberedFolder, const QString& programFolder,
                   const StatusText& status)
{
    const Files files;
    const QString current = doc.Элемент(code, 0).text().trimmed();
    QString start = current.isEmpty() ? QString() : Files::parentFolder(current).trimmed();
    if (start.isEmpty()) {
        if (files.folderExists(rememberedFolder)) {
            start = rememberedFolder;
        } else {
            const QString v = fieldText(doc, QStringLiteral("МППутьXMLПапка")).trimmed();
            if (!v.isEmpty() && files.folderExists(v))
                start = v;
            else if (!v.isEmpty() && files.folderExists(Files::join(programFolder, v)))
                start = Files::join(programFolder, v);
            else
                start = Files::join(programFolder, QStringLiteral("Экспорт"));
        }
    }
    rememberedFolder = start;
    const BrowseKind kind{QStringLiteral("Выберите XML-файл..."), QStringLiteral("XML-файл (*.xml)"),
                          QStringLiteral("XML-файл успешно выбран.")};
    if (const std::optional<QString> folder = chooseFile(doc, code, current, start, kind, status))
        rememberedFolder = *folder;
}

void BrowseKladrDatabase(document::Document& doc, int code, const QString& programFolder, const StatusText& status)
{
    const QString current = doc.Элемент(code, 0).text().trimmed();
    QString start = current.isEmpty() ? QString() : Files::parentFolder(current).trimmed();
    if (start.isEmpty())
        start = programFolder;
    // The converted store, the database or any file of the DBF release folder the converter takes.
    const BrowseKind kind{QStringLiteral("Выберите файл КЛАДР..."), KladrFileFilter,
                          QStringLiteral("Файл КЛАДР успешно выбран."), true};
    chooseFile(doc, code, current, start, kind, status);
}

void FillPathSettings(document::Document& doc, bool fill, QString& textFile, const QString& programFolder)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int oneRow = defs.НомерЗакладки(QStringLiteral("МПВсеФайлыОдинПуть"));
    const bool one = oneRow >= 0 && doc.Элемент(oneRow, 0).checked();

    static const char* const byType[] = {"МППутьФайлМП", "МППутьДокументы", "МППутьXMLПапка"};
    static const char* const oneFolder[] = {"МППутьПлана", "МППутьНовыхПланов"};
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
    if (!fill)
        return;

    const int planRow = defs.НомерЗакладки(QStringLiteral("МППутьПлана"));
    const QString plans = Files::join(programFolder, frame::PlansFolderName);
    if (one) {
        QString f = textFile;
        if (Files::parentFolder(f).isEmpty())
            f = Files::join(plans, f);
        if (planRow >= 0)
            doc.Элемент(planRow, 0).setText(Files::parentFolder(f));
        textFile = frame::DisplayFileName(f);
    } else {
        QString p = planRow >= 0 ? doc.Элемент(planRow, 0).text() : QString();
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
