/*
 * Builds table rows as delimited text in memory, has RecordTables parse them, and assembles a
 * definition store with a document that plays the opener of a record. The row helpers fill a list
 * of items by position and return it as one string, so the rows of a table can be joined with
 * nothing between them and parsed together. Both table functions hand out a const static, which
 * lets the tests share one parsed copy. MainDocument is made anew where a test wants it: field and
 * column rows are appended first, then moved into the store, and only then is the document made on
 * that store.
 */
#pragma once
// Small built-in tables of the nested-record editor for the tests, and a main window's
// document to open records from.
//
// The field rows name the items they set by the window's column names; every other item is
// empty. The main document has a record field with its display field, the customer field
// "ЗакКР" and a table whose rows are records, followed by another table.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "nested-editor/nested_editor_parameters.h"
#include "nested-editor/record_tables.h"

#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

namespace kvx::test {

// The program settings' window as "Настройки" opens it.
inline nested_editor::NestedEditorParameters settingsParameters()
{
    // The kind is looked up by sRVers. rejim has to go with it: with rejim set, the tests expect
    // the name "Настройки" to open two tabs and a record kind such as "Declarant" to be reported
    // as missing.
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("Настройки");
    p.formname = QStringLiteral("Настройки");
    p.rejim = true;
    return p;
}

// One record: the items by position (0 ... width - 1), the rest empty.
inline QString recordText(int width, std::initializer_list<std::pair<int, const char*>> items)
{
    // The list starts with width empty strings, so an item that is not named still holds its
    // place. Positions must be below width, because indexing a QStringList does not make it
    // longer. If a position is given twice, the later text stays.
    QStringList r(width);
    for (const auto& [i, text] : items)
        r[i] = QString::fromUtf8(text);
    // The apostrophe ends each item, the last one included. With width 3 and item 1 set to "a" the
    // result is 'a'' with three apostrophes for three items; without the closing one, the last
    // item of this row would merge with the first item of the next when rows are joined. An
    // apostrophe inside a text would shift the items after it.
    return r.join(u'\'') + u'\'';
}

namespace nf = nested_editor::field;
namespace nc = nested_editor::column;
namespace nl = nested_editor::list;

// Makes one field row from the four items that nearly every field needs. The pairs in `more` are
// written last, so they can also replace what was set before them, and not only fill empty items.
inline QString nestedField(const char* key, const char* id, const char* caption, const char* kind,
                           std::initializer_list<std::pair<int, const char*>> more = {})
{
    QStringList r(nf::Width);
    r[nf::sRM] = QString::fromUtf8(key);
    r[nf::sIM] = QString::fromUtf8(id);
    r[nf::sCM] = QString::fromUtf8(caption);
    r[nf::sEM] = QString::fromUtf8(kind);
    // One line is the usual height. Tables replace it through `more` with "3" or "5", and the
    // sender heading of "Requests_GZK_Realty" replaces it with an empty text, which the header
    // test expects to be read as height 0.
    r[nf::iHM] = QStringLiteral("1");
    for (const auto& [i, text] : more)
        r[i] = QString::fromUtf8(text);
    return r.join(u'\'') + u'\'';
}

// Makes one column row. The id is written as the caption too, so a header line built from such a
// column shows the same long path in both places. Width and editor are texts because the row is
// parsed like any other: editor "10" goes with a list name in `list`, "20" with the name of a
// record kind.
inline QString nestedColumn(const char* key, const char* table, const char* id, const char* width, const char* editor,
                            const char* list = "")
{
    return recordText(nc::Width, {{nc::sZtM, key},
                                  {nc::sRtM, table},
                                  {nc::sItM, id},
                                  {nc::sCtM, id},
                                  {nc::iWtM, width},
                                  {nc::ICmm, editor},
                                  {nc::idCSTM, list}});
}

// The rows of one kind stand together, in the order the tests expect them in the window. Row
// numbers follow from that order: two rows of "Настройки" and three of "Отправка" make the
// settings tabs start at rows 0 and 2 and end before row 5. A row added to a kind therefore moves
// the numbers its tests compare.
inline const nested_editor::RecordTables& fixtureTables()
{
    // A function-local static is parsed on the first call and lives to the end of the program, so
    // records may be given this reference without the test keeping tables of its own.
    static const nested_editor::RecordTables t = nested_editor::RecordTables::fromTexts(
        QStringList{
            nestedField("Document", "Document/Code_Document", "! Вид документа", "Комбо",
                        {{nf::idCSM, "dAllDocuments"}}),
            nestedField("Document", "Document/Name", "Наименование", "Текст"),
            nestedField("Document", "Document/AppliedFiles", "Приложенные файлы", "Таблица", {{nf::iHM, "3"}}),
            nestedField("DocumentD", "Document/Doc1:Name", "Наименование", "Текст"),
            nestedField("DocumentD", "Document/Doc1:Date", "Дата", "ТекстДата"),
            nestedField("Declarant", "Declarant/Person", "Физическое лицо", "Разделитель"),
            nestedField("Declarant", "Declarant/Person/Snils", "СНИЛС", "Текст"),
            nestedField("Declarant", "Declarant/Doc", "! Документ", "Исправить", {{nf::idCSM, "DocumentD"}}),
            nestedField("Declarant", "Declarant/Doc/XMLText", "Документ", "Текст",
                        {{nf::redM, "1"}, {nf::idCSM, "Declarant/Doc"}}),
            nestedField("Declarant03", "Declarant/GKN1:Person/GKN1:FamilyName", "Фамилия", "Текст"),
            nestedField("StatementGKN", "StatementGKN/Type", "! Вид заявления", "Комбо"),
            nestedField("StatementGKN", "StatementGKN/Declarants", "! Заявители", "Таблица",
                        {{nf::iHM, "3"}, {nf::iorM, "1"}}),
            nestedField("Requests_GZK_Realty", "", "! Сведения об отправителе", "", {{nf::iHM, ""}}),
            nestedField("Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "Количество", "Текст",
                        {{nf::iCcM, "1"}}),
            nestedField("Flat", "Flat/chArea", "Площади", "ГалочкаНет"),
            nestedField("Flat", "Flat/chAddressOwner", "Адреса правообладателя", "ГалочкаНет"),
            nestedField("Clients2017", "Clients/Person", "Физические лица", "Таблица", {{nf::iHM, "5"}}),
            nestedField("pDocument06", "Document/Name", "Наименование", "Текст"),
            nestedField("Настройки", "МППутьДок", "Папка документов", "Текст"),
            nestedField("Настройки", "МПВерсия", "Версия", "Комбо"),
            nestedField("Отправка", "МПЛогин", "Логин", "Текст"),
            nestedField("Отправка", "МППароль", "Пароль", "Пароль"),
            nestedField("Отправка", "МПТаймаутПортал", "Время ожидания", "Текст"),
        }
            .join(QString()),
        QStringList{
            nestedColumn("Document", "Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/@Kind", "40", "10",
                         "dApplied_file_kind"),
            nestedColumn("Document", "Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/@Name", "60", ""),
            nestedColumn("StatementGKN", "StatementGKN/Declarants", "NotXML_StatementGKN/Declarants/Declarant/XMLText",
                         "95", "20", "Declarant03"),
            nestedColumn("StatementGKN", "StatementGKN/Declarants", "StatementGKN/Declarants/Declarant", "0", "",
                         "NotXML_StatementGKN/Declarants/Declarant/XMLText"),
            nestedColumn("Clients2017", "Clients/Person", "Clients/Person/FamilyName", "50", ""),
            nestedColumn("Clients2017", "Clients/Person", "Clients/Person/FirstName", "50", ""),
        }
            .join(QString()),
        QStringList{
            recordText(nl::Width, {{nl::sIdSprM, "sSex"}, {nl::sKodXMLM, "M"}, {nl::sTSprM, "Мужской"}}),
            recordText(nl::Width, {{nl::sIdSprM, "sSex"}, {nl::sKodXMLM, "F"}, {nl::sTSprM, "Женский"}}),
            recordText(
                nl::Width,
                {{nl::sIdSprM, "dTypeGKN"}, {nl::sKodXMLM, "1"}, {nl::sTSprM, "Учет изменений"}, {nl::sKTM, "1"}}),
        }
            .join(QString()));
    return t;
}

// The settings tabs with a field of every kind the controls are made for, on the tables of their
// own: "Настройки" (rows 0 to 16, its table at row 13) and "Отправка" (rows 17 and 18, a
// table at 18). The first table's columns: a list (30 %), a record column (55 %), a
// zero-width one and one that is not shown ("-1"), in that order.
inline const nested_editor::RecordTables& controlTables()
{
    // Row numbers count through both tabs from the first entry, so a field inserted in the middle
    // moves the numbers given above. The separator row has an empty id and can be reached by its
    // number only. redM is not just a flag here: the file field carries "pdf" in it.
    static const nested_editor::RecordTables t = nested_editor::RecordTables::fromTexts(
        QStringList{
            nestedField("Настройки", "МПТекст", "Текст", "Текст", {{nf::shm, "(подсказка)"}}),
            nestedField("Настройки", "МПДесять", "Десять знаков", "Текст", {{nf::kolSimvM, "10"}, {nf::iCcM, "1"}}),
            nestedField("Настройки", "МПЗапись", "Запись", "Исправить", {{nf::redM, "1"}, {nf::idCSM, "Document"}}),
            nestedField("Настройки", "МПСертификат", "Сертификат", "Выбор",
                        {{nf::redM, "1"}, {nf::shm, "(сертификат)"}}),
            nestedField("Настройки", "МПСписок", "Список", "Комбо", {{nf::idCSM, "sSex"}}),
            nestedField("Настройки", "МППуть", "Путь", "Текст"),
            nestedField("Настройки", "МПДа", "Да", "ГалочкаДа"),
            nestedField("Настройки", "МПНет", "Нет", "ГалочкаНет", {{nf::redM, "1"}, {nf::shm, "(нет)"}}),
            nestedField("Настройки", "МПДата", "Дата", "Дата"),
            nestedField("Настройки", "МПНадпись", "Надпись", "Надпись"),
            nestedField("Настройки", "", "Раздел", "Разделитель"),
            nestedField("Настройки", "МППароль", "Пароль", "Пароль"),
            nestedField("Настройки", "МПСкрытый", "Скрытый", "ТекстН", {{nf::iHM, "3"}}),
            nestedField("Настройки", "МПТаблица", "Таблица", "Таблица", {{nf::iHM, "3"}, {nf::iorM, "1"}}),
            nestedField("Настройки", "МПМного", "Много строк", "Текст", {{nf::iHM, "3"}}),
            nestedField("Настройки", "МПФайл", "Файл", "Обзор", {{nf::redM, "pdf"}}),
            nestedField("Настройки", "МПРедКомбо", "Только чтение", "Комбо", {{nf::redM, "1"}, {nf::kolSimvM, "12"}}),
            nestedField("Отправка", "МПЛогин", "Логин", "Текст"),
            nestedField("Отправка", "МППакеты", "Пакеты", "Таблица", {{nf::iHM, "3"}}),
        }
            .join(QString()),
        QStringList{
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Вид", "30", "10", "sSex"),
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Запись", "55", "20", "Document"),
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Нуль", "0", ""),
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Скрытая", "-1", "10", "sSex"),
            nestedColumn("Отправка", "МППакеты", "МППакеты/Номер", "50", "20", "Document"),
            nestedColumn("Отправка", "МППакеты", "МППакеты/Дата", "50", ""),
        }
            .join(QString()),
        QStringList{
            recordText(nl::Width, {{nl::sIdSprM, "sSex"}, {nl::sKodXMLM, "M"}, {nl::sTSprM, "Мужской"}}),
            recordText(nl::Width, {{nl::sIdSprM, "sSex"}, {nl::sKodXMLM, "F"}, {nl::sTSprM, "Женский"}}),
        }
            .join(QString()));
    return t;
}

// A field of the main window's one section "Титульный", every other item empty.
inline void appendMainField(definitions::FieldDefinitionTable& t, const QString& id, const QString& caption,
                            const QString& kind)
{
    // The table is kept as parallel lists in which entry n of each list belongs to field n. A list
    // skipped in one call would be one entry short, and its later values would then belong to the
    // wrong fields.
    t.SectionKey.append(QStringLiteral("Титульный"));
    t.FieldId.append(id);
    t.Caption.append(caption);
    t.FieldKind.append(kind);
    // All sizes are one line, for the customer field too. The three lines the header test expects
    // for "ЗакКР" therefore do not come from this table.
    for (QList<int>* size : {&t.FieldSizeCurrent, &t.FieldSizeDefault, &t.FieldLayoutSize})
        size->append(1);
    // Tables get -1 here like any other field, although their columns exist;
    // BuildTableFirstColumnRow is run later, once fields and columns are both in the store.
    t.TableFirstColumnRow.append(-1);
    for (QStringList* c : {&t.Hint, &t.Highlight, &t.ActionCode, &t.XmlPath, &t.XmlMandatory, &t.MaxLength, &t.ListName,
                           &t.NumberFormat, &t.PassportPathV1, &t.PassportPathV2, &t.ActXmlPath, &t.ActXmlMandatory,
                           &t.ShadeRecordColumns, &t.ExtractPath})
        c->append(QString());
}

// The section set of that one section.
inline definitions::SectionSet titlePageSection()
{
    // Entry 0 of each list describes the one section. Its key has to be the same text that
    // appendMainField and the column rows write as their section key. A second section would need
    // an entry in all of these lists.
    definitions::SectionSet s;
    s.SectionKeys = {QStringLiteral("Титульный")};
    s.SectionTitles = s.SectionKeys;
    s.SectionTabCaptions = s.SectionKeys;
    s.SectionRequired = {true};
    s.SectionMultiCopy = {false};
    s.SectionHasRaster = {false};
    s.SectionHasDrawing = {false};
    return s;
}

// The definitions of a main window: one section "Титульный" with a record field and its
// display field, "ЗакКР", and the record table "ИДДокументы" followed by another table.
struct MainDocument {
    // Stands before doc because members are destroyed in reverse order: the document made on this
    // store goes first.
    definitions::DefinitionStore defs;
    // Tests pass the bare pointer on as parentDocument, so a MainDocument has to outlive the
    // records that are opened from it.
    std::unique_ptr<document::Document> doc;

