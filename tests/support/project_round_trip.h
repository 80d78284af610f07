#pragma once
// A project of the built-in definitions whose fields, cells and nested records are given any
// texts, saved with the program's writer and read back with its reader into a document of its
// own: the project read equals the project written, up to the documented replacements
// (readBackText). Shared by the round-trip fuzz target and its table test.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "frame/text_normalisation.h"
#include "platform/text_codec.h"
#include "project/project_file.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace kvx::test {

// A text as the project gives it back after a save and an open:
//  - no control character but TAB, LF and CR (the document keeps none);
//  - a character without a windows-1251 byte is "?", a surrogate pair one "?" for both;
//  - in a field every line break (CR LF, a lone LF or CR) and every "<ENTER>" is CR LF; in a
//    cell every line break is the text "<ENTER>".
inline QString readBackText(QString text, bool cell)
{
    frame::dropControlCharacters(text);
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += cell ? QStringLiteral("<ENTER>") : QStringLiteral("\r\n");
        } else if (!cell && c == u'<' && QStringView(text).sliced(i).startsWith(QLatin1String("<ENTER>"))) {
            out += QStringLiteral("\r\n");
            i += 6;
        } else if (c.unicode() >= 0x80 && !(c.unicode() >= 0x410 && c.unicode() < 0x450)
                   && (!platform::TextCodec::canEncode(QStringView(&c, 1)) || c.isSurrogate())) {
            out += u'?';
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

class RoundTripProject {
public:
    // The tables grow to this many data rows at the most.
    static constexpr int MaxDataRows = 40;

    RoundTripProject()
    {
        defs_.LoadDefinitionTables();
        defs_.applySchemaVersion(6);
        written_ = std::make_unique<document::Document>(defs_);
        read_ = std::make_unique<document::Document>(defs_);
    }

    // A new project: the starting set and a second copy of two sections of several copies.
    void start()
    {
        written_->unload();
        written_->buildCopies();
        for (const char* key : {"Построения", "План"}) {
            const int s = defs_.НомерРаздела(QString::fromUtf8(key));
            document::SectionCopyTables& copies = written_->sectionCopies();
            for (int c = 1; c <= 2; ++c) {
                copies.setAdded(s, c, true);
                copies.setCopyCount(s, std::max(copies.copyCount(s), c));
                written_->buildCopy(s, c);
            }
        }
        fields_.clear();
        records_.clear();
        tables_.clear();
        const int version = defs_.НомерЗакладки(project::VersionFieldId);
        eachValue(*written_, [&](int code, const document::ElementHandle& h) {
            const int row = document::fieldRowOf(code);
            if (h.grid())
                tables_.push_back(code);
            else if (row != version && isTextField(row))
                (defs_.FieldKind[row] == document::kinds::Record ? records_ : fields_).push_back(code);
        });
    }

    const std::vector<int>& fields() const { return fields_; }
    // The fields of the nested records (kind "Исправить"): their record's XML text.
    const std::vector<int>& records() const { return records_; }
    const std::vector<int>& tables() const { return tables_; }

    // The text given to the field, as typing or pasting gives it.
    void setField(int code, const QString& text) { written_->Элемент(code).setText(text); }
    // A nested record whose element and attribute hold the text, as the record's XML is stored.
    void setRecord(int code, const QString& text)
    {
        setField(code, QStringLiteral("<Doc2:Document Name=\"") + text + QStringLiteral("\"><Doc2:Number>") + text
                           + QStringLiteral("</Doc2:Number></Doc2:Document>"));
    }
    // The text given to a cell of a table, which grows to that row; `col` counts from 1 over
    // the table's data columns.
    void setCell(int code, int row, int col, const QString& text)
    {
        document::FlexGrid* g = written_->Элемент(code).grid();
        if (!g || g->cols() < 2)
            return;
        row = 1 + (row - 1) % MaxDataRows;
        col = 1 + (col - 1) % (g->cols() - 1);
        if (g->rows() <= row)
            g->setRows(row + 1);
        g->setTextMatrix(row, col, text);
    }

    // Saves the project and reads it back; empty when every value read equals the one written
    // up to readBackText and the file reads back whole, else what differs first.
    std::string check()
    {
        if (holdsControl(*written_))
            return "the document holds a control character it was given";
        written_->takeDroppedControls();
        const QByteArray bytes = project::writeProject(*written_, tablesOf(writtenPrint_, writtenRasters_));
        const project::ReadOutcome o =
            project::readProject(*read_, bytes, tablesOf(readPrint_, readRasters_), QStringLiteral("/nonexistent"));
        if (o.result != project::ReadOutcome::Result::Read)
            return "the file written is refused";
        if (!o.cleanedLines.isEmpty() || !o.damagedLines.isEmpty() || !o.skippedLines.isEmpty()
            || !o.unplaced.isEmpty())
            return "the file written reads with lines dropped or cleaned";
        std::string difference;
        const int version = defs_.НомерЗакладки(project::VersionFieldId);
        eachValue(*written_, [&](int code, const document::ElementHandle& h) {
            if (!difference.empty() || document::fieldRowOf(code) == version)
                return;
            difference = compare(code, h, read_->Элемент(code));
        });
        if (!difference.empty())
            return difference;
        if (project::writeProject(*read_, tablesOf(readPrint_, readRasters_)) != bytes)
            return "the project read is written as another file";
        return {};
    }

    document::Document& written() { return *written_; }
    document::Document& read() { return *read_; }

private:
    bool isTextField(int row) const
    {
        const QString& kind = defs_.FieldKind[row];
        return document::isTextKind(kind) || kind == document::kinds::Combo;
    }
    static project::ProjectTables tablesOf(project::SectionCopyPrintFlags& p, document::RasterRecordTable& r)
    {
        return {&p, &r};
    }
    // Every value of every built copy's field, by code.
    template <typename F>
    void eachValue(document::Document& doc, F&& f)
    {
        const int sections = std::min(defs_.sectionCount(), document::SectionCopyTables::MaxSections);
        for (int s = 0; s < sections; ++s)
            for (int c = 1; c <= document::SectionCopyTables::MaxCopies; ++c) {
                if (!doc.hasCopy(s, c) || !doc.sectionCopies().added(s, c))
                    continue;
                for (int row = defs_.SectionFirstFieldRow[size_t(s)];
                     row < std::min(defs_.SectionFirstFieldRow[size_t(s + 1)], doc.fieldRowCount()); ++row)
                    if (const document::ElementHandle h = doc.Элемент(document::elementCode(c, row)); h.isControl())
                        f(document::elementCode(c, row), h);
            }
    }
    bool holdsControl(document::Document& doc)
    {
        bool found = false;
        eachValue(doc, [&](int, const document::ElementHandle& h) {
            if (const document::FlexGrid* g = h.grid()) {
                for (int r = 0; r < g->rows(); ++r)
                    for (int c = 0; c < g->cols(); ++c)
                        found = found || frame::holdsDroppedControl(g->textMatrix(r, c));
            } else {
                found = found || frame::holdsDroppedControl(h.text());
            }
        });
        return found;
    }
    std::string compare(int code, const document::ElementHandle& was, const document::ElementHandle& is) const
    {
        const std::string at = defs_.FieldId.value(document::fieldRowOf(code)).toStdString() + " copy "
                               + std::to_string(document::copyOf(code));
        if (!is.isControl())
            return at + ": no such field read";
        if (const document::FlexGrid* g = was.grid()) {
            const document::FlexGrid* h = is.grid();
            if (!h || h->rows() != g->rows())
                return at + ": another row count read";
            for (int r = 1; r < g->rows(); ++r)
                for (int c = 1; c < g->cols(); ++c)
                    if (h->textMatrix(r, c) != readBackText(g->textMatrix(r, c), true))
                        return at + " cell " + std::to_string(r) + "," + std::to_string(c) + ": read as \""
                               + h->textMatrix(r, c).toStdString() + "\"";
            return {};
        }
        const bool text = isTextField(document::fieldRowOf(code));
        if (is.text() != (text ? readBackText(was.text(), false) : was.text()) || is.checked() != was.checked())
            return at + ": read as \"" + is.text().toStdString() + "\"";
        return {};
    }

    definitions::DefinitionStore defs_;
    std::unique_ptr<document::Document> written_;
    std::unique_ptr<document::Document> read_;
    project::SectionCopyPrintFlags writtenPrint_, readPrint_;
    document::RasterRecordTable writtenRasters_, readRasters_;
    std::vector<int> fields_, records_, tables_;
};

} // namespace kvx::test
