/*
 * Supplies what a project test needs around one document: definition texts, a clean state before
 * the test, ways to write and open a file, and a text picture of the result. SetUp loads the texts
 * into defs, applies version 6 and only then makes the document on them; it also empties the
 * hooks, observers and tables that live outside the fixture. A test then passes lines through
 * writeProject to open, which reads them into doc, and looks at the values through section, field
 * and grid. snapshot turns a whole document into lines, so that two readings can be compared as
 * lists.
 */
#pragma once
// Small definitions for the project-file tests, made active as version 6 (section set B):
// every field kind in "Титульный", the document settings of "Содержание", a documents table, a
// multi-copy section, the two declaration tables and a point table with style columns. A second,
// smaller generation serves version 3. Each test gets its own program folder, empty hooks and
// state, and a document on these definitions.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "project/project_file.h"
#include "support/definition_records.h"
#include "support/document_state.h"
#include "support/status_window.h"
#include "support/test_env.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace kvx::test {

// One field row, captioned with its id.
inline QString fieldRecord(const QString& section, const QString& id, const QString& kind,
                           const QString& size = QStringLiteral("1"))
{
    // The size stays text and is 1 unless given; here ТМного and the four tables are the rows that
    // give their own.
    return fieldTableText({FieldRow{.section = section, .id = id, .kind = kind, .size = size}});
}

// One column row of width 20, captioned with its id.
inline QString columnRecord(const QString& section, const QString& table, const QString& id,
                            const QString& kind = QString())
{
    // An empty kind makes a plain column. The point table passes 1, 2 and 3 for its symbol, line
    // and colour columns, and the reader tests expect pictures or colours there.
    return columnTableText(
        {ColumnRow{.section = section, .table = table, .id = id, .width = QStringLiteral("20"), .kind = kind}});
}

