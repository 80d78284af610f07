#pragma once
// A nested record opened into the window's model from a parent: the main window's record field
// (with its display field), a row of the main window's record table, or a field of a parent
// editor's record. The values are typed into the model as the window's controls would.

#include "document/flex_grid.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/record_load.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// What the record tells its window.
struct RecordView : nested_editor::NestedRecordView {
    QStringList statuses;
    QString caption;
    void showStatus(const QString& text) override { statuses << text; }
    void setCaption(const QString& c) override { caption = c; }
};

struct OpenedRecord {
    MainDocument main;
    RecordView view;
    std::unique_ptr<nested_editor::NestedRecord> record;

    // A record of the kind held in the main window's record field "ТЛДокументXML", its display
    // field "ТЛДокумент".
    void fromField(const char* kind, const QString& text = {})
    {
        main.doc->Элемент(main.code("ТЛДокументXML")).setText(text);
        nested_editor::NestedEditorParameters p;
        p.sRVers = u8(kind);
        p.formname = u8("Запись");
        p.qMain = main.code("ТЛДокументXML");
        p.kMain = main.code("ТЛДокумент");
        p.parentDocument = main.doc.get();
        open(std::move(p));
    }
    // A record of the kind held in row `row` of the main window's table "ИДДокументы".
    void fromRow(const char* kind, int row)
    {
        document::FlexGrid* grid = mainGrid();
        while (grid->rows() <= row)
            grid->addItem();
        nested_editor::NestedEditorParameters p;
        p.sRVers = u8(kind);
        p.formname = u8("Строка");
        p.qMain = main.row("ИДДокументы");
        p.kMain = main.code("ИДДокументы");
        p.rowMain = row;
        p.parentDocument = main.doc.get();
        open(std::move(p));
    }
    // A record of the kind held in the field `field` of a parent editor's record, `display` its
    // display field.
    void fromEditor(nested_editor::NestedRecord& parent, const char* kind, const char* field, const char* display)
    {
        nested_editor::NestedEditorParameters p;
        p.sRVers = u8(kind);
        p.formname = u8("Вложенная запись");
        p.qMain = parent.НомерЗакладки(u8(field));
        p.kMain = parent.НомерЗакладки(u8(display));
        p.parentDocument = &parent.document();
        p.parentRecord = &parent;
        p.isOwner = parent.parameters().formname;
        open(std::move(p));
    }
    void open(nested_editor::NestedEditorParameters p)
    {
        record = std::make_unique<nested_editor::NestedRecord>(std::move(p));
        record->setView(&view);
        if (record->DefineRecordKinds())
            return;
        nested_editor::records::LoadRecord(*record);
    }

    document::FlexGrid* mainGrid() { return main.doc->Элемент(main.code("ИДДокументы")).grid(); }
    QString mainField(const char* id) { return main.doc->Элемент(main.code(id)).text(); }

    int row(const char* id) const { return record->НомерЗакладки(u8(id)); }
    document::ElementHandle field(const char* id) { return record->Элемент(row(id)); }
    void type(const char* id, const QString& text) { field(id).setText(text); }
    void type(const char* id, const char* text) { type(id, u8(text)); }
    void tick(const char* id, bool on) { field(id).setChecked(on); }
    // The rows of a table field, cells from column 1 on; the grid gets the rows it needs.
    void fillTable(const char* id, const QList<QStringList>& rows)
    {
        document::FlexGrid* grid = field(id).grid();
        if (!grid)
            return;
        grid->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid->setTextMatrix(r + 1, c + 1, rows[r][c]);
    }
};

} // namespace kvx::test

namespace kvx::nested_editor::records {

inline QString q(const char* s)
{
    return QString::fromUtf8(s);
}
inline QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

using StatusView = test::RecordView;

// The opened record as the loading and table tests read it: the main window's display field
// holds "Паспорт 4510", and a record may come from a details copy.
struct Opened : test::OpenedRecord {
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
        ASSERT_TRUE(record && !record->kindKeys().isEmpty()) << kind;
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
