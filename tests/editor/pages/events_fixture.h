#pragma once
// Definitions for the tests of field events, section copies and dependent fields: the
// masters of every version with the rows they decide, the special fields of the combo, text
// and check-box events, and a few sections to add and delete copies of.
//
// Generation 1 serves version 2, generation 2 version 3, generation 3 version 6.

#include "definitions/definition_store.h"
#include "support/definition_records.h"
#include "support/status_window.h"

#include <QStringList>

namespace kvx::test {

// A field row, captioned "Подпись " and its id.
struct Field {
    const char* section;
    const char* id;
    const char* kind;
    const char* size = "1";
    const char* list = "";      // item 11
    const char* format = "";    // item 12
    const char* action = "";    // item 7
    const char* maxLength = ""; // item 10
};

inline QString fieldRecords(std::initializer_list<Field> fields)
{
    QList<FieldRow> rows;
    for (const Field& f : fields)
        rows.append({.section = QString::fromUtf8(f.section),
                     .id = QString::fromUtf8(f.id),
                     .kind = QString::fromUtf8(f.kind),
                     .size = QString::fromUtf8(f.size),
                     .action = QString::fromUtf8(f.action),
                     .maxLength = QString::fromUtf8(f.maxLength),
                     .list = QString::fromUtf8(f.list),
                     .format = QString::fromUtf8(f.format)});
    return fieldTableText(rows, QStringLiteral("Подпись "));
}

// Columns of width 30 of one table, captioned "Графа " and their ids.
inline QString columnRecords(const char* section, const char* table, std::initializer_list<const char*> ids)
{
    QList<ColumnRow> rows;
    for (const char* id : ids)
        rows.append({.section = QString::fromUtf8(section),
                     .table = QString::fromUtf8(table),
                     .id = QString::fromUtf8(id),
                     .width = QStringLiteral("30")});
    return columnTableText(rows, QStringLiteral("Графа "));
}

inline QString actFields()
{
    return fieldRecords({
        {"Акт", "АктВидЗак", "Комбо", "1", "sZavv"},
        {"Акт", "АктФизЛицо", "Разделитель"},
        {"Акт", "АктФЛФам", "Текст"},
        {"Акт", "АктФЛИмя", "Текст"},
        {"Акт", "АктОрг", "Разделитель"},
        {"Акт", "АктЗакОргНаим", "Текст"},
        {"Акт", "АктИЮЛСтрана", "Текст"},
        {"Акт", "АктЗИ", "Текст", "3"},
    });
}

inline definitions::DefinitionTexts eventsTexts()
{
    definitions::DefinitionTexts t;
    // Version 2.
    t.fields[0] = fieldRecords({
                      {"Титульный", "ТЛУчет", "ГалочкаНет"},
                      {"Титульный", "ТЛИзменение", "ГалочкаНет"},
                      {"Титульный", "ТЛЧасти", "ГалочкаНет"},
                      {"Титульный", "КИТип", "Комбо", "1", "psTipKI"},
                      {"Титульный", "ТЛКИФиз", "Разделитель"},
                      {"Титульный", "КИФФам", "Текст"},
                      {"Титульный", "КИОрг", "Разделитель"},
                      {"Титульный", "КИОргОтчество", "Текст"},
                      {"Титульный", "ЗакТип", "Комбо", "1", "psTipZakaz"},
                      {"Титульный", "ЗакНаим", "Текст"},
                      {"Титульный", "ЗакПредст", "Разделитель"},
                      {"Титульный", "ЗакДолжность", "Текст"},
                      {"Содержание", "МПШиринаГраф", "ГалочкаДа"},
                      {"Исходные", "ИДТекст", "Текст"},
                      {"Характеристики", "ХКадНетЗдания", "ГалочкаНет"},
                      {"Характеристики", "ХКадНомерЗУ", "Текст"},
                      {"Характеристики", "ХКадНомерРанееЗУ", "Таблица", "3"},
                      {"Части", "ЧТекст", "Текст"},
                      {"План", "КРПлан", "Текст"},
                  })
                  + actFields();
    t.columns[0] = columnRecords("Характеристики", "ХКадНомерРанееЗУ", {"ХНомер"});
    // Version 3.
    t.fields[1] = fieldRecords({
                      {"Титульный", "ТЛУчет", "ГалочкаНет"},
                      {"Титульный", "ТЛЧасти", "ГалочкаНет"},
                      {"Содержание", "МПШиринаГраф", "ГалочкаДа"},
                      {"Характеристики", "ХКадНетЗдания", "Комбо", "1", "dParent"},
                      {"Характеристики", "ХКадНомерЗУ", "Текст"},
                      {"Характеристики", "ХКадНомерРанееЗУР", "Разделитель"},
                      {"Характеристики", "ХКадНомерРанееЗУ", "Таблица", "3"},
                      {"Характеристики", "ЧАдресЗдСXML", "Исправить", "1", "Location"},
                      {"Характеристики", "ХАдресЗдСоруж", "Текст", "1", "ЧАдресЗдСXML", "", "1"},
                      {"Характеристики", "ХНазнЗд", "Комбо", "1", "dFlat"},
                      {"Характеристики", "ХВидЖилПом", "Комбо"},
                      {"Части", "ХЧастиХАр", "Комбо"},
                      {"План", "КРПлан", "Текст"},
                  })
                  + actFields();
    t.columns[1] = columnRecords("Характеристики", "ХКадНомерРанееЗУ", {"ХНомер"});
    // Version 6.
    t.fields[2] = fieldRecords({
                      {"Титульный", "ТЛТекст", "Текст"},
                      {"Титульный", "ТЛЧисло", "Текст", "1", "", "0"},
                      {"Титульный", "ТЛЦелое", "Текст", "1", "", "-2"},
                      {"Титульный", "", "Разделитель"},
                      {"Титульный", "", "Разделитель"},
                      {"Титульный", "ТЛПосле", "Текст"},
                      {"Титульный", "ТЛДата", "Дата"},
                      {"Титульный", "ТЛДа", "ГалочкаДа"},
                      {"Титульный", "ТЛСписок", "Комбо", "1", "", "", "", "10"},
                      {"Титульный", "ТЛНоль", "Комбо", "1", "", "", "", "0"},
                      {"Титульный", "ТЛКласс", "Комбо", "1", "sZavv"},
                      {"Титульный", "КИВыбрать", "Комбо"},
                      {"Титульный", "ТЛФайл", "Обзор"},
                      {"Титульный", "КРНаименование", "Текст", "3"},
                      {"Титульный", "ЗИ", "Текст", "3"},
                      {"Титульный", "АктСдачиПредоставл", "Текст"},
                      {"Титульный", "ТЛЗапись", "Исправить", "1", "Location"},
                      {"Титульный", "ТЛМежду", "Текст"},
                      {"Титульный", "ТЛАдрес", "Текст", "1", "ТЛЗапись", "", "1"},
                      {"Титульный", "ТЛРасчет", "Расчет", "0"},
                      {"Содержание", "МПШиринаГраф", "ГалочкаДа"},
                      {"Содержание", "МПВсеФайлыОдинПуть", "ГалочкаНет"},
                      {"Исходные", "ИДСистемыКоординат", "Таблица", "3"},
                      {"Местоположение", "МСистемаКоординат", "Комбо"},
                      {"Местоположение", "ХМестополХАр", "Комбо"},
                      {"Характеристики", "ХВидОбъекта", "Комбо", "1", "dVidObj"},
                      {"Характеристики", "ХКадНомерТип", "Текст"},
                      {"Характеристики", "НомерБезЭтажаXML", "Исправить", "1", "PositionInObject"},
                      {"Характеристики", "ХНомерЭтаж", "Текст", "1", "НомерБезЭтажаXML", "", "1"},
                      {"Характеристики", "НомерБезЭтажаММXML", "Исправить", "1", "PositionInObjectCar"},
                      {"Характеристики", "ХНомерЭтажММ", "Текст", "1", "НомерБезЭтажаММXML", "", "1"},
                      {"Характеристики", "ХНазнЗд", "Комбо", "1", "dFlatt"},
                      {"Характеристики", "ХВидЖилПом", "Комбо"},
                      {"Характеристики", "ХТидЖилПом", "Комбо"},
                      {"Характеристики", "ХПлощадьЗд", "Текст", "1", "", "0"},
                      {"Характеристики", "ХВидИсполТабл", "Таблица", "3"},
                      {"Части", "ЧТекст", "Текст"},
                      {"Части", "ХЧастиХАр", "Комбо"},
                      {"Части", "ЧДа", "ГалочкаДа"},
                      {"Части", "ЧНет", "ГалочкаНет"},
                      {"Части", "ЧДата", "Дата"},
                      {"Части", "ЧРасчет", "Расчет", "0"},
                      {"Части", "ЧТаблица", "Таблица", "3"},
                      {"Заключение", "ЗТекст", "Текст"},
                      {"План", "КРПлан", "Текст"},
                      {"План", "ЧУТочки", "Таблица", "3"},
                  })
                  + actFields();
    t.columns[2] = columnRecords("Исходные", "ИДСистемыКоординат", {"ИДСКНаим", "ИДСККод"})
                   + columnRecords("Характеристики", "ХВидИсполТабл", {"ХВИНаим"})
                   + columnRecords("Части", "ЧТаблица", {"ЧТ1", "ЧТ2"})
                   + columnRecords("План", "ЧУТочки", {"ЧУТНомер", "ЧУТX", "ЧУТY"});
    QStringList classifiers;
    auto add = [&](const char* name, std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (const auto& [code, text] : rows)
            classifiers << QString::fromUtf8(name) + u'\'' + QString::fromUtf8(code) + u'\'' + QString::fromUtf8(text)
                               + QStringLiteral("''");
    };
    add("sZavv", {{"1", "Физическое лицо"},
                  {"2", "Юридическое лицо"},
                  {"3", "Орган государственной власти"},
                  {"4", "Иностранное юридическое лицо"}});
    add("psTipKI", {{"1", "Физическое лицо"}, {"2", "Юридическое лицо"}});
    add("psTipZakaz", {{"1", "Физическое лицо"},
                       {"2", "Юридическое лицо"},
                       {"3", "Орган власти"},
                       {"4", "Иностранное юридическое лицо"}});
    add("dParent", {{"0", "кадастровый номер здания или сооружения"},
                    {"-1", "ранее присвоенные номера"},
                    {"1", "адрес (описание местоположения)"},
                    {"2", "не заполнять"}});
    add("dFlat", {{"1", "жилое"}, {"2", "нежилое"}, {"3", "нежилое, общее имущество в многоквартирном доме"}});
    add("dFlatt", {{"1", "жилое"},
                   {"2", "нежилое"},
                   {"3", "нежилое, общее имущество в многоквартирном доме"},
                   {"4", "нежилое помещение вспомогательного использования"}});
    add("dVidObj", {{"1", "Помещение"}, {"2", "Машино-место"}});
    t.classifiers = classifiers.join(QString());
    return t;
}

} // namespace kvx::test

