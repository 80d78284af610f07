#include "printing/printed_documents.h"

#include "calculated-fields/calculated_fields.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/section_keys.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/office_documents.h"
#include "platform/print_queue.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/work_folder.h"
#include "printing/document_commands.h"
#include "printing/kept_project.h"
#include "printing/label_styles.h"
#include "printing/odf_document.h"
#include "printing/plan_printing.h"
#include "printing/print_dialogs.h"
#include "printing/print_settings.h"
#include "printing/standard_templates.h"
#include "printing/template_filling.h"
#include "printing/template_reading.h"
#include "project/project_fields.h"
#include "project/project_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>

namespace kvx::printing {

using platform::Files;
using platform::OfficeDocuments;

namespace {

// LibreOffice's time for one run, and for every further document in it.
constexpr int ConversionTimeMs = 120000;
constexpr int ConversionTimePerDocumentMs = 5000;

using document::sections::Contents;

void warn(const QString& text)
{
    platform::prompts().warning(text);
}
void status(const QString& text)
{
    frame::programWindow().showStatus(text);
}

QString unreadableTemplateText(const QString& path)
{
    return QStringLiteral("Невозможно прочитать файл шаблона: ") + path + u'.';
}

// A denominator as the field would hold it: "36", "2,5".
QString scaleText(double scale)
{
    return QString::number(scale, 'g', 12).replace(u'.', u',');
}

QString damagedTemplateText(const QString& path, const QString& why)
{
    return QStringLiteral("Невозможно прочитать файл шаблона: ") + QDir::toNativeSeparators(path) + QStringLiteral(": ")
           + why + u'.';
}

QString tooLargeText(const QString& path)
{
    return QStringLiteral("Документ не сохранен: ") + QDir::toNativeSeparators(path)
           + QStringLiteral(". Шаблон, заполненный данными раздела, дает документ больше допустимого размера.");
}

QString missingTemplateText(const QString& path)
{
    return QStringLiteral("Файл шаблона не найден: ") + QDir::toNativeSeparators(path);
}

// Without LibreOffice: what to install, as the table import says it.
QString noConverterText(PrintApplication application)
{
    switch (application) {
    case PrintApplication::Word:
        return QStringLiteral("Для печати в формате Microsoft Word (*.doc) нужна программа LibreOffice Writer. "
                              "Установите пакет libreoffice-writer-nogui и повторите печать.");
    case PrintApplication::Excel:
        return QStringLiteral("Для печати в формате Microsoft Excel (*.xls) нужна программа LibreOffice Calc. "
                              "Установите пакет libreoffice-calc-nogui и повторите печать.");
    case PrintApplication::Writer: break;
    }
    return QStringLiteral("Для печати по шаблону Microsoft Word (*.dot) нужна программа LibreOffice Writer. "
                          "Установите пакет libreoffice-writer-nogui и повторите печать.");
}

QString notSavedText(const QString& path, const QString& why)
{
    return QStringLiteral("Не удалось сохранить документ: ") + path + QStringLiteral(". Ошибка: ") + why;
}

QString noDrawingFrameText(const QString& target, const QString& path)
{
    return QStringLiteral("Документ не сохранен: ") + QDir::toNativeSeparators(target) + QStringLiteral(". В шаблоне ")
           + QDir::toNativeSeparators(path)
           + QStringLiteral(" не найдена текстовая рамка, показывающая расположение и размеры чертежа, либо она имеет "
                            "нулевой размер. Проверьте наличие текстовой рамки в шаблоне, в рамке должно быть "
                            "указано слово \"Чертеж\".");
}

// The printing protocol of one print, started with its first finding: a print with nothing to
// tell leaves the file as it was.
class PrintProtocol {
public:
    void warn(const QString& text)
    {
        frame::ProtocolKind kind = frame::ProtocolKind::Printing;
        if (findings.isEmpty())
            frame::WriteProtocol(true, {}, 0, frame::ProtocolWarning, false, {}, true, false, false, -1, kind);
        frame::WriteProtocol(false, text, frame::ProtocolFreeMessage, frame::ProtocolWarning, false, {}, true, false,
                             false, -1, kind);
        findings << text;
    }
    // What the plan of a copy left undrawn.
    void report(const definitions::DefinitionStore& defs, int section, int copy, const PlanReport& plan)
    {
        QString where = QStringLiteral("Раздел \"") + defs.SectionTabCaptions.value(section);
        if (copy >= 2)
            where += QStringLiteral(" (") + QString::number(copy) + u')';
        where += QStringLiteral("\". ");
        if (!plan.lineStyleNotice.isEmpty())
            warn(where + plan.lineStyleNotice);
        if (!plan.emptySheetsLeftOut.isEmpty()) {
            QStringList numbers;
            for (int n : plan.emptySheetsLeftOut)
                numbers << QString::number(n);
            warn(where
                 + (numbers.size() == 1 ? QStringLiteral("Пустой лист чертежа не напечатан: ")
                                        : QStringLiteral("Пустые листы чертежа не напечатаны: "))
                 + numbers.join(QStringLiteral(", ")) + QStringLiteral(" из ") + QString::number(plan.sheetCount)
                 + QStringLiteral(" (не отмечено \"Печатать пустые листы\")"));
        }
    }
    QStringList findings;
};

// The templates of one print, each read (and converted) once.
class TemplateLoader {
public:
    enum class Outcome { Ready, Unreadable, NoConverter, Damaged };

