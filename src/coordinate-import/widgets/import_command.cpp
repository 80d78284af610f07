/*
 * Carries one coordinate import from the user's command to the written rows. The command function
 * finds the target table, then asks for a file, options and styles; `Run` picks the reader for the
 * file and hands back a point list, which writeImportedPoints puts into the document. When `Run`
 * hands back nothing, the user has already been told by status or message, so the command just
 * returns. The dialogs work on the shared start values of importStartValues(), and one
 * StepProgress serves both the reading and the writing. The options must be settled before `Run`
 * is made, and its pool and progress set before read().
 */
#include "coordinate-import/widgets/import_command.h"

#include "coordinate-import/dxf_reader.h"
#include "coordinate-import/import_run.h"
#include "coordinate-import/import_start_values.h"
#include "coordinate-import/mif_reader.h"
#include "coordinate-import/table_import.h"
#include "coordinate-import/text_readers.h"
#include "coordinate-import/wfz_reader.h"
#include "coordinate-import/widgets/frm_ex.h"
#include "coordinate-import/widgets/frm_im_koor.h"
#include "coordinate-import/widgets/frm_im_txt.h"
#include "coordinate-import/widgets/frm_mif.h"
#include "coordinate-import/widgets/frm_xml_dial.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "drawing/point_numbering.h"
#include "editor/fields/table_rounding.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace kvx::coordinate_import {