inline definitions::DefinitionTexts projectTexts()
{
    const QString t = QStringLiteral("Титульный");
    const QString c = QStringLiteral("Содержание");
    QString f;
    // The id is the kind with Т before it, so the kind Текст becomes the field ТТекст and
    // ГалочкаДа becomes ТГалочкаДа. Tests name the fields this way, and renaming a kind renames
    // its field.
    for (const char* kind : {"Текст", "ТекстН", "ТекстДата", "Обзор", "Шрифт", "Цвет", "Исправить", "ИсправитьОКАТО",
                             "Комбо", "Дата", "Время", "ГалочкаДа", "ГалочкаНет", "Надпись", "Расчет"})
        f += fieldRecord(t, QStringLiteral("Т") + QString::fromUtf8(kind), QString::fromUtf8(kind));
    f += fieldRecord(t, QString(), QStringLiteral("Разделитель"));
    // The same kind as ТТекст with a size of 3 instead of 1.
    f += fieldRecord(t, QStringLiteral("ТМного"), QStringLiteral("Текст"), QStringLiteral("3"));
    // This field stands in both generations, because the version tests read it back after opening
    // a file has switched the definitions to 3, 33 or 63.
    f += fieldRecord(t, QStringLiteral("МПВерсияXML"), QStringLiteral("Текст"));
    f += fieldRecord(t, QStringLiteral("КИФФам"), QStringLiteral("Текст"));
    f += fieldRecord(t, QStringLiteral("КИОргКИАдрес"), QStringLiteral("Текст"));
    f += fieldRecord(t, QStringLiteral("КИСРО"), QStringLiteral("Текст"));
    f += fieldRecord(c, QStringLiteral("СДПечататьСтр"), QStringLiteral("ГалочкаДа"));
    f += fieldRecord(c, QStringLiteral("МПШиринаГраф"), QStringLiteral("ГалочкаДа"));
    f += fieldRecord(c, QStringLiteral("МПВсеФайлыОдинПуть"), QStringLiteral("ГалочкаНет"));
    f += fieldRecord(c, QStringLiteral("МППутьФайлМП"), QStringLiteral("Обзор"));
    f += fieldRecord(c, QStringLiteral("МППутьПлана"), QStringLiteral("Обзор"));
    f += fieldRecord(c, QStringLiteral("СДЗаголовок"), QStringLiteral("Текст"));
    f += fieldRecord(QStringLiteral("Исходные"), QStringLiteral("ИДДокументы"), QStringLiteral("Таблица"), "5");
    f += fieldRecord(QStringLiteral("Характеристики"), QStringLiteral("ХНазначение"), QStringLiteral("Текст"));
    f += fieldRecord(QStringLiteral("План"), QStringLiteral("ЧУТочки"), QStringLiteral("Таблица"), "10");
    f += fieldRecord(QStringLiteral("Приложение"), QStringLiteral("ПрТекст"), QStringLiteral("Текст"));
    // Both tables belong to one section. Some declaration records name a column and no table, so
    // the column ids of the two have to stay distinct for a value to find its table.
    f += fieldRecord(QStringLiteral("Декларация"), QStringLiteral("ФизЛицо"), QStringLiteral("Таблица"), "3");
    f += fieldRecord(QStringLiteral("Декларация"), QStringLiteral("ЮрЛицо"), QStringLiteral("Таблица"), "3");

    // The order of these rows gives the column numbers the tests use, column 0 holding the row
    // number: in ЧУТочки, ЧУТНомер is 1, ЧУТX is 2 and ЧУТЦвет is 6. A column put in between
    // shifts the numbers after it.
    QString cols;
    cols += columnRecord("Исходные", "ИДДокументы", "ИДокНаим");
    cols += columnRecord("Исходные", "ИДДокументы", "ИДДРекв");
    cols += columnRecord("Исходные", "ИДДокументы", "ИДокДата");
    for (const char* id : {"ЧУТНомер", "ЧУТX", "ЧУТY"})
        cols += columnRecord("План", "ЧУТочки", QString::fromUtf8(id));
    cols += columnRecord("План", "ЧУТочки", "ЧУТСимвол", "1");
    cols += columnRecord("План", "ЧУТочки", "ЧУТЛиния", "2");
    cols += columnRecord("План", "ЧУТочки", "ЧУТЦвет", "3");
    cols += columnRecord("Декларация", "ФизЛицо", "ДФЛФамилия");
    cols += columnRecord("Декларация", "ФизЛицо", "ДФЛИмя");
    cols += columnRecord("Декларация", "ЮрЛицо", "ДЮЛИмя");

    // This generation has fields alone: columns[0] and columns[1] stay empty, so a document on it
    // has no tables to fill.
    QString f2;
    f2 += fieldRecord(t, QStringLiteral("МПВерсияXML"), QStringLiteral("Текст"));
    f2 += fieldRecord(t, QStringLiteral("ТТекст"), QStringLiteral("Текст"));
    f2 += fieldRecord(t, QStringLiteral("КИФФам"), QStringLiteral("Текст"));
    f2 += fieldRecord(t, QStringLiteral("КИОргКИАдрес"), QStringLiteral("Текст"));
    f2 += fieldRecord(t, QStringLiteral("КИСРО"), QStringLiteral("Текст"));
    f2 += fieldRecord(c, QStringLiteral("МПШиринаГраф"), QStringLiteral("ГалочкаДа"));

    definitions::DefinitionTexts texts;
    texts.fields[0] = f2; // versions 2, 5, 33, 63
    texts.fields[1] = f2; // version 3
    texts.fields[2] = f;  // version 6
    texts.columns[2] = cols;
    // Labels are given for 02, 03 and 06. Versions 33 and 63 have none, and VersionRecords expects
    // an empty version field for them.
    texts.classifiers = QStringLiteral("dVersion'02'Версия 02''dVersion'03'Версия 03''dVersion'06'Версия 06''");
    return texts;
}

// The lines of a project file as the program writes them (windows-1251, CR LF).
inline QByteArray projectBytes(const QStringList& lines)
{
    // The last line gets its CR LF too, so a test that joins pieces inside one line has to chop
    // two bytes first.
    return platform::TextCodec::encodeLines(lines);
}

// An observer of the project, from its making on, whose notifications run what a test gives
// them.
struct ProjectEvents : project::ProjectObserver {
    std::function<void(int)> onVersionApplied;
    std::function<void()> onReleasing;
    std::function<void()> onProjectReplaced;
    std::function<void()> onFillEngineerList;
    std::function<void()> onRefreshSendStatus;

