// The source choice of a details copy ("Выберите документ из списка"): its lists, filters and
// description over candidates of the main window and of the nested-record editor, its buttons,
// and "keyCopyXML" in the program opening it over the project's documents.
#include "app/program_fixture.h"
#include "document/flex_grid.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/dialog_state.h"
#include "nested-editor/widgets/modal_script.h"
#include "support/screenshot.h"
#include "support/texts.h"
#include "xmltools/widgets/frm_insert_xml.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace kvx;
using editor::fields::DocumentSource;
using kvx::xmltools::widgets::frmInsertXml;
using platform::Answer;

namespace {

class SourceChoice : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    static void choose(QComboBox* c, const QString& text, const std::function<void()>& click)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        click();
    }
    QString caption(const char* id) const { return doc().definitions().Caption.value(row(id)); }
    std::unique_ptr<frmInsertXml> dialog(const std::vector<DocumentSource>& sources)
    {
        return std::make_unique<frmInsertXml>(sources, doc().definitions(),
                                              [](int tab) { return QStringLiteral("Главная %1").arg(tab); });
    }
};

TEST_F(SourceChoice, ListsFiltersAndDescriptions)
{
    const int documents = row("ИДДокументы");
    const int statement = row("XMLЗаявлениеXML");
    const std::vector<DocumentSource> sources{
        {S("Паспорт"), documents, 1, 1, S("<A/>"), {}, {}},
        {S("Выписка"), documents, 1, 3, S("<B/>"), {}, {}},
        {S("Заявление"), statement, 1, -1, S("<C/>"), {}, {}},
        {S("Паспорт"), documents, 2, 1, S("<D/>"), {}, {}},
        // Tab 1 of the nested-record editor beside tab 1 of the main window.
        {S("Договор"), -4, 1, 2, S("<E/>"), S("Вложенная"), S("Документы записи")},
    };
    const std::unique_ptr<frmInsertXml> d = dialog(sources);
    EXPECT_EQ(d->windowTitle(), S("Выберите документ из списка"));
    EXPECT_EQ(items(d->razdel), (QStringList{S("<Все>"), S("Главная 1"), S("Главная 2"), S("Вложенная")}));
    // One item per field and tab: the same table on two tabs twice, with one caption.
    EXPECT_EQ(items(d->pole), (QStringList{S("<Все>"), caption("ИДДокументы"), caption("XMLЗаявлениеXML"),
                                           caption("ИДДокументы"), S("Документы записи")}));
    ASSERT_EQ(d->SourceFieldList.size(), 4u);
    EXPECT_EQ(d->SourceFieldList[3].fieldRow, -4);
    EXPECT_EQ(items(d->doc), (QStringList{S("Паспорт"), S("Выписка"), S("Заявление"), S("Паспорт"), S("Договор")}));
    EXPECT_EQ(d->doc->currentIndex(), 0);
    EXPECT_EQ(d->lRazdel->text(),
              S("Вкладка: Главная 1\r\n\r\nТаблица: ") + caption("ИДДокументы") + S("\r\n\r\nСтрока: 1"));

    // Row 3 of a table; a single field; a record of the nested-record editor with its own
    // tab and field captions.
    d->doc->setCurrentIndex(1);
    EXPECT_EQ(d->lRazdel->text(),
              S("Вкладка: Главная 1\r\n\r\nТаблица: ") + caption("ИДДокументы") + S("\r\n\r\nСтрока: 3"));
    d->doc->setCurrentIndex(2);
    EXPECT_EQ(d->lRazdel->text(), S("Вкладка: Главная 1\r\n\r\nПоле: ") + caption("XMLЗаявлениеXML"));
    d->doc->setCurrentIndex(4);
    EXPECT_EQ(d->lRazdel->text(), S("Вкладка: Вложенная\r\n\r\nТаблица: Документы записи\r\n\r\nСтрока: 2"));

    // The main window's tab 1 lets only its own candidates through, not the nested editor's.
    choose(d->razdel, S("Главная 1"), [&] { d->razdel_Click(); });
    EXPECT_EQ(items(d->pole), (QStringList{S("<Все>"), caption("ИДДокументы"), caption("XMLЗаявлениеXML")}));
    EXPECT_EQ(items(d->doc), (QStringList{S("Паспорт"), S("Выписка"), S("Заявление")}));
    // The selected document stays while it passes; else the first is taken.
    EXPECT_EQ(d->doc->currentIndex(), 0);
    choose(d->pole, caption("ИДДокументы"), [&] { d->pole_Click(); });
    EXPECT_EQ(items(d->doc), (QStringList{S("Паспорт"), S("Выписка")}));
    // Another tab keeps the field of the same caption; a tab without it falls back to "<Все>".
    choose(d->razdel, S("Главная 2"), [&] { d->razdel_Click(); });
    EXPECT_EQ(d->pole->currentText(), caption("ИДДокументы"));
    EXPECT_EQ(items(d->doc), QStringList{S("Паспорт")});
    choose(d->razdel, S("Вложенная"), [&] { d->razdel_Click(); });
    EXPECT_EQ(d->pole->currentText(), S("<Все>"));
    EXPECT_EQ(items(d->doc), QStringList{S("Договор")});

    // A click on the item already handled refills nothing.
    d->doc->addItem(S("лишний"), 0);
    choose(d->razdel, S("Вложенная"), [&] { d->razdel_Click(); });
    choose(d->pole, S("<Все>"), [&] { d->pole_Click(); });
    EXPECT_EQ(d->doc->count(), 2);

    // OK gives the candidate's index.
    frame::DialogAccepted() = false;
    d->doc->setCurrentIndex(0);
    d->bPrint->click();
    EXPECT_TRUE(frame::DialogAccepted());
    EXPECT_EQ(frame::DialogMode(), 4);
}