namespace {

const QString User = QStringLiteral("User");

void status(const QString& text)
{
    frame::programWindow().showStatus(text);
}

// The status is set first, so it already stands in the window while the warning is shown.
void refuse(const QString& message, const QString& statusText = NotImportedStatus)
{
    status(statusText);
    platform::prompts().warning(message);
}

// Nothing means the file could not be opened; an empty file gives an empty array instead, so the
// caller can tell the two apart.
std::optional<QByteArray> readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The progress of a long step, its window made on the first report (after the dialogs that
// come before the step) and closed by close() or at the end.
class StepProgress {
public:
    // The function handed out keeps `this`, so this object must outlive every copy of it. It
    // returns the answer of the window's step, by which the caller learns whether to go on. User
    // input stays queued while events are processed, so no key or click starts another command
    // inside this one.
    ImportProgress report()
    {
        return [this](qint64 done, qint64 total) {
            if (!window_)
                window_ = platform::prompts().progress(ImportingCoordinatesStatus, {});
            const bool going = window_->step(done, total);
            // The program's window turns between the reports whatever window shows them.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return going;
        };
    }
    // The step that follows is not stopped: the window goes on without its cancel and the
    // program's window turns meanwhile, what the user types waiting until the end.
    std::function<void(qint64, qint64)> toTheEnd()
    {
        // Makes the window when no report has come before, since the calls below need one.
        if (!window_)
            window_ = platform::prompts().progress(ImportingCoordinatesStatus, {});
        window_->runToTheEnd();
        // Unlike report(), this function does not make a window itself, so it must not be called
        // after close().
        return [this](qint64 done, qint64 total) {
            window_->step(done, total);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
    // The next report makes a new window. That lets the same object serve the reading, stay out of
    // the way of the questions that follow, and then serve the writing.
    void close() { window_.reset(); }

private:
    std::unique_ptr<platform::Progress> window_;
};

// What a reader hands to the post-processing; nothing when the run ends in the reader.
struct ReadOutcome {
    ImportPointList list;
    // Set by the MIF reader alone; the other readers leave it false.
    bool mifAutoNumber = false;
};

class Run {
public:
    // Copies two of the shared options, so a Run made before the options dialog would read with
    // the old choices. A column number above 0 means that the target table has that column. The
    // context keeps the address of the member pool_, so a Run must not be copied or moved.
    Run(QWidget* parent, const ImportTarget& target, const QString& path) : parent_(parent), path_(path)
    {
        context_.OneNumberForCoincident = options().OneNumberForCoincident;
        context_.SkipPointsOnVertices = options().SkipPointsOnVertices;
        context_.HasRadiusColumn = target.columns.radius > 0;
        context_.HasNoteColumn = target.columns.note > 0;
        context_.ProgramPoints = &pool_;
    }

    // Static, so that the options dialog can work on the same object before a Run exists.
    static drawing::InsertionOptions& options() { return coordinate_import::importStartValues().insertion; }
    // Replaces the contents of pool_ and not its address, so the pointer taken in the constructor
    // stays valid.
    void setPool(drawing::PointArray pool) { pool_ = std::move(pool); }
    void setProgress(ImportProgress progress) { context_.progress = std::move(progress); }

    // Works in two stages: Word and Excel files go to readTable(), which opens the path itself,
    // and the other formats are loaded into memory first and handed to their reader as bytes.
    // Since the loading comes first, a file that cannot be opened is refused before a reader's own
    // dialog appears.
    std::optional<ReadOutcome> read(ImportReader reader)
    {
        switch (reader) {
        case ImportReader::None: refuse(UnsupportedFormatText, NotImportedFormatStatus); return std::nullopt;
        case ImportReader::Doc:
        case ImportReader::Xls: return readTable(reader == ImportReader::Doc);
        default: break;
        }
        const std::optional<QByteArray> bytes = readBytes(path_);
        if (!bytes) {
            refuse(unreadableFileText(path_));
            return std::nullopt;
        }
        ReadOutcome out;
        switch (reader) {
        case ImportReader::Mif: return readMifFile(*bytes);
        case ImportReader::Dxf: {
            // A refusal from this reader ends the run, and its list is dropped.
            DxfResult r = readDxf(*bytes, context_);
            if (!r.refusal.isEmpty()) {
                refuse(r.refusal);
                return std::nullopt;
            }
            out.list = std::move(r.list);
            break;
        }
        case ImportReader::Wfz: return readWfzFile(*bytes);
        case ImportReader::Tob: out.list = readLeicaTob(*bytes, context_.progress); break;
        case ImportReader::Ta5: out.list = read2TA5(*bytes, context_.progress); break;
        case ImportReader::Text: {
            const std::optional<TextImportSettings> s = ShowTextImportDialog(0, parent_);
            if (!s) {
                status(NotImportedStatus);
                return std::nullopt;
            }
            out.list = readDelimitedText(*bytes, *s, context_.progress);
            break;
        }
        case ImportReader::Csv: {
            // A refusal here is only a warning: the list that came with it still goes on to the
            // post-processing.
            CsvResult r = readCsv(*bytes, context_.progress);
            if (!r.refusal.isEmpty())
                platform::prompts().warning(r.refusal);
            out.list = std::move(r.list);
            break;
        }
        default: break;
        }
        return out;
    }

private:
    // Reads the MIF with the MID file found for it. With attributes present the user picks columns
    // in a dialog; without them the points are read first and only the contour numbering is asked
    // for.
    std::optional<ReadOutcome> readMifFile(const QByteArray& mif)
    {
        ReadOutcome out;
        const QString midPath = findMidFile(path_);
        QByteArray mid;
        // A MID file that was found but cannot be opened counts as empty data, while the next call
        // is still told that the file was found.
        if (!midPath.isEmpty())
            mid = readBytes(midPath).value_or(QByteArray());
        const MifAttributes attributes = readMifAttributes(mif, mid, !midPath.isEmpty());
        MifDialogResults& results = mifResults();
        // Stays at three zeros when there are no attributes to choose from.
        MifChoices choices{0, 0, 0};
        if (attributes.present) {
            if (!ShowMifColumns(attributes, context_.HasNoteColumn, results, parent_)) {
                status(NotImportedStatus);
                return std::nullopt;
            }
            choices = mifChoices(results);
            out.list = readMif(mif, QByteArrayView(mid), choices, context_);
        } else {
            out.list = readMif(mif, QByteArrayView(), choices, context_);
            // A file without a point asks nothing: the run tells there is no point.
            if (out.list.isEmpty())
                return out;
            results.MifAutoNumberContours =
                platform::prompts().question(QStringLiteral("Нумеровать контуры при импорте автоматически?"),
                                             platform::MessageButtons::YesNo)
                == platform::Answer::Yes;
        }
        // Both branches leave their answer in the kept results, so this one line serves the dialog
        // and the question alike.
        out.mifAutoNumber = results.MifAutoNumberContours;
        return out;
    }

    // Lists the parcels first, then reads the points of one. The choice dialog appears only for
    // two or more parcels; otherwise the value of onlyParcel() goes to readWfzPoints() as it is.
    std::optional<ReadOutcome> readWfzFile(const QByteArray& bytes)
    {
        const WfzParcels parcels = readWfzParcels(bytes);
        if (!parcels.refusal.isEmpty()) {
            refuse(parcels.refusal);
            return std::nullopt;
        }
        int chosen = parcels.onlyParcel();
        if (parcels.parcels.size() > 1 && !ShowParcelChoice(parcels.parcels, chosen, parent_)) {
            status(NotImportedStatus);
            return std::nullopt;
        }
        WfzPoints points = readWfzPoints(bytes, chosen);
        if (!points.refusal.isEmpty()) {
            refuse(points.refusal);
            return std::nullopt;
        }
        ReadOutcome out;
        out.list = std::move(points.list);
        return out;
    }

    // Asks for the table settings before the file is opened, then takes the first Word table or
    // the first sheet through the office layer. Failures are sorted by status: an unreadable file
    // and a wrong document are refused with a warning, and any other failure text is shown as
    // information.
    std::optional<ReadOutcome> readTable(bool fromWord)
    {
        TableImportSettings& settings = coordinate_import::importStartValues().table;
        if (!ShowTableImportDialog(fromWord, settings, status, parent_)) {
            status(NotImportedStatus);
            return std::nullopt;
        }
        // Set after the settings dialog has closed and restored before any message, so the wait
        // cursor covers just the reading of the file.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const platform::OfficeTableResult file =
            fromWord ? platform::OfficeTables::firstWordTable(path_) : platform::OfficeTables::firstSheet(path_);
        QApplication::restoreOverrideCursor();
        using Status = platform::OfficeTableResult::Status;
        if (file.status == Status::Unreadable) {
            refuse(unreadableFileText(path_));
            return std::nullopt;
        }
        const QString failure = tableFileFailure(file.status, fromWord);
        if (file.status == Status::NotDocument) {
            refuse(failure);
            return std::nullopt;
        }
        if (!failure.isEmpty()) {
            status(NotImportedStatus);
            platform::prompts().information(failure);
            return std::nullopt;
        }
        // A message from the reader does not end the run; the list is passed on after the warning.
        TableReadResult r = fromWord ? readWordTable(file, settings) : readExcelSheet(file.table, settings);
        if (!r.message.isEmpty())
            platform::prompts().warning(r.message);
        ReadOutcome out;
        out.list = std::move(r.list);
        return out;
    }

    static MifDialogResults& mifResults()
    {
        // One object for the whole life of the program, so the next MIF import starts from the
        // values this one leaves.
        static MifDialogResults results;
        return results;
    }

    QWidget* parent_;
    QString path_;
    ReadContext context_;
    drawing::PointArray pool_;
};

} // namespace

void ImportPointCoordinates()
{
    ImportPointCoordinates(document::document(), QApplication::activeWindow());
}

void ImportPointCoordinates(document::Document& doc, QWidget* parent)
{
    frame::ProgramWindow& w = frame::programWindow();
    platform::Prompts& prompts = platform::prompts();
    drawing::DrawingData& data = drawing::drawingData();
    // Emptied before any check, so a run that is refused or cancelled later leaves these two
    // shared lists empty as well.
    data.DrawingPointArray.clear();
    data.ContourStartList.clear();

    // Taken from the program window even when the caller passes its own document, so the window's
    // selection has to belong to that document.
    ImportFocus focus;
    focus.sectionKey = w.selectedSectionKey();
    focus.sectionCopy = w.selectedSectionCopy();
    focus.controlName = w.activeControlName();
    focus.controlCode = w.activeControlCode();
    focus.editedGridCode = w.editedGridCode();
    const TargetCheck check = findImportTarget(doc, focus);
    if (!check.target) {
        // The warning is shown for every refusal, the status changes only for those that ask for
        // it.
        if (check.refusalStatus)
            status(NotImportedStatus);
        prompts.warning(check.refusal);
        return;
    }
    // Refers into `check`, which therefore has to live until the end of the run.
    const ImportTarget& target = *check.target;

    const auto get = [](const char* key) {
        return platform::SettingsStore::get(frame::ApplicationTitle, User, QString::fromUtf8(key));
    };
    // The "0" in front turns an empty setting into "0", which the clamp below raises to the first
    // filter.
    const int storedFilter = int(frame::LeadingNumber(QStringLiteral("0") + get("iImpExt")));
    const QStringList filters = importFileFilters();
    platform::FileRequest request;
    request.title = QStringLiteral("Импорт");
    request.startFolder = coordinate_import::importStartFolder();
    request.filters = filters;
    // The stored number counts from 1 and the request's index from 0. With 5 filters, a stored 0
    // gives index 0, a stored 3 gives index 2 and a stored 9 is held to 5 and gives index 4.
    request.filterIndex = std::clamp(storedFilter < 1 ? 1 : storedFilter, 1, int(filters.size())) - 1;
    status(ChooseFileStatus);
    const platform::OpenedFiles opened = prompts.openFilesWithFilter(request);
    if (opened.files.isEmpty() || opened.files.front().isEmpty()) {
        status(NotImportedStatus);
        return;
    }
    status(ImportingDataStatus);
    const QString path = opened.files.front();
    // Back to counting from 1, as the setting is read: the index 2 is saved as "3".
    const int filter = opened.selectedFilterIndex + 1;
    // Folder and filter are remembered before the file is checked, so a choice that is refused
    // below still sets them.
    const QString folder = QFileInfo(path).absolutePath();
    if (!folder.isEmpty())
        frame::userPaths().sImpPath = folder;
    platform::SettingsStore::save(frame::ApplicationTitle, User, QStringLiteral("iImpExt"), QString::number(filter));
    // A folder fails this test too, not just a missing path.
    if (!QFileInfo(path).isFile()) {
        refuse(FileNotFoundText);
        return;
    }
    // A format no reader takes is refused before the options are asked for.
    const QString extension = importExtension(path);
    const ImportReader reader = readerFor(extension, filter);
    if (reader == ImportReader::None) {
        refuse(UnsupportedFormatText, NotImportedFormatStatus);
        return;
    }

    drawing::InsertionOptions& options = Run::options();
    if (!ShowInsertionOptions(options, drawing::НомерТочкиБольш(doc), target.drawingSection, parent)) {
        status(NotImportedStatus);
        return;
    }
    Run run(parent, target, path);
    // The pool is gathered only when coincident points are to share one number; otherwise it stays
    // empty.
    if (options.OneNumberForCoincident)
        run.setPool(programPointPool(doc, target.sectionKey));
    status(ImportingCoordinatesStatus);

    drawing::ImportedGeometryStyle& style = coordinate_import::importStartValues().style;
    // Stays false for a target outside a drawing section, where the styles dialog is not shown.
    bool stylesChosen = false;
    if (target.drawingSection)
        stylesChosen = ShowImportStyles(style, parent);

    StepProgress progress;
    run.setProgress(progress.report());
    std::optional<ReadOutcome> read = run.read(reader);
    // Closes the reading window before the questions below come up.
    progress.close();
    if (!read)
        return;
    // The reader was stopped by the user, so whatever it had gathered is not written.
    if (read->list.cancelled) {
        status(NotImportedStatus);
        return;
    }
    // A list the table cannot hold is refused before the user is asked to take it all.
    if (!document::AllowGridRows(importRowCount(doc, target, read->list, options, extension, read->mifAutoNumber))) {
        status(NotImportedStatus);
        return;
    }
    // The count is tested first, so a plan of ordinary size goes on without the question.
    if (const int points = int(read->list.points.size());
        points > PlausiblePlanPoints
        && prompts.question(manyPointsQuestion(points), platform::MessageButtons::YesNo) != platform::Answer::Yes) {
        status(NotImportedStatus);
        return;
    }

    ImportRun post(options, extension);
    // A null pointer tells the post-processing that no styles were chosen.
    post.styles = stylesChosen ? &style : nullptr;
    post.mifAutoNumberContours = read->mifAutoNumber;
    post.roundRows = [&doc](int code, int first, int last) { editor::fields::roundTableRows(doc, code, first, last); };
    // The rounding is built once and kept inside the function, instead of being built again for
    // each cell.
    post.roundCell = [rounding = editor::fields::CellRounding(doc, target.code)](
                         int col, QStringView text, QString& out) { return rounding.round(col, text, out); };
    // The write itself is not stopped halfway: its progress runs on to the end without a cancel.
    bool writing = false;
    // Does nothing until the switch below replaces it; an empty std::function would throw if it
    // were called before that.
    std::function<void(qint64, qint64)> written = [](qint64, qint64) {};
    // Watches for the report that completes the preparation, such as 400 of 400, when it was not
    // answered with a stop. At that point it takes the cancel away, points `written` at the window
    // and sets the wait cursor. It holds the locals by reference, so `post` must not be used after
    // this function returns.
    post.progress = [&progress, &writing, &written, report = progress.report()](qint64 done, qint64 total) {
        const bool going = report(done, total);
        if (going && done == total) {
            written = progress.toTheEnd();
            writing = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        return going;
    };
    // Captures `written` by reference, because the function above replaces it later; a copy would
    // keep the one that does nothing.
    post.writing = [&written](qint64 done, qint64 total) { written(done, total); };
    post.stepRows = WriteStepRows;
    const int count = writeImportedPoints(doc, target, read->list, post);
    // The override cursor is a stack in Qt, so it is restored only if the switch above pushed one.
    if (writing)
        QApplication::restoreOverrideCursor();
    progress.close();
    // Tested ahead of the zero and negative results, as a cancel has its own value.
    if (count == ImportCancelled) {
        status(NotImportedStatus);
        return;
    }
    // The lines that gave no point are told, so a title or a header taken for data is seen.
    const QString skipped = skippedLinesText(read->list.skipped);
    if (count == 0) {
        status(skipped.isEmpty() ? NoPointsStatus : NoPointsStatus + u' ' + skipped);
        return;
    }
    if (count < 0) {
        status(NotImportedStatus);
        return;
    }
    // With 12 points and some skipped lines, the status text is followed by "12", then ". " and
    // the skipped lines' text.
    status(ImportedStatus + QString::number(count) + (skipped.isEmpty() ? QString() : QStringLiteral(". ") + skipped));
    w.refreshCaption();
}

} // namespace kvx::coordinate_import
