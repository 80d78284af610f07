#pragma once
// A nested record opened from a small main window's document (test::MainDocument), on the
// built-in tables, and what it told its window.

#include "document/flex_grid.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/record_load.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>

namespace kvx::nested_editor::records {

inline QString q(const char* s)
{
    return QString::fromUtf8(s);
}
inline QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// What the record tells its window.
struct StatusView : NestedRecordView {
    QStringList statuses;
    QString caption;
    void showStatus(const QString& text) override { statuses << text; }
    void setCaption(const QString& c) override { caption = c; }
};

struct Opened {
    test::MainDocument main;
    StatusView view;
    std::unique_ptr<NestedRecord> record;

    // Opens a record of the kind held in the main window's record field.
    void fromField(const char* kind, const QString& text, bool copy = false, const QString& copyXml = {})
    {
        main.doc->Элемент(main.code("ТЛДокументXML")).setText(text);
        main.doc->Элемент(main.code("ТЛДокумент")).setText(q("Паспорт 4510"));
        NestedEditorParameters p;
        p.sRVers = q(kind);
        p.formname = q("Запись");
        p.qMain = main.code("ТЛДокументXML");
        p.kMain = main.code("ТЛДокумент");
        p.parentDocument = main.doc.get();
        p.itsCopy = copy;
        p.copyText = q("Копия: паспорт");
        p.copyXml = copyXml;
        open(std::move(p));
    }
    void open(NestedEditorParameters p)
    {
        record = std::make_unique<NestedRecord>(std::move(p));
        record->setView(&view);
        ASSERT_FALSE(record->DefineRecordKinds());
        records::LoadRecord(*record);
    }
    QString value(const char* id) const
    {
        const int row = record->НомерЗакладки(q(id));
        return row < 0 ? q("<нет поля>") : record->Элемент(row).text();
    }
    bool checked(const char* id) const { return record->Элемент(record->НомерЗакладки(q(id))).checked(); }
    // The grid of a table field (its first copy).
    document::FlexGrid* grid(const char* id) const
    {
        const int row = record->НомерЗакладки(q(id));
        return row < 0 ? nullptr : record->Элемент(row).grid();
    }
    // The data rows of a table, cells from column 1 on.
    QList<QStringList> rows(const char* id) const
    {
        QList<QStringList> out;
        const document::FlexGrid* g = grid(id);
        for (int r = 1; g && r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->cols(); ++c)
                cells << g->textMatrix(r, c);
            out << cells;
        }
        return out;
    }
};

} // namespace kvx::nested_editor::records