    // With page numbers on, each template gets them once, before its copies.
    TemplateLoader(PrintApplication application, const TemplateValues& values, bool pageNumbers)
        : application_(application), values_(values), pageNumbers_(pageNumbers)
    {}

    // The template and where its tags stand.
    Outcome load(const QString& path, const OdfDocument*& out, const TemplateTags*& tags, QString* why = nullptr)
    {
        auto it = loaded_.find(path);
        if (it == loaded_.end())
            it = loaded_.insert(path, read(path));
        out = it->document ? &*it->document : nullptr;
        tags = it->tags ? &*it->tags : nullptr;
        if (why)
            *why = it->failure;
        return it->outcome;
    }

private:
    struct Loaded {
        Outcome outcome = Outcome::Unreadable;
        std::optional<OdfDocument> document;
        std::optional<TemplateTags> tags;
        QString failure;
    };

    OdfKind wantedKind() const
    {
        return application_ == PrintApplication::Excel ? OdfKind::Spreadsheet : OdfKind::Text;
    }

    Loaded read(const QString& path) const
    {
        Loaded r;
        TemplateReading t = readTemplate(path, wantedKind());
        if (t.outcome == TemplateReading::Outcome::NoConverter) {
            r.outcome = Outcome::NoConverter;
        } else if (t.outcome == TemplateReading::Outcome::Damaged) {
            r.outcome = Outcome::Damaged;
            r.failure = t.failure;
        } else if (t.document && t.document->kind() == wantedKind()) {
            r.outcome = Outcome::Ready;
            r.document = std::move(t.document);
            if (pageNumbers_)
                addPageNumbers(*r.document);
            // Its copies leave most parts as they are: those are packed once.
            r.document->packParts();
            r.tags.emplace(*r.document, values_);
        }
        return r;
    }