    // The list is given this object's address. One that has been destroyed is told no more, so a
    // local ProjectEvents listens for the length of its scope.
    ProjectEvents() { project::projectObservers().add(this); }
    void versionApplied(int code) override { run(onVersionApplied, code); }
    void releasing() override { run(onReleasing); }
    void projectReplaced() override { run(onProjectReplaced); }
    void fillEngineerList() override { run(onFillEngineerList); }
    void refreshSendStatus() override { run(onRefreshSendStatus); }

private:
    template <typename F, typename... A>
    static void run(const F& f, A... a)
    {
        // A test sets just the notifications it cares about; calling an empty std::function would
        // throw std::bad_function_call.
        if (f)
            f(a...);
    }
};

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The definitions must be loaded before a version is applied, and applied before the
        // document builds its copies from them. The hooks, observers, file state, print flags and
        // rasters are reached through functions and outlive a test, so what one test left there
        // would reach the next.
        programFolder = freshFolder(QStringLiteral("program"));
        qputenv("KVX_PROGRAM_DIR", programFolder.toUtf8());
        folder = freshFolder(QStringLiteral("files"));
        defs.LoadDefinitionTables(projectTexts());
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        doc->buildCopies();
        project::projectFileHooks() = {};
        project::projectObservers().release([](project::ProjectObserver*) {});
        project::projectFileState() = {};
        project::SectionCopyPrintFlag().clear();
        document::RasterTable().clear();
    }

    // Looked up at each call, since opening a file can switch defs to a version with another list
    // of fields. A row number kept from before the switch may mean another field.
    int row(const char* id) const { return defs.НомерЗакладки(QString::fromUtf8(id)); }
    int section(const char* key) const { return defs.НомерРаздела(QString::fromUtf8(key)); }
    document::ElementHandle field(const char* id, int copy = 1)
    {
        // An element's code joins the copy, counted from 1, with the field's row.
        return doc->Элемент(document::elementCode(copy, row(id)));
    }
    // Null for a field that is not a table, which is how snapshot tells the two apart.
    document::FlexGrid* grid(const char* id, int copy = 1) { return field(id, copy).grid(); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder + u'/' + name;
        // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(platform::Files().writeBytesAtomically(path, bytes));
        return path;
    }
    QString writeProject(const QString& name, const QStringList& lines) { return writeFile(name, projectBytes(lines)); }

    // Opens a file on the test's document; `messages` answers are queued for it.
    project::OpenOutcome open(const QString& path, int messages = 0)
    {
        // The answers have to wait in the queue beforehand, because Открыть shows its messages
        // while it runs.
        for (int i = 0; i < messages; ++i)
            prompts().answer(platform::Answer::Ok);
        // Dropped here; tests that care about a conversion read it from the outcome's version.
        bool converted = false;
        return project::Открыть(*doc, path, converted);
    }

    QString programFolder;
    QString folder;
    // Declared before doc, which is made on it: members are destroyed in reverse order, so the
    // document goes first.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    QStringList statuses;
    // Declared after statuses, which its initializer uses.
    StatusWindow statusWindow{statuses};
};

// Everything a project holds, as text, for comparing two documents.
inline QStringList snapshot(document::Document& doc, bool styles = true)
{
    QStringList out;
    const auto& sections = doc.sectionCopies();
    for (int s = 0; s < doc.definitions().sectionCount(); ++s) {
        QString line = QStringLiteral("section %1 count %2:").arg(s).arg(sections.copyCount(s));
        // All 300 copies are asked about, not just those up to the count, so a copy left added or
        // chosen beyond the count shows up as a difference.
        for (int c = 1; c <= 300; ++c) {
            if (sections.added(s, c))
                line += QStringLiteral(" %1").arg(c);
            if (project::SectionCopyPrintFlag().chosen(s, c))
                line += QStringLiteral(" print%1").arg(c);
            const document::RasterRecord* r = document::RasterTable().find(s, c);
            if (r && r->Registered)
                line += QStringLiteral(" raster%1 %2 %3 %4")
                            .arg(c)
                            .arg(r->FileName)
                            .arg(r->WorldMinX)
                            .arg(r->RefPictureH[1]);
        }
        out.append(line);
    }
    // Codes are walked in rising order, so equal documents give equal lists. A code whose row lies
    // past the fields, or that has no control behind it, gives no line.
    for (int code = 0; code < 300000; ++code) {
        const int row = document::fieldRowOf(code);
        if (row >= doc.fieldRowCount())
            continue;
        const document::ElementHandle h = doc.Элемент(code);
        if (!h.isControl())
            continue;
        if (const document::FlexGrid* g = h.grid()) {
            // Row 0 and column 0 are included, so changed headings and row numbers count as
            // differences too.
            for (int r = 0; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    out.append(QStringLiteral("%1 [%2,%3] %4").arg(code).arg(r).arg(c).arg(g->textMatrix(r, c))
                               + (styles
                                      ? QStringLiteral(" p%1 b%2").arg(g->picture(r, c).index).arg(g->backColor(r, c))
                                      : QString()));
        } else {
            out.append(QStringLiteral("%1 %2 %3").arg(code).arg(h.text()).arg(h.checked()));
        }
    }
    return out;
}

} // namespace kvx::test
