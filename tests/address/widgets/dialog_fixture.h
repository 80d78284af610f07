/*
 * Builds a small project from definition tables written in code and lets a test reach the address
 * dialog in two ways. Started from a field or a cell, the dialog runs modally, so the test first
 * queues its steps with whenShown and then starts the opener, which returns once the dialog is
 * closed. A dialog made straight from a request stays unshown until the test shows it, and the
 * test may call its handlers itself. Both ways work on the document built by the last open().
 */
#pragma once
// A small project for the address dialog: an address field with its text field, the
// classifier's path and the two address-text settings, a table with an address column; the
// dialog joined to the editor as the program joins it. Version 6 unless a test opens 2.

#include "address/classifier_location.h"
#include "address/kladr_convert.h"
#include "address/kladr_synthetic.h"
#include "address/widgets/frm_adres.h"
#include "address/widgets/services.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "support/definition_records.h"
#include "support/test_env.h"

#include "../address_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace kvx::address::test {

inline definitions::DefinitionTexts dialogTexts()
{
    using kvx::test::FieldRow;
    definitions::DefinitionTexts t;
    const QList<FieldRow> v2 = {
        {S("Титульный"), S("ЗДАдресXML"), S("Исправить")},
        {S("Титульный"), S("ЗДАдрес"), S("Текст")},
    };
    const QList<FieldRow> v6 = {
        {.section = S("Титульный"), .id = S("ЗДАдресXML"), .kind = S("Исправить"), .list = S("Location")},
        {.section = S("Титульный"), .id = S("ЗДАдрес"), .kind = S("Текст"), .list = S("ЗДАдресXML")},
        {S("Титульный"), S("ЗДТаблица"), S("Таблица"), S("3")},
        {S("Содержание"), S("ПутьККладр"), S("Обзор")},
        {S("Содержание"), S("МПАдресБезПреф"), S("ГалочкаДа")},
        {S("Содержание"), S("МПАдресПреф"), S("ГалочкаНет")},
    };
    // Slot 0 serves version 2 and slot 2 version 6. Slot 1 stays empty, so another version needs
    // its own tables here first.
    t.fields[0] = kvx::test::fieldTableText(v2, S("Поле "));
    t.fields[2] = kvx::test::fieldTableText(v6, S("Поле "));
    // The address column is declared second, which is why the cell test works in grid column 2.
    t.columns[2] = kvx::test::columnTableText({{S("Титульный"), S("ЗДТаблица"), S("ЗДТНаим"), S("Наименование")},
                                               {.section = S("Титульный"),
                                                .table = S("ЗДТаблица"),
                                                .id = S("ЗДТАдрес"),
                                                .caption = S("Адрес"),
                                                .list = S("dAddress")}});
    return t;
}

// The small classifier as a store; `change` may edit its rows first.
inline QString fixtureStore(const std::function<void(MemoryKladrSource&)>& change = {})
{
    MemoryKladrSource fixture = smallKladrFixture();
    if (change)
        change(fixture);
    const QString target = kvx::test::freshFolder(QStringLiteral("store")) + QStringLiteral("/kladr.sqlite");
    QString error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string. After a failure the path is returned all the same.
    EXPECT_TRUE(convertKladr(fixture, target, {QStringLiteral("fixture"), 1, {}}, {}, &error)) << error.toStdString();
    return target;
}

class DialogFixture : public AddressTest {
protected:
    void SetUp() override
    {
        setClassifierConverterProgram(QStringLiteral(KVX_PROGRAM_FILE));
        open(6);
    }
    void TearDown() override { prompts().clear(); }

    void open(int version, const QString& classifier = QString())
    {
        // Each object goes before the one it was built on: actions uses editing, editing uses the
        // document, and the document uses defs, which is then reloaded in place.
        actions.reset();
        editing.reset();
        doc.reset();
        defs.LoadDefinitionTables(dialogTexts());
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
        editing = std::make_unique<editor::fields::CellEditing>(*doc);
        actions = std::make_unique<editor::fields::FieldActions>(*editing);
        installAddressDialog(*editing);
        // Reads the member at the time of the call, so a test can set focus after open().
        editing->services().activeControl = [this]() -> QObject* { return focus; };
        editing->services().mainCaption = [] { return QStringLiteral("Проект.kvx - Сорвин"); };
        set("ПутьККладр", classifier);
    }

    int code(const char* id) const { return defs.НомерЗакладки(S(id)); }
    document::ElementHandle field(const char* id) const { return doc->Элемент(code(id)); }
    QString text(const char* id) const { return field(id).text(); }
    void set(const char* id, const QString& value) const { field(id).setText(value); }

    // A dialog made for a request, as an opener makes it (not shown).
    std::unique_ptr<frmAdres> dialog(int mode, const QString& input = QString())
    {
        // The constructor looks for the classifier and may already ask or warn, so answers must be
        // queued before this call.
        AddressDialogRequest r;
        r.mode = mode;
        r.input = input;
        return std::make_unique<frmAdres>(*doc, r);
    }

public:
    // Runs `steps` on the dialog once it is shown modally; the steps close it.
    static void whenShown(std::function<void(frmAdres&)> steps)
    {
        // The zero timer fires in the event loop that the modal dialog runs. The steps are
        // captured by copy because this function has returned by then.
        QTimer::singleShot(0, [steps] {
            auto* d = qobject_cast<frmAdres*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d) << "the address dialog is not shown";
            steps(*d);
            // A way out for steps that left the dialog open; without it the opener would not
            // return and the test would hang.
            if (d->isVisible())
                d->reject();
        });
    }

    // Types into a box as the user does, one character at a time.
    static void type(QWidget* box, const QString& text)
    {
        // The key code is the same for every character; the box takes the letter from the event's
        // text, which also works for Cyrillic.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_A, QString(c), Qt::NoModifier);
    }
    static void typeLevel(frmAdres& d, int level, const QString& text)
    {
        // An unshown dialog gets no focus events, so entering and leaving the level are called
        // explicitly around the typing.
        d.Com[size_t(level)]->setFocus();
        d.Com_GotFocus(level);
        type(d.Com[size_t(level)], text);
        d.Com_Validate(level);
    }
    static QString selected(const QComboBox* c) { return c->lineEdit()->selectedText(); }
    static QStringList items(const QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

protected:
    // Members are destroyed in reverse order, so the definitions must be declared first to outlive
    // the document and the editors built on it.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    std::unique_ptr<editor::fields::CellEditing> editing;
    std::unique_ptr<editor::fields::FieldActions> actions;
    QObject* focus = nullptr;
};

} // namespace kvx::address::test