// ---- The pages on these definitions, with the later parts' calls recorded ----------------

#include "editor/pages/field_events.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "platform/settings_store.h"

#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace kvx::test {

class PagesFixture : public testing::Test {
protected:
    void SetUp() override { open(6); }

    // A new project of `version` on the pages, its first tab shown, not modified.
    void open(int version)
    {
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("QNewPart"));
        pages.reset();
        doc.reset();
        defs.LoadDefinitionTables(eventsTexts());
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
        pages = std::make_unique<editor::pages::SectionPages>(*doc);
        editor::pages::PageServices& s = pages->services();
        statusWindow.captionRefreshed = [this] {
            caption = (doc->modified() ? QStringLiteral("* - ") : QStringLiteral(" - ")) + QStringLiteral("План");
        };
        s.rememberXmlParameters = [this] { ++xmlReads; };
        s.showHint = [this](int code) { hints << code; };
        s.hideCellEditors = [this] { ++editorsHidden; };
        s.toolbarButton = [this](const QString& key) { toolbar << key; };
        s.clearCopyRaster = [this](int section, int copy) { rastersCleared << section * 1000 + copy; };
        pages->resize(900, 700);
        pages->show();
        pages->UnloadFieldControls();
        pages->BuildSectionPages(false, 0);
        pages->FormLoadedFlag = true;
        pages->TS1_Click();
        doc->setModified(false);
        caption.clear();
        statuses.clear();
        xmlReads = 0;
        hints.clear();
    }

    int row(const char* id) const { return defs.НомерЗакладки(QString::fromUtf8(id)); }
    int code(const char* id, int copy = 1) const { return document::elementCode(copy, row(id)); }
    int section(const char* key) const { return defs.НомерРаздела(QString::fromUtf8(key)); }
    document::ElementHandle field(const char* id, int copy = 1) const { return doc->Элемент(code(id, copy)); }
    QWidget* widget(const char* id, int copy = 1, int part = 0) const
    {
        return qobject_cast<QWidget*>(doc->widget(code(id, copy), part));
    }
    editor::pages::FieldEvents& events() const { return pages->events(); }

    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < pages->TS1()->count(); ++i)
            out << pages->TS1()->tabText(i);
        return out;
    }
    QString selectedTab() const { return pages->TS1()->tabText(pages->TS1()->currentIndex()); }
    // Selects a tab as the user does: the tab switch may ask whether to add its section.
    void click(const QString& tab)
    {
        const int i = int(tabs().indexOf(tab));
        ASSERT_GE(i, 0) << tab.toStdString();
        pages->TS1()->setCurrentIndex(i);
    }
    // Adds a copy of a section as the toolbar command does, with its tab selected first.
    void add(const char* key)
    {
        pages->selectTabQuietly(pages->tabIndexOf(QString::fromUtf8(key)));
        pages->ДобавитьРаздел(QString(), false);
    }

    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    std::unique_ptr<editor::pages::SectionPages> pages;
    QString caption;
    QStringList statuses;
    StatusWindow statusWindow{statuses};
    int xmlReads = 0;
    QList<int> hints;
    int editorsHidden = 0;
    QStringList toolbar;
    QList<int> rastersCleared;
};

} // namespace kvx::test