    PrintApplication application_;
    const TemplateValues& values_;
    bool pageNumbers_ = false;
    QHash<QString, Loaded> loaded_;
};

struct Filled {
    QString target; // the printed document's path
    QByteArray odf; // its OpenDocument
};

// Writes the documents, all synced once before the first is told saved; a Word or Excel print
// converts them all in one run first.
QStringList writeDocuments(const QList<Filled>& filled, PrintApplication application)
{
    QStringList written;
    const Files files;
    auto write = [&](const QList<Files::FileBytes>& documents) {
        const QStringList failures = files.writeFilesAtomically(documents, platform::FileAccess::OwnerOnly);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            if (failures[i].isEmpty()) {
                written << documents[i].path;
                status(QStringLiteral("Документ сохранен: ") + documents[i].path);
            } else {
                warn(notSavedText(documents[i].path, failures[i]));
            }
        }
    };
    QList<Files::FileBytes> documents;
    if (application == PrintApplication::Writer) {
        for (const Filled& f : filled)
            documents.append({f.target, f.odf});
        write(documents);
        return written;
    }
    platform::WorkFolder work;
    QStringList inputs;
    const QString odfExtension =
        application == PrintApplication::Excel ? QStringLiteral(".ods") : QStringLiteral(".odt");
    for (qsizetype i = 0; i < filled.size(); ++i) {
        const QString input = work.filePath(QString::number(i + 1) + odfExtension);
        if (!work.isValid() || !files.writeBytesAtomically(input, filled[i].odf)) {
            warn(notSavedText(filled[i].target, Files::writeFailureText(input, QFileDevice::WriteError)));
            return written;
        }
        inputs << input;
    }
    const platform::OfficeConversion conversion =
        OfficeDocuments::convert(inputs, printedExtension(application), conversionTimeLimit(inputs.size()));
    // What failed is told in the order of the documents, those converted written together.
    for (qsizetype i = 0; i < filled.size(); ++i) {
        if (conversion.ran() && conversion.outputs.value(i)) {
            documents.append({filled[i].target, *conversion.outputs[i]});
            continue;
        }
        write(documents);
        documents.clear();
        warn(notSavedText(filled[i].target, conversion.ran() ? QStringLiteral("LibreOffice не преобразовал документ")
                                                             : conversion.failure));
    }
    write(documents);
    return written;
}

// The document's package, empty when the program's own reader would refuse it (that is not
// written). Its trees are freed here too, on the packing thread.
QByteArray packageOf(OdfDocument document)
{
    QByteArray bytes = document.toBytes();
    return platform::OfficePackage::read(bytes) ? bytes : QByteArray();
}

// The filled documents packed on the other cores while the next ones are filled, handed back
// in the order they came.
class Packing {
public:
    Packing() { pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount())); }
    ~Packing() { pool_.waitForDone(); }

    // A clone of the template, one of the `wanted` still to fill of it: the first made here,
    // the next few on the other cores meanwhile (none beyond those wanted).
    OdfDocument cloneOf(const OdfDocument& unfilled, qsizetype wanted)
    {
        std::deque<std::future<OdfDocument>>& ahead = clones_[&unfilled];
        std::optional<OdfDocument> d = firstClone(unfilled);
        if (!d && ahead.empty()) {
            d = unfilled.clone();
        } else if (!d) {
            d = ahead.front().get();
            ahead.pop_front();
        }
        while (qsizetype(ahead.size()) < std::min<qsizetype>(wanted - 1, 2 * pool_.maxThreadCount())) {
            auto task = std::make_shared<std::packaged_task<OdfDocument()>>([&unfilled] { return unfilled.clone(); });
            ahead.push_back(task->get_future());
            pool_.start([task] { (*task)(); }, 1);
        }
        return *std::move(d);
    }

    // A document refused (its warning), or one to pack.
    void refuse(const QString& warning) { queue_.push_back({warning, {}, {}}); }
    void pack(OdfDocument document, const QString& target)
    {
        start([d = std::move(document)]() mutable { return packageOf(std::move(d)); }, target);
    }
    // A copy of the template filled with those values and packed, all on the other cores; empty
    // bytes when it would grow beyond the bounds of one document.
    void fillAndPack(const OdfDocument& unfilled, const TemplateTags& tags, FilledValues values, const QString& target)
    {
        start(
            [&unfilled, &tags, first = firstClone(unfilled), v = std::move(values)]() mutable {
                // Styles without tags stay as they were packed.
                const bool styles = !tags.styles().paragraphs.isEmpty() || !tags.styles().rows.isEmpty();
                OdfDocument d = first ? *std::move(first) : styles ? unfilled.clone() : unfilled.cloneContent();
                return fillTemplate(d, v, tags) ? packageOf(std::move(d)) : QByteArray();
            },
            target);
    }
    // Every document in its order: the refusals warned of, the others packed.
    QList<Filled> finish()
    {
        while (!queue_.empty())
            settleFirst();
        return std::move(done_);
    }

