#pragma once
// Definitions for the cell-editing tests: a documents table with record columns, a source-data
// row table, a table of number formats, the point and line tables of "План" with their style
// columns, a list column of attached pictures, a classifier list column and a few plain fields.
// Loaded as generation 3,
// active as version 6, one document with every copy of the starting set.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "support/definition_records.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <memory>

namespace kvx::test {

// One field row, captioned "Поле " and its id.
inline QString cellsField(const QString& section, const QString& id, const QString& kind, const QString& size,
                          const QString& list = QString())
{
    return fieldTableText({FieldRow{.section = section, .id = id, .kind = kind, .size = size, .list = list}},
                          QStringLiteral("Поле "));
}

// A column of a table in record order, without the section and the table.
struct ColumnDef {
    const char* id;
    const char* caption;
    const char* width = "10";
    const char* kind = "";
    const char* format = "";
    const char* maxLength = "";
    const char* list = "";
};

inline QString cellsColumns(const QString& section, const QString& table, std::initializer_list<ColumnDef> cols)
{
    QList<ColumnRow> rows;
    for (const ColumnDef& c : cols)
        rows.append({.section = section,
                     .table = table,
                     .id = QString::fromUtf8(c.id),
                     .caption = QString::fromUtf8(c.caption),
                     .width = QString::fromUtf8(c.width),
                     .kind = QString::fromUtf8(c.kind),
                     .format = QString::fromUtf8(c.format),
                     .maxLength = QString::fromUtf8(c.maxLength),
                     .list = QString::fromUtf8(c.list)});
    return columnTableText(rows);
}

inline definitions::DefinitionTexts cellsTexts()
{
    const QString t = QStringLiteral("Титульный"), s = QStringLiteral("Исходные"), p = QStringLiteral("План");
    QString f;
    f += cellsField(t, "ТЛТекст", "Текст", "1");
    f += cellsField(t, "ТЛМного", "Текст", "3");
    f += cellsField(t, "ТЛДата", "Дата", "1");
    f += cellsField(t, "ТЛФлаг", "ГалочкаДа", "1");
    f += cellsField(t, "ЧАдресXML", "Исправить", "1", "Location");
    f += cellsField(t, "ХАдресЗд", "Текст", "1", "ЧАдресXML");
    f += cellsField(t, "ТЛЗона", "Исправить", "1", "LocationZon");
    f += cellsField(t, "ТЛЗонаТекст", "Текст", "1", "ТЛЗона");
    f += cellsField(t, "XMLЗаявлениеXML", "Исправить", "1", "Requests_GZK_Realty");
    f += cellsField(t, "XMLЗаявление", "Текст", "1", "XMLЗаявлениеXML");
    f += cellsField(s, "ИДДокументы", "Таблица", "5");
    f += cellsField(s, "ИДГеоОснова", "Таблица", "5");
    f += cellsField(s, "ТРасчет", "Таблица", "5");
    f += cellsField(s, "ТФайлы", "Таблица", "5");
    f += cellsField(s, "ТПростая", "Таблица", "5");
    f += cellsField(p, "ЧУТочки", "Таблица", "10");
    f += cellsField(p, "ЧУЛинии", "Таблица", "10");
    f += cellsField(p, "ТКлассы", "Таблица", "5");

    QString c;
    c += cellsColumns(s, "ИДДокументы",
                      {{"ИДокНаим", "Наименование", "30", "20", "", "", "InputData/Documents/Document06"},
                       {"ИДДРекв", "Реквизиты", "30", "20", "", "", "InputData/Documents/Document06"},
                       {"ИДокПрим", "Примечание", "30", "", "", "20"},
                       {"ИДДРеквXML", "! Документ", "0", "", "", "", "ИДокНаим ИДДРекв"}});
    c += cellsColumns(s, "ИДГеоОснова",
                      {{"ИДГНазв", "Название", "30", "10"}, {"ИДГКласс", "Класс", "30"}, {"ИДГНомер", "Номер", "30"}});
    c += cellsColumns(s, "ТРасчет",
                      {{"ТР2", "Два знака", "20", "", "00"},
                       {"ТР1", "Один знак", "20", "", "0"},
                       {"ТРН", "Номер", "20", "", "-2"},
                       {"ТРК", "Как есть", "20", "", "-1"},
                       {"ТРТ", "Текст", "20"}});
    c += cellsColumns(s, "ТФайлы",
                      {{"ТФСписок", "Вид", "30", "10", "", "12"},
                       {"ТФФайл", "Путь к файлу", "40", "10", "", "", "dVibratJPG"},
                       {"ТФОпис", "Описание", "30"}});
    c += cellsColumns(s, "ТПростая", {{"ТП1", "1"}, {"ТП2", "2"}, {"ТП3", "3"}, {"ТП4", "4"}, {"ТП5", "5"}});
    c += cellsColumns(p, "ЧУТочки",
                      {{"ЧУНомерЗемУч", "Номер контура"},
                       {"ЧУНомерТочки", "Номер точки"},
                       {"ЧУX", "X, м", "10", "", "00"},
                       {"ЧУY", "Y, м", "10", "", "00"},
                       {"ЧУТипТочки", "Тип точки", "10", "1"},
                       {"ЧУЦветТочки", "Цвет точки", "10", "3"},
                       {"ЧУТипЛинии", "Тип линии", "10", "2"},
                       {"ЧУЦветЛинии", "Цвет линии", "10", "3"}});
    c += cellsColumns(p, "ЧУЛинии",
                      {{"ЧУЛНачало", "Начальная точка", "20", "4"},
                       {"ЧУЛКонец", "Конечная точка", "20", "4"},
                       {"ЧУЛТипЛинии", "Тип линии", "15", "2"},
                       {"ЧУЛЦветЛинии", "Цвет линии", "15", "3"}});
    c += cellsColumns(p, "ТКлассы",
                      {{"ТККласс", "Класс", "50", "10", "", "", "dКлассы"}, {"ТКПрим", "Примечание", "50"}});

    definitions::DefinitionTexts texts;
    texts.fields[2] = f;
    texts.columns[2] = c;
    texts.classifiers = QStringLiteral("dVibratJPG'1'Выбрать файл…''");
    return texts;
}

// A document on the fixture with its cell editing joined to the grids' events. The active
// control is whatever the test names (a shown floating editor by default).
struct CellsFixture {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    std::unique_ptr<editor::fields::CellEditing> editing;
    QObject* activeOverride = nullptr;
    QStringList statuses;

