#pragma once
// The line syntax of the program's text files (project, grid-settings, list and
// nested-record files): one record per line, every field between double quotes, a double
// quote inside a field written twice and a line break written as "<ENTER>". Text outside
// the quotes (the commas between fields) carries no meaning.
//
// Round trip. For any values v1..vn, StoredTextFields(StoredTextLine({v1..vn})) gives
// v1..vn back, with these exceptions, kept for the files already written:
//  - every line break (CR LF, a lone LF, a lone CR) comes back as CR LF;
//  - a value that holds the text "<ENTER>" itself comes back with a line break there;
//  - a record of exactly one empty value comes back as two empty values.
// The same holds for one value written between quotes with EncodeStoredText and read back
// by dropping the outer quotes and calling DecodeStoredText (the list files' path).
// A doubled quote is halved once only: by SplitQuotedStrings on the split path, by
// DecodeStoredText on the list path, never by both.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kvx::frame {

// Every line break of any form becomes "<ENTER>", then every double quote is doubled.
// The result holds neither CR nor LF.
QString EncodeStoredText(const QString& value);

// Every "<ENTER>" becomes CR LF, then every pair of double quotes becomes one. For a value
// taken whole from between its quotes; fields cut by SplitQuotedStrings use
// DecodeStoredField instead.
QString DecodeStoredText(const QString& text);
QString DecodeStoredText(QStringView text);

// Only the "<ENTER>" step of DecodeStoredText, for fields whose quotes the splitter has
// already halved.
QString DecodeStoredField(const QString& field);
QString DecodeStoredField(QStringView field);

// The fields of one line: the runs between an opening and a closing double quote, a
// doubled quote inside a field giving one quote. A field still open at the end of the line
// ends there. A line without any double quote has no fields. Case and blanks are kept.
// A line holding just one empty field ("") gives two empty fields, as it always has.
QStringList SplitQuotedStrings(const QString& line);

// The fields of a line as SplitQuotedStrings cuts them, without copying what needs no change:
// a field without a doubled quote is a view of the line, the others are held here. For
// readers of many lines; one object is reused from line to line. The views are valid while
// the line is and until the next split.
class QuotedFields {
public:
    void split(QStringView line);
    qsizetype size() const { return qsizetype(fields_.size()); }
    bool isEmpty() const { return fields_.empty(); }
    QStringView operator[](qsizetype i) const { return fields_[size_t(i)]; }
    // The field, or an empty view beyond the last one (as QStringList::value).
    QStringView value(qsizetype i) const { return i >= 0 && i < size() ? fields_[size_t(i)] : QStringView(); }
    const std::vector<QStringView>& views() const { return fields_; }
    QStringList toStringList() const;
    // The line ended inside a field: its closing quote is missing.
    bool openAtEnd() const { return openAtEnd_; }

private:
    std::vector<QStringView> fields_;
    std::vector<QString> held_; // fields that had a doubled quote, halved
    bool openAtEnd_ = false;
};

// One record: each value encoded and quoted, commas between them.
QString StoredTextLine(const QStringList& values);

// The values of a record written by StoredTextLine.
QStringList StoredTextFields(const QString& line);

// The lines of a windows-1251 record file, any line end read. Empty lines are skipped
// instead of ending the reading, so a stray empty line loses no record after it.
// std::nullopt when the file cannot be read.
std::optional<QStringList> ReadStoredTextLines(const QString& path);

} // namespace kvx::frame
