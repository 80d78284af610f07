// Signing in the program as started, as a new user does it: the plan written to XML, signed
// with a key file picked for the first time, packed, and its signature checked in the window.

#include "program_fixture.h"

#include "frame/settings_keys.h"
#include "platform/files.h"
#include "platform/zip.h"
#include "project/project_fields.h"
#include "signing/signature_check.h"
#include "signing/signing_keys.h"
#include "support/screenshot.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/xml_export.h"
#include "xmltools/widgets/frm_editor.h"

#include <QLabel>

using namespace kvx;
using platform::Answer;
using platform::Files;

namespace {

// Drives one long scenario through the main window's toolbar handlers: a project is filled,
// exported to XML, signed, packed, checked, then altered on disk, checked again and signed anew.
// Each stage uses the files the one before it left, so the stages can't be reordered. The
// program's questions are answered from a script queued in test::prompts() ahead of the command
// that raises them. The paths of the document and the archive are read back from project fields,
// not worked out by the test.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

class SigningScenario : public test::ProgramTest {
protected:
    // ASSERT_NE returns from this helper only, which is why it is void: a missing item is recorded
    // as a failure and no click is sent, but the calling test goes on.
    void menu(const char* button, const char* item)
    {
        QAction* a = window->menuItem(QString::fromLatin1(button), QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        window->Toolbar1_ButtonMenuClick(a);
    }
    // Collects labels at any depth, hidden ones included. The callers' contains() then needs a
    // label whose whole text matches, not a part of it.
    static QStringList labels(QWidget* w)
    {
        QStringList out;
        for (const QLabel* l : w->findChildren<QLabel*>())
            out << l->text();
        return out;
    }
};

TEST_F(SigningScenario, TheWrittenPlanIsSignedPackedWithItsSignatureAndChecked)
{
    KVX_REQUIRE_REFERENCE();
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                  test::referenceDir() + QStringLiteral("/schemas"));
    const test::Signers& s = test::signers();
    // The check window is later expected to call the issuer trusted, so the folder holding the
    // test CA's certificate is set here, before the program starts.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  frame::TrustedCertificatesFolderKey, Files::parentFolder(s.ca.certificate));
    start();
    test::ProjectFiller fill(doc());
    fill.version06Title();
    fill.version06Flat(1);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("1"));
    const QString files = test::freshFolder(QStringLiteral("files"));
    QList<QStringList> rows;
    for (const char* name : {"разрешение.pdf", "декларация.xml", "проект.pdf", "этаж3.jpg"}) {
        const QString file = Files::join(files, utf8(name));
        // The content of each attachment is just its own name in bytes; nothing here needs a real
        // PDF or picture. The second column of its row stays empty.
        Files().writeBytesAtomically(file, QByteArray(name));
        rows << QStringList{file, QString()};
    }
    ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлы"),
                             {QStringLiteral("XMLФайлик"), QStringLiteral("XMLФайликВид")}, rows));

    test::prompts().answer(Answer::Ok); // the export's report
    window->Toolbar1_ButtonClick(QStringLiteral("keyV"));
    const QString document = project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу"));
    // On failure the texts the program showed are printed, as the path alone would not say why the
    // export wrote nothing.
    ASSERT_TRUE(Files().fileExists(document)) << test::prompts().texts().join(u'\n').toStdString();

    // No key file kept yet: it is picked, its password asked.
    test::prompts().clear();
    // Three answers for one command: the key file, its password, then No to opening the protocol.
    test::prompts().answerOpenFiles({s.gost256.pkcs12}).answerPassword(s.gost256.password).answer(Answer::No);
    menu("keyEDS1", "keyEDSMP");
    ASSERT_EQ(test::prompts().texts().last(), utf8("Подписано файлов: 1 из 1.\n\nОткрыть протокол?"));
    // The picked path must be kept: the last stage signs again with no file choice queued.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), frame::PersonalKeyFileKey),
              s.gost256.pkcs12);
    const QString signature = document + QStringLiteral(".sig");
    QString log;
    EXPECT_TRUE(test::opensslVerifies(document, signature, s.ca, &log)) << log.toStdString();

    test::prompts().clear();
    test::prompts().answer(Answer::No); // the protocol of the files packed without signatures
    window->Toolbar1_ButtonClick(QStringLiteral("keyZip"));
    const QString zip = project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлуZIP"));
    ASSERT_TRUE(Files().fileExists(zip)) << test::prompts().texts().join(u'\n').toStdString();
    const QString name = Files::fileName(document);
    // Entries are looked up by bare file name and compared with the bytes on disk, so packing must
    // not rewrite the document that was signed.
    EXPECT_EQ(platform::zipEntryBytes(zip, name), Files().readBytes(document));
    EXPECT_EQ(platform::zipEntryBytes(zip, name + QStringLiteral(".sig")), Files().readBytes(signature));

    test::prompts().clear();
    // Only the document is chosen; the window has to find the .sig beside it by itself.
    test::prompts().answerOpenFiles({document});
    menu("Save", "keyREDS");
    QWidget* shown = nullptr;
    // Closed windows may still be among the top-level widgets, hence the visibility test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmCheckEDS" && w->isVisible())
            shown = w;
    ASSERT_NE(shown, nullptr);
    const QStringList texts = labels(shown);
    EXPECT_TRUE(texts.contains(utf8("Подпись верна"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(utf8("Петров Петр Петрович")));
    EXPECT_TRUE(texts.contains(utf8("12345678901")));
    EXPECT_TRUE(texts.contains(utf8("сертификат выдан доверенным удостоверяющим центром")));
    test::screenshot(*shown, "frmCheckEDS-valid");
    // Closed before the next check, or the search below could pick up this window with its old
    // verdict.
    shown->close();

    // The document changed after signing.
    Files().appendBytes(document, QByteArray(" "));
    test::prompts().clear();
    test::prompts().answerOpenFiles({document});
    // The old .sig now stands beside a document one space longer. The XML still parses, but the
    // signature covers the exact bytes, so it must fail.
    menu("Save", "keyREDS");
    shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmCheckEDS" && w->isVisible())
            shown = w;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(labels(shown).contains(utf8("Подпись неверна")));
    EXPECT_TRUE(labels(shown).contains(utf8("файл изменен после подписания или подпись сделана для другого файла")));
    test::screenshot(*shown, "frmCheckEDS-invalid");
    shown->close();

    // Signed again from the document editor, its key kept now.
    test::prompts().clear();
    test::prompts().answer(Answer::Yes); // the document written last
    window->Toolbar1_ButtonMenuClick(window->menuItem(QStringLiteral("Open"), QStringLiteral("OpenEdit")));
    xmltools::widgets::frmEditor* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<xmltools::widgets::frmEditor*>(w); e && e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    // Unlike the first signing, a Yes is needed between the password and the protocol question; by
    // now a .sig already exists.
    test::prompts().answerPassword(s.gost256.password).answer(Answer::Yes).answer(Answer::No);
    editor->button(QStringLiteral("keySign"))->trigger();
    EXPECT_EQ(test::prompts().texts().last(), utf8("Подписано файлов: 1 из 1.\n\nОткрыть протокол?"));
    // Valid only if the .sig was written anew: the previous one has just been shown not to match
    // the altered document.
    EXPECT_TRUE(signing::CheckSignature(document, signature).valid());
    editor->setWindowTitle(QStringLiteral("-"));
    editor->close();
}

} // namespace