TEST_F(SourceChoice, NoDocumentLeftNothingChosen)
{
    const std::vector<DocumentSource> sources{
        {S("Паспорт"), row("ИДДокументы"), 1, 1, S("<A/>"), {}, {}},
        {S("Заявление"), row("XMLЗаявлениеXML"), 2, -1, S("<C/>"), {}, {}},
    };
    const std::unique_ptr<frmInsertXml> d = dialog(sources);
    // The field of tab 1 with tab 2 chosen (the lists never offer it so): no candidate passes.
    choose(d->pole, caption("ИДДокументы"), [&] { d->pole_Click(); });
    d->razdel->setCurrentIndex(2);
    d->RefillDocumentList();
    EXPECT_EQ(d->doc->count(), 0);
    EXPECT_EQ(d->lRazdel->text(), S("Документ не выбран!"));

    frame::DialogAccepted() = false;
    frame::DialogMode() = 7;
    test::prompts().answer(Answer::Ok);
    d->bPrint->click();
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Выберите значение из списка!")});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(frame::DialogAccepted());
    EXPECT_EQ(frame::DialogMode(), 7);
    frame::DialogMode() = 0;
}

// "keyCopyXML" on an empty row of the documents' table: the two documents of that table are
// offered, and OK opens the record editor on the chosen one's copy.
TEST_F(SourceChoice, CopyFromOffersTheProjectsDocuments)
{
    showSection("Исходные");
    document::FlexGrid& g = grid("ИДДокументы");
    g.setRows(4);
    const int xml = g.cols() - 1;
    g.setTextMatrix(1, 1, S("Паспорт"));
    g.setTextMatrix(1, xml, S("<Document><Name>Паспорт</Name></Document>"));
    g.setTextMatrix(2, 1, S("Выписка"));
    g.setTextMatrix(2, xml, S("<Document><Name>Выписка</Name></Document>"));
    focusTable("ИДДокументы");
    g.setRow(3);
    g.setCol(1);

    QStringList offered, tabs;
    QString described;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmInsertXml*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        offered = items(d->doc);
        tabs = items(d->razdel);
        d->doc->setCurrentIndex(1);
        described = d->lRazdel->text();
        d->resize(d->sizeHint().expandedTo(QSize(520, 300)));
        test::screenshot(*d, "source_choice");
        d->bPrint->click();
    });
    QString handed;
    QString caption;
    test::whenShown([&](nested_editor::frmMDMulti& editor) {
        handed = editor::fields::fieldActions().editing().copySourceXml();
        caption = editor.windowTitle();
        // A copied record opens as not saved yet: closing asks.
        test::prompts().answer(Answer::No);
        test::pressEscape(editor);
    });
    window->Toolbar1_ButtonClick(QStringLiteral("keyCopyXML"));
    EXPECT_EQ(offered, (QStringList{S("Паспорт"), S("Выписка")}));
    EXPECT_EQ(tabs, (QStringList{S("<Все>"), window->pages().TS1()->tabText(window->pages().TS1()->currentIndex())}));
    EXPECT_TRUE(described.endsWith(S("Строка: 2"))) << described.toStdString();
    EXPECT_EQ(handed, S("<Document><Name>Выписка</Name></Document>"));
    EXPECT_TRUE(caption.endsWith(S(" *"))) << caption.toStdString();
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Сведения не были сохранены. Сохранить?")});
}

} // namespace
