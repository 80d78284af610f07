#pragma once
// Everything of a document that a reader, a writer or a view can see, one line each, for
// telling two ways of making a project apart: the section tables, then every field of every
// built copy (text, check, date and time, list and chosen item) and every grid whole (size,
// current cell and selection, widths and heights, each cell's text and style, the code the
// document gives it); and the events a document raises, with the state their handlers find.
// A time of day within a minute of now reads "<now>": a new copy takes the clock's.

#include "definitions/definition_store.h"
#include "document/document.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace kvx::test {

inline QString shownDateTime(const QDateTime& v)
{
    if (!v.isValid())
        return QStringLiteral("-");
    const QDateTime now = QDateTime::currentDateTime();
    if (v.date() == now.date() && std::abs(v.secsTo(now)) < 60)
        return QStringLiteral("<now>");
    return v.toString(Qt::ISODateWithMs);
}

// A time field's text taken from the clock reads "<now>" too, so two documents made a second
// apart still compare equal.
inline QString shownFieldText(const QString& text)
{
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (t.isValid() && std::abs(t.secsTo(QTime::currentTime())) < 60)
        return QStringLiteral("<now>");
    return text;
}

// The state of the field of `code` as documentState shows it: one line, a grid's more; none
// for a code that names no value.
inline void appendFieldState(QStringList& out, document::Document& doc, int code)
{
    const int row = document::fieldRowOf(code);
    const document::ElementHandle h = doc.Элемент(code);
    const QString at =
        QStringLiteral("%1 %2/%3").arg(code).arg(doc.definitions().FieldId.value(row)).arg(document::copyOf(code));
    if (h.isText()) {
        out.append(at + QStringLiteral(" calculated ") + h.text());
        return;
    }
    if (!h.isControl())
        return;
    const document::FlexGrid* g = h.grid();
    if (!g) {
        out.append(at
                   + QStringLiteral(" text[%1] checked %2 at %3 items[%4] item %5 before[%6]")
                         .arg(shownFieldText(h.text()))
                         .arg(h.checked())
                         .arg(shownDateTime(h.dateTime()))
                         .arg(h.items().join(u'|'))
                         .arg(h.listIndex())
                         .arg(h.textBeforeChoice()));
        return;
    }
    QString widths;
    for (int col = 0; col < g->cols(); ++col)
        widths += QStringLiteral(" %1").arg(g->colWidth(col));
    out.append(at
               + QStringLiteral(" grid %1x%2 code %3 at %4,%5 sel %6,%7 redraw %8 widths%9")
                     .arg(g->rows())
                     .arg(g->cols())
                     .arg(doc.ЭлементНомер(g))
                     .arg(g->row())
                     .arg(g->col())
                     .arg(g->rowSel())
                     .arg(g->colSel())
                     .arg(g->redraw())
                     .arg(widths));
    for (int r = 0; r < g->rows(); ++r) {
        QString line = QStringLiteral("%1 row %2 height %3:").arg(code).arg(r).arg(g->rowHeight(r));
        for (int col = 0; col < g->cols(); ++col) {
            line += QStringLiteral(" [%1]").arg(g->textMatrix(r, col));
            const document::CellPicture p = g->picture(r, col);
            if (!p.isNull() || g->pictureAlignment(r, col) != 0 || g->backColor(r, col) != 0
                || g->foreColor(r, col) != 0)
                line += QStringLiteral("{p%1.%2 a%3 b%4 f%5}")
                            .arg(p.imageList)
                            .arg(p.index)
                            .arg(g->pictureAlignment(r, col))
                            .arg(g->backColor(r, col))
                            .arg(g->foreColor(r, col));
        }
        out.append(line);
    }
}

inline QStringList documentState(document::Document& doc)
{
    QStringList out;
    const document::SectionCopyTables& sections = doc.sectionCopies();
    const int sectionCount = std::min(doc.definitions().sectionCount(), document::SectionCopyTables::MaxSections);
    for (int s = 0; s < sectionCount; ++s) {
        QString line = QStringLiteral("section %1 count %2:").arg(s).arg(sections.copyCount(s));
        for (int c = 1; c <= document::SectionCopyTables::MaxCopies; ++c)
            if (sections.added(s, c))
                line += QStringLiteral(" %1%2").arg(c).arg(doc.hasCopy(s, c) ? "" : "(not built)");
        out.append(line);
    }
    for (int row = 0; row < doc.fieldRowCount(); ++row) {
        const int s = doc.sectionOfRow(row);
        for (int c = 1; s >= 0 && c <= document::SectionCopyTables::MaxCopies; ++c)
            if (doc.hasCopy(s, c))
                appendFieldState(out, doc, document::elementCode(c, row));
    }
    out.append(QStringLiteral("modified %1 loading %2").arg(doc.modified()).arg(doc.loading()));
    return out;
}

// Every event a document raises while it lives, through a handler of each family and event:
// the family, the event, the code and the field's state as the handler finds it, one line
// each; with `whole`, the whole document's state at each event too.
class EventLog {
public:
    explicit EventLog(document::Document& doc, bool whole = false) : doc_(doc)
    {
        for (int f = 0; f <= int(document::ControlFamily::Cmd); ++f)
            for (int e = 0; e < document::FieldEventCount; ++e)
                doc.setHandler(document::ControlFamily(f), document::FieldEvent(e),
                               [this, f, e, whole](int code, document::FieldEventArgs&) {
                                   QStringList field;
                                   appendFieldState(field, doc_, code);
                                   events.append(QStringLiteral("%1 event %2 code %3: %4")
                                                     .arg(document::familyName(document::ControlFamily(f)))
                                                     .arg(e)
                                                     .arg(code)
                                                     .arg(field.join(QStringLiteral(" / "))));
                                   if (whole)
                                       states.push_back(documentState(doc_));
                               });
    }
    ~EventLog()
    {
        for (int f = 0; f <= int(document::ControlFamily::Cmd); ++f)
            for (int e = 0; e < document::FieldEventCount; ++e)
                doc_.setHandler(document::ControlFamily(f), document::FieldEvent(e), {});
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    QStringList events;
    std::vector<QStringList> states;

private:
    document::Document& doc_;
};

// The first lines where two snapshots differ.
inline void expectSameSnapshot(const QStringList& actual, const QStringList& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    int shown = 0;
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()) && shown < 5; ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "got " << actual[i].toStdString() << "\nwanted " << expected[i].toStdString();
            ++shown;
        }
    }
}

} // namespace kvx::test
