#pragma once
// Filling a document template with the values of one section copy. The tags are those of the
// program's text templates (the tag reader of calculation/text_templates.h): "<id>" anywhere in
// the text is a field's value as its page shows it, in the copy printed when the field is of
// the printed section, else in the first added copy of its section; a column id gives that
// column's cell of the table's first data row. A table row whose cells hold column tags is
// written once per data row of the table its first column tag names, each time with that row's
// cells. A tag may be split over runs of differently formatted text. An unknown tag prints
// empty, and a value is never read as a template itself. With dashes on (the setting
// "МППечататьПрочерки"), a field or column whose value is empty prints "-".
//
//     TemplateValues values(doc);
//     values.setCopy(section, copy);
//     fillTemplate(odf, values);

#include "document/document.h"
#include "frame/names.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvx::printing {

class OdfDocument;

// The values the tags stand for, for one copy at a time.
class TemplateValues {
public:
    explicit TemplateValues(document::Document& doc);

    // Also forgets the stand-ins.
    void setCopy(int section, int copy);
    // What field `row` of the printed copy prints while it is empty (the scale a plan is drawn
    // at); the field itself is left as it is.
    void setStandIn(int row, const QString& text) { standIns_.insert(row, text); }
    // Empty values of known tags print "-".
    void setDashes(bool on) { dashes_ = on; }
    int section() const { return section_; }
    int copy() const { return copy_; }

    // A field's value as its page shows it: texts and combos their text, dates "dd.MM.yyyy",
    // check boxes "Да" or "Нет", a calculated field its stored text; a table none.
    QString shownValue(int copy, int row);
    // The value of a tag name (its trailing digits already cut); empty for an unknown name. In a
    // row of `grid` (of the table `tableId`) a column of that table gives the row's cell.
    QString value(const QString& name, const QString& tableId = {}, const document::FlexGrid* grid = nullptr,
                  int dataRow = 0);
    // The same without the dash: nullopt for an unknown name.
    std::optional<QString> knownValue(const QString& name, const QString& tableId = {},
                                      const document::FlexGrid* grid = nullptr, int dataRow = 0);

    // The first column row of a column id (compared exactly), -1 for none.
    int columnRow(const QString& columnId) const { return columnRows_.value(columnId, -1); }
    // The table of a column row, in the copy its section is read in; null when none is added.
    document::FlexGrid* tableOf(int columnRow);
    QString tableIdOf(int columnRow) const;

private:
    int copyOfSection(int section);

    document::Document& doc_;
    QHash<QString, int> columnRows_;
    QHash<int, int> firstAddedCopy_;
    QHash<int, QString> standIns_;
    int section_ = -1;
    int copy_ = 0;
    bool dashes_ = false;
};

// What one document may expand to: the characters of the values written, the elements of the
// rows repeated.
inline constexpr qint64 MaxFilledCharacters = qint64(32) * 1024 * 1024;
inline constexpr qint64 MaxRepeatedElements = qint64(2) * 1024 * 1024;

// Where a template's tags stand, found once for all its copies: in each filled part, the
// paragraphs that hold a tag and the table rows that repeat, each by its path of element numbers
// from the root.
class TemplateTags {
public:
    TemplateTags(const OdfDocument& unfilled, const TemplateValues& values);

    struct Row {
        QList<qsizetype> path;
        int column = -1;     // the column row of its first column tag
        QStringList names;   // the tags of its paragraphs
        qint64 elements = 0; // what one more copy of it adds
    };
    struct Part {
        QList<QList<qsizetype>> paragraphs;
        QStringList names; // the tags of those paragraphs
        QList<Row> rows;
    };
    const Part& content() const { return content_; }
    const Part& styles() const { return styles_; }

private:
    Part content_;
    Part styles_;
};

// What the tags of a template print for one copy, read from the project at once, so that the
// copy can be filled where the project is not at hand (on another thread): each tag outside the
// repeated rows, and each tag of each repeated row in each of its copies, the rows as many as
// their tables have (reading none beyond the bound on repeated elements).
class FilledValues {
public:
    FilledValues(TemplateValues& values, const TemplateTags& tags);

    struct Row {
        int copies = 1;
        QList<QHash<QString, QString>> values; // per copy of the row, by tag name
    };
    QString value(const QString& name) const { return plain_.value(name); }
    const QList<Row>& rows(bool styles) const { return styles ? stylesRows_ : contentRows_; }

private:
    QHash<QString, QString> plain_;
    QList<Row> contentRows_;
    QList<Row> stylesRows_;
};

// Fills the template's text (body, headers, footers, frames, table cells) in place. False when
// the filling would go past the bounds above: it stops there, and the document is not to be
// written. The tags, when given, are those of the unfilled template the document is a clone of.
bool fillTemplate(OdfDocument& document, TemplateValues& values);
bool fillTemplate(OdfDocument& document, TemplateValues& values, const TemplateTags& tags);
// The same with the values read beforehand for those tags; it reads nothing of the project.
bool fillTemplate(OdfDocument& document, const FilledValues& values, const TemplateTags& tags);

using frame::withFormulaSymbols;

} // namespace kvx::printing