    CellsFixture()
    {
        defs.LoadDefinitionTables(cellsTexts());
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
        editing = std::make_unique<editor::fields::CellEditing>(*doc);
        // The grids' events reach the editing as the pages' routing passes them on; a click on
        // the current cell opens its editor again.
        using document::ControlFamily;
        using document::FieldEvent;
        editor::fields::CellEditing& e = *editing;
        doc->setHandler(ControlFamily::FG, FieldEvent::EnterCell,
                        [&e](int code, document::FieldEventArgs&) { e.enterCell(code); });
        doc->setHandler(ControlFamily::FG, FieldEvent::LeaveCell,
                        [&e](int code, document::FieldEventArgs&) { e.leaveCell(code); });
        doc->setHandler(ControlFamily::FG, FieldEvent::Click,
                        [&e](int code, document::FieldEventArgs&) { e.enterCell(code); });
        editing->services().statusText = [this](const QString& s) { statuses.append(s); };
        editing->services().activeControl = [this]() -> QObject* {
            return activeOverride ? activeOverride : shownEditor();
        };
    }

    QObject* shownEditor() const
    {
        using editor::fields::CellEditing;
        if (CellEditing::isShown(editing->txtEdit()))
            return editing->txtEdit();
        if (CellEditing::isShown(editing->CmU2()))
            return editing->CmU2();
        for (int k = 1; k <= 3; ++k)
            if (CellEditing::isShown(editing->ICm1(k)))
                return editing->ICm1(k);
        for (int j = 0; j < defs.columnRowCount(); ++j)
            if (editing->CmTExists(j) && CellEditing::isShown(editing->CmT(j)))
                return editing->CmT(j);
        return nullptr;
    }

    int code(const char* fieldId, int copy = 1) const
    {
        return document::elementCode(copy, defs.НомерЗакладки(QString::fromUtf8(fieldId)));
    }
    document::FlexGrid& grid(const char* tableId) { return *doc->Элемент(code(tableId), 0).grid(); }
    int firstColumn(const char* tableId) const { return defs.НомерНачальныйТаблицы(QString::fromUtf8(tableId)); }

    // Fills rows 1 ... of a grid from lines of TAB-separated cells, adding rows as needed.
    void fill(document::FlexGrid& g, const QStringList& rows)
    {
        const document::BusyScope busy;
        if (g.rows() < rows.size() + 1)
            g.setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'\t');
            for (int c = 0; c < cells.size(); ++c)
                g.setTextMatrix(r + 1, c + 1, cells[c]);
        }
        document::NumberGridRows(g, *doc);
    }
    // The data rows as lines of TAB-separated cells.
    static QStringList rowsOf(const document::FlexGrid& g)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g.cols(); ++c)
                cells.append(g.textMatrix(r, c));
            out.append(cells.join(u'\t'));
        }
        return out;
    }
    // Makes a cell current as a click does: the old cell is left, the new one entered.
    void click(document::FlexGrid& g, int row, int col)
    {
        if (g.row() == row && g.col() == col && g.rowSel() == row && g.colSel() == col) {
            editing->FG_EnterCell(doc->ЭлементНомер(&g));
            return;
        }
        g.setRow(row);
        g.setCol(col);
    }
};

} // namespace kvx::test
