/*
 * Gathers the paths a signing mode covers by asking the ZIP package code for its sources and
 * passing them through one Collector. Documents and table rows both end in addFile, which drops
 * signatures and repeats and sorts the rest into present and missing. The result reports problems
 * instead of stopping at them, so the caller sees the whole picture at once.
 */
#include "signing/signing_files.h"

#include "platform/files.h"
#include "xmlexport/zip_package.h"

#include <QFileInfo>
#include <QSet>

namespace kvx::signing {

namespace {

using xmlexport::ExportKind;

class Collector {
public:
    SigningFiles out;

    void addFile(const QString& path)
    {
        if (isSignatureFile(path))
            return;
        // The absolute path is only the key for finding repeats, so a relative and a full spelling
        // of one file count once; the lists keep the path as given.
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (seen_.contains(absolute))
            return;
        // Marked before the file is looked for, so a missing file passed here twice is also listed
        // once.
        seen_.insert(absolute);
        if (platform::Files().fileExists(path))
            out.files.append(path);
        else
            out.missing.append(path);
    }
    void addRow(const QString& stored)
    {
        const QString path = xmlexport::packageFilePath(stored);
        const std::optional<QStringList> files = xmlexport::packageRowFiles(path);
        if (!files) {
            out.missing.append(path);
            return;
        }
        for (const QString& f : *files)
            addFile(f);
    }
    // The document of the field, or what to do first when the field is empty.
    void addDocument(const QString& stored, const QString& firstStep)
    {
        // A lone "-" counts as an empty field. The first hint recorded is kept.
        if (stored.isEmpty() || stored == u"-") {
            if (out.notWritten.isEmpty())
                out.notWritten = firstStep;
            return;
        }
        addFile(xmlexport::packageFilePath(stored));
    }

private:
    QSet<QString> seen_;
};

const QString PlanFirst = QStringLiteral("Сначала сформируйте XML-документ технического плана.");
const QString StatementFirst = QStringLiteral("Сначала укажите XML-документ заявления (поле \"Имя файла электронного "
                                              "документа заявления\" на титульном листе).");
const QString ActFirst = QStringLiteral("Сначала сформируйте XML-документ акта обследования.");

} // namespace

bool isSignatureFile(const QString& path)
{
    return path.endsWith(QLatin1String(".sig"), Qt::CaseInsensitive);
}

SigningFiles signingFiles(document::Document& project, SigningMode mode, int actCopy, const QStringList& chosen)
{
    Collector c;
    // Lambdas, so that only the sources of the requested mode are read from the project.
    const auto plan = [&] { return xmlexport::packageSources(project, ExportKind::Plan); };
    const auto act = [&] { return xmlexport::packageSources(project, ExportKind::Act, actCopy); };
    const auto rows = [&](const xmlexport::PackageSources& s) {
        for (const QString& row : s.rows + s.statementRows)
            c.addRow(row);
    };
    switch (mode) {
    case SigningMode::ChosenFiles:
        for (const QString& f : chosen)
            c.addFile(f);
        break;
    case SigningMode::Plan: c.addDocument(plan().document, PlanFirst); break;
    case SigningMode::Statement: c.addDocument(plan().statement, StatementFirst); break;
    case SigningMode::Attached: rows(plan()); break;
    case SigningMode::All: {
        // Read once and used for the document, the statement and the rows alike.
        const xmlexport::PackageSources s = plan();
        c.addDocument(s.document, PlanFirst);
        // The test keeps an unnamed statement from setting `notWritten`, which addDocument would
        // do; here the statement is optional, unlike in mode Statement.
        if (!s.statement.isEmpty() && s.statement != u"-")
            c.addDocument(s.statement, StatementFirst);
        rows(s);
        break;
    }
    case SigningMode::Act: c.addDocument(act().document, ActFirst); break;
    case SigningMode::ActAttached: rows(act()); break;
    }
    return c.out;
}

} // namespace kvx::signing