private:
    struct Pending {
        QString warning;
        QString target;
        std::future<QByteArray> bytes;
    };

    template <typename Packs>
    void start(Packs packs, const QString& target)
    {
        auto task = std::make_shared<std::packaged_task<QByteArray()>>(std::move(packs));
        queue_.push_back({{}, target, task->get_future()});
        pool_.start([task] { (*task)(); });
        // A few in flight per core bound what is held.
        if (qsizetype(queue_.size()) > 4 * pool_.maxThreadCount())
            settleFirst();
    }

    // The first clone of a template may complete the tree it is made of (libxml2 adds the "xml"
    // namespace to the original on its first use): made here, alone, before any other.
    std::optional<OdfDocument> firstClone(const OdfDocument& unfilled)
    {
        if (cloned_.contains(&unfilled))
            return std::nullopt;
        cloned_.insert(&unfilled);
        return unfilled.clone();
    }

    void settleFirst()
    {
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        if (!p.warning.isEmpty()) {
            warn(p.warning);
            return;
        }
        QByteArray bytes = p.bytes.get();
        if (bytes.isEmpty())
            warn(tooLargeText(p.target));
        else
            done_.append({p.target, std::move(bytes)});
    }

    QThreadPool pool_;
    QSet<const OdfDocument*> cloned_;
    std::map<const OdfDocument*, std::deque<std::future<OdfDocument>>> clones_;
    std::deque<Pending> queue_;
    QList<Filled> done_;
};

// Without LibreOffice the documents stand written; what could not be made of them is told once.
QString noPdfConverterText(const PrintSettings& settings)
{
    const QString what = settings.pdf && settings.autoPrint
                             ? QStringLiteral("не сохранен в формате PDF и не отправлен на принтер")
                         : settings.pdf ? QStringLiteral("не сохранен в формате PDF")
                                        : QStringLiteral("не отправлен на принтер");
    return QStringLiteral("Документ сохранен, но ") + what
           + QStringLiteral(
               ": нужна программа LibreOffice Writer. Установите пакет libreoffice-writer-nogui и повторите "
               "печать.");
}

// The PDFs of the written documents, in one LibreOffice run: beside them when the setting asks,
// else in `spare` for the printer alone. The PDFs made, in the order of the documents.
QStringList makePdfs(const QStringList& documents, const PrintSettings& settings, const QString& spare)
{
    if (documents.isEmpty() || (!settings.pdf && !settings.autoPrint))
        return {};
    if (OfficeDocuments::converterProgram().isEmpty()) {
        warn(noPdfConverterText(settings));
        return {};
    }
    QStringList pdfs;
    for (const QString& d : documents)
        pdfs << (settings.pdf ? pdfPathOf(d) : Files::join(spare, QFileInfo(pdfPathOf(d)).fileName()));
    status(QStringLiteral("Идет преобразование в формат pdf..."));
    const PdfConversion c = convertToPdfs(documents, pdfs);
    if (!c.failures.isEmpty())
        warn(pdfFailureText(c.failures));
    QStringList made;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const bool written = c.written.contains(pdfs[i]);
        made << (written ? pdfs[i] : QString());
        if (written && settings.pdf)
            status(QStringLiteral("Документ сохранен: ") + pdfs[i]);
    }
    return made;
}

// Sends the PDFs to the default printer; the documents sent. A missing lp or a refusal is told
// once, with the documents that stay saved.
QStringList sendToPrinter(const QStringList& documents, const QStringList& pdfs)
{
    QStringList sent;
    QStringList kept;
    QString refusal;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (pdfs.value(i).isEmpty())
            continue;
        if (refusal.isEmpty()) {
            const platform::PrintJob job = platform::PrintQueue::print(pdfs[i]);
            if (job.outcome == platform::PrintJob::Outcome::Sent) {
                sent << documents[i];
                status(QStringLiteral("Документ отправлен на принтер: ") + documents[i]);
                continue;
            }
            refusal = job.outcome == platform::PrintJob::Outcome::NoProgram
                          ? QStringLiteral("Для печати на принтере нужна программа lp. Установите пакет cups-client "
                                           "и повторите печать.")
                          : QStringLiteral("Документ не отправлен на принтер: ") + job.reason;
        }
        kept << QDir::toNativeSeparators(documents[i]);
    }
    if (!refusal.isEmpty())
        warn(refusal + u'\n'
             + (kept.size() == 1 ? QStringLiteral("Документ сохранен: ") + kept.first()
                                 : QStringLiteral("Документы сохранены:\n") + kept.join(u'\n')));
    return sent;
}

} // namespace

int conversionTimeLimit(qsizetype documents)
{
    return ConversionTimeMs + int(std::min<qsizetype>(documents, 10000)) * ConversionTimePerDocumentMs;
}