    // The version is a parameter for the sake of the request count test, which runs with 2, 3 and
    // 6 and expects a calculated count only below 3.
    explicit MainDocument(int schemaVersionCode = 6)
    {
        definitions::FieldDefinitionTable f;
        // The order of these calls is the row order: the record field, its display field, the
        // customer field, then the two tables.
        appendMainField(f, QStringLiteral("ТЛДокументXML"), QStringLiteral("Документ"), QStringLiteral("Исправить"));
        appendMainField(f, QStringLiteral("ТЛДокумент"), QStringLiteral("Документ для печати"),
                        QStringLiteral("Текст"));
        appendMainField(f, QStringLiteral("ЗакКР"), QStringLiteral("! Заказчик кадастровых работ"),
                        QStringLiteral("Текст"));
        appendMainField(f, QStringLiteral("ИДДокументы"), QStringLiteral("Перечень документов"),
                        QStringLiteral("Таблица"));
        appendMainField(f, QStringLiteral("ИДДругие"), QStringLiteral("Другие документы"), QStringLiteral("Таблица"));
        // Appends one column row. As with the fields, each list must grow by one entry per call to
        // stay in step with the others.
        auto column = [](definitions::TableColumnTable& t, const char* table, const char* id, const char* caption,
                         int width, const char* kind) {
            t.ColumnSectionKey.append(QStringLiteral("Титульный"));
            t.TableId.append(QString::fromUtf8(table));
            t.ColumnId.append(QString::fromUtf8(id));
            t.ColumnCaption.append(QString::fromUtf8(caption));
            t.ColumnWidthPercent.append(width);
            t.ColumnKindCode.append(QString::fromUtf8(kind));
            for (QStringList* c : {&t.ColumnNumberFormat, &t.ColumnMaxLength, &t.ColumnListName, &t.ColumnXmlPath,
                                   &t.ColumnXmlMandatory})
                c->append(QString());
        };
        definitions::TableColumnTable c;
        // The three columns of this table differ on purpose: plain text, a nested record ("20")
        // and one of zero width. A header made for a row of this table is expected to name the
        // "20" column alone.
        column(c, "ИДДокументы", "ИДНаименование", "Наименование", 40, "");
        column(c, "ИДДокументы", "ИДДокументXMLТекст", "Реквизиты документа", 60, "20");
        column(c, "ИДДокументы", "ИДДокументXML", "", 0, "");
        // Another "20" column, directly after those of the first table. The header expected for
        // "ИДДокументы" does not name it, so a search that ran on past the end of its table would
        // fail the test.
        column(c, "ИДДругие", "ИДДругойXMLТекст", "Другой", 100, "20");
        defs.SchemaVersionCode = schemaVersionCode;
        // f and c are moved from here, so further rows have to be appended above this line.
        defs.setActiveTables(std::move(f), std::move(c), {}, titlePageSection());
        // Needs the tables in the store, so it follows setActiveTables, and it is done before the
        // document is made.
        defs.BuildTableFirstColumnRow(false);
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
    }

    // The form in which tests name an element in kMain, and in qMain too when a field opens the
    // record. The id has to exist: the row found is put into the code unchecked.
    int code(const char* id) const { return document::elementCode(1, defs.НомерЗакладки(QString::fromUtf8(id))); }
    // The bare row, used for qMain when a table row opens the record; kMain still takes the code
    // of that table.
    int row(const char* id) const { return defs.НомерЗакладки(QString::fromUtf8(id)); }
};

} // namespace kvx::test