QString documentsFolder(document::Document& doc)
{
    const QString chosen = frame::trimSpaces(project::ProjectFields(doc).raw(QStringLiteral("МППутьДокументы")));
    if (!chosen.isEmpty())
        return Files::fromStoredPath(chosen);
    return Files::join(platform::ProgramFolder::path(), frame::DocumentsFolderName);
}

QString templatesFolder()
{
    return Files::join(platform::ProgramFolder::path(), frame::TemplatesFolderName);
}

QString printedDocumentName(const QString& projectName, const definitions::DefinitionStore& defs, int section, int copy,
                            const QString& extension)
{
    QString name = projectName.isEmpty() ? QString() : projectName + u' ';
    name += defs.SectionTabCaptions.value(section);
    if (copy >= 2)
        name += u' ' + QString::number(copy);
    return name + u'.' + extension;
}

QList<std::pair<int, int>> markedCopies(const document::Document& doc, const project::SectionCopyPrintFlags& flags)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const document::SectionCopyTables& t = doc.sectionCopies();
    QList<std::pair<int, int>> copies;
    for (int s = 0; s < defs.sectionCount() && s < project::SectionCopyPrintFlags::Sections; ++s) {
        if (defs.SectionKeys[s] == Contents)
            continue;
        for (int c = 1; c <= std::max(1, t.copyCount(s)); ++c)
            if (flags.chosen(s, c) && t.added(s, c))
                copies.append({s, c});
    }
    return copies;
}

QString printedExtension(PrintApplication application)
{
    switch (application) {
    case PrintApplication::Word: return QStringLiteral("doc");
    case PrintApplication::Writer: return QStringLiteral("odt");
    case PrintApplication::Excel: break;
    }
    return QStringLiteral("xls");
}

PrintOutcome printCopies(document::Document& doc, PrintApplication application,
                         const QList<std::pair<int, int>>& copies, const QString& projectName, const QString& folder)
{
    PrintOutcome outcome;
    if (copies.isEmpty())
        return outcome;
    if (application != PrintApplication::Writer && OfficeDocuments::converterProgram().isEmpty()) {
        warn(noConverterText(application));
        return outcome;
    }
    status(QStringLiteral("Идет печать раздела..."));
    const KeptProject kept(doc); // what the calculated fields write is put back after the print
    calculated_fields::ComputeAllCalculatedFields(doc);
    ПараметрыСимволов(doc);
    installStandardTemplates(templatesFolder());

    const PrintSettings settings = printSettingsOf(doc);
    TemplateValues values(doc);
    values.setDashes(settings.dashes);
    TemplateLoader loader(application, values, settings.pageNumbers);
    // The template of each copy first, so that copies of one template can be cloned ahead.
    struct Planned {
        int section = 0;
        int copy = 0;
        const OdfDocument* document = nullptr;
        const TemplateTags* tags = nullptr;
        QString refusal;
        QString path; // the template
    };
    // A drawing sheet holds nothing but the drawing: without its frame there is nothing to print.
    const auto lacksDrawingFrame = [&](const Planned& p) {
        return p.document->kind() == OdfKind::Spreadsheet && mayDrawPlan(*p.document, doc.definitions(), p.section)
               && !hasPlanFrame(*p.document, doc.definitions(), p.section, application);
    };
    QList<Planned> planned;
    QHash<const OdfDocument*, qsizetype> copiesOf;
    QSet<QString> reported;
    for (const auto& [section, copy] : copies) {
        Planned p;
        p.section = section;
        p.copy = copy;
        const TemplateChoice choice = findTemplate(doc, section, copy, application, templatesFolder());
        p.path = choice.path;
        QString why;
        const TemplateLoader::Outcome loaded =
            choice.found ? loader.load(choice.path, p.document, p.tags, &why) : TemplateLoader::Outcome::Unreadable;
        if (!p.document) {
            if (reported.contains(choice.path))
                continue;
            p.refusal = !choice.found                                    ? missingTemplateText(choice.path)
                        : loaded == TemplateLoader::Outcome::NoConverter ? noConverterText(application)
                        : loaded == TemplateLoader::Outcome::Damaged     ? damagedTemplateText(choice.path, why)
                                                                         : unreadableTemplateText(choice.path);
            reported << choice.path;
        } else if (mayDrawPlan(*p.document, doc.definitions(), section) && !lacksDrawingFrame(p)) {
            ++copiesOf[p.document]; // those cloned ahead
        }
        planned << p;
    }
    Packing packing;
    PrintProtocol protocol;
    for (const Planned& p : planned) {
        if (!p.document) {
            packing.refuse(p.refusal);
            continue;
        }
        values.setCopy(p.section, p.copy);
        const QString target = Files::join(folder, printedDocumentName(projectName, doc.definitions(), p.section,
                                                                       p.copy, printedExtension(application)));
        if (lacksDrawingFrame(p)) {
            packing.refuse(noDrawingFrameText(target, p.path));
            continue;
        }
        // Without a drawing the copy needs nothing of the project but its values: the rest is
        // done on the other cores.
        if (!mayDrawPlan(*p.document, doc.definitions(), p.section)) {
            packing.fillAndPack(*p.document, *p.tags, FilledValues(values, *p.tags), target);
            continue;
        }
        OdfDocument document = packing.cloneOf(*p.document, copiesOf[p.document]--);
        if (const std::optional<DrawnScale> drawn = drawnPlanScale(document, doc, p.section, p.copy, application))
            values.setStandIn(drawn->row, scaleText(drawn->scale));
        if (!fillTemplate(document, values, *p.tags)) {
            packing.refuse(tooLargeText(target));
            continue;
        }
        protocol.report(doc.definitions(), p.section, p.copy,
                        drawPlanIntoDocument(document, doc, p.section, p.copy, application));
        packing.pack(std::move(document), target);
    }
    const QList<Filled> filled = packing.finish();
    outcome.findings = protocol.findings;
    if (filled.isEmpty()) {
        status(QStringLiteral("Готово."));
        return outcome;
    }
    if (!Files().createFolder(folder)) {
        warn(notSavedText(filled.first().target,
                          Files::writeFailureText(filled.first().target, QFileDevice::OpenError)));
        return outcome;
    }
    outcome.written = writeDocuments(filled, application);
    platform::WorkFolder spare;
    const QStringList pdfs = makePdfs(outcome.written, settings, spare.path());
    if (settings.autoPrint)
        outcome.sent = sendToPrinter(outcome.written, pdfs);
    return outcome;
}

namespace {

void printMarked(PrintApplication application, bool currentOnly)
{
    document::Document& doc = document::document();
    project::SectionCopyPrintFlags& flags = project::SectionCopyPrintFlag();
    if (!currentOnly) {
        // The whole document: the user ticks the copies first; Cancel prints nothing.
        PrintSelectionModel choice = PrintSelectionModel::sections(doc, flags);
        const PrintDialogServices& dialogs = printDialogServices();
        if (!dialogs.showPrintSelection || !dialogs.showPrintSelection(choice))
            return;
        if (choice.acceptSections(doc, flags))
            doc.setModified(true);
    }
    const QString projectName = frame::DisplayFileName(project::projectFileState().TextFile.trimmed());
    const PrintOutcome outcome =
        printCopies(doc, application, markedCopies(doc, flags), projectName, documentsFolder(doc));
    if (!outcome.findings.isEmpty()) {
        // What the print left out is said before the documents are shown.
        const QString text = outcome.findings.join(QStringLiteral(".\n")) + u'.';
        platform::Prompts& prompts = platform::prompts();
        if (frame::ProtocolCounters(frame::ProtocolKind::Printing).writeFailed)
            prompts.warning(text);
        else if (prompts.message(text + QStringLiteral("\n\nОткрыть протокол?"), platform::MessageIcon::Warning,
                                 platform::MessageButtons::YesNo, platform::Answer::No, {})
                 == platform::Answer::Yes)
            frame::OpenProtocolFile(frame::ProtocolFilePath(frame::ProtocolKind::Printing));
    }
    // What went to the printer is not shown as well.
    for (const QString& path : outcome.written)
        if (!outcome.sent.contains(path) && !platform::Desktop::openDocument(path))
            warn(noViewerText(QStringLiteral("документ"), path));
}

} // namespace

void PrintDocumentWord(bool currentOnly)
{
    printMarked(PrintApplication::Word, currentOnly);
}
void PrintDocumentWriter(bool currentOnly)
{
    printMarked(PrintApplication::Writer, currentOnly);
}
void PrintDocumentExcel(bool currentOnly)
{
    printMarked(PrintApplication::Excel, currentOnly);
}

} // namespace kvx::printing
