/*
 * Saves received documents through the code under test and checks what reaches the folder, the
 * receipts and the user. The fixture starts each test with an empty folder and a small register
 * whose zip element collects the receipts; its helpers build a description, pass base64 content to
 * the saver and turn the results into comparable strings. Prompts are scripted, so answers have to
 * be queued before the save that asks for them. The window object carries the overwrite-all choice
 * from one save to the next within a test. Two plain tests at the end cover date parsing and the
 * tree nodes made from receipts.
 */
#include "definitions/definition_store.h"
#include "exchange/received_documents.h"
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/refusing_folder.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvx;
using exchange::ParseXmlDateTime;
using exchange::ReceivedDocumentsWindow;
using platform::Answer;
using platform::MessageIcon;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Common start of the failure messages; the reason is appended directly, so the blank at the end
// belongs to the expected text.
const QString ErrorLead = QStringLiteral("Ошибка при обновлении/получении файла outdoc. ");

// gtest builds a new object of this class for each test, so an overwrite-all choice or a status
// callback set in one test does not reach another.
class ReceivedDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is the folder the saver itself uses. A file left there by an earlier test would
        // raise the "already exists" question and use up an answer meant for something else.
        folder = exchange::ReceivedDocumentsFolder();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        reg = XmlDocument::parse(QStringLiteral(
            "<root><kvxfiles path=\"/p/a.kvx\"><send><zip filezip=\"/z/a.zip\"/></send></kvxfiles></root>"));
        // A node is a handle into reg, so receipts the saver adds under zip can be read back
        // through the same member.
        zip = reg.root().selectFirst(QStringLiteral("//zip"));
        test::prompts().clear();
    }
    // An answer still queued means that an expected question never came; the file checks alone
    // would not notice that.
    void TearDown() override { EXPECT_EQ(test::prompts().pending(), 0u); }

    // The body is pasted in as markup, so callers pass whole elements. An empty body still gives a
    // root, only without a name, date or number.
    static XmlDocument description(const QString& body)
    {
        return XmlDocument::parse(QStringLiteral("<doc>") + body + QStringLiteral("</doc>"));
    }
    // Encodes the bytes itself, so binary content survives the trip. Tests that need malformed
    // base64, or base64 with blanks in it, call saveText and pass the content as it is.
    QString save(const QString& body, const QByteArray& bytes, const QString& name, bool decrypt = false)
    {
        return saveText(body, QString::fromLatin1(bytes.toBase64()), name, decrypt);
    }
    QString saveText(const QString& body, const QString& content, const QString& name, bool decrypt = false)
    {
        const XmlDocument d = description(body);
        return exchange::SaveReceivedDocuments(d.root(), content, name, zip, decrypt, window);
    }
    QString at(const QString& name) const { return folder + u'/' + name; }
    // Gives name|date|number|file for each receipt in document order. A missing attribute shows as
    // "-" and an empty one as nothing: "Второй|||/path" has an empty date and number, while
    // "-|-|-|/old.xml" has no attribute but the file.
    QStringList receipts() const
    {
        QStringList out;
        for (const XmlNode& r : zip.childElements())
            out << r.attribute(QStringLiteral("sname")).value_or("-") + u'|' + r.attribute("sdate").value_or("-") + u'|'
                       + r.attribute("snum").value_or("-") + u'|' + r.attribute("sfile").value_or("-");
        return out;
    }
    // Hidden files are listed too, so a leftover whose name starts with a point would be seen.
    // Sorting makes the result independent of the directory's own order.
    QStringList files() const
    {
        QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
        out.sort();
        return out;
    }
    // The two blanks after the first words are part of the expected message.
    static QString savedText(const QString& path)
    {
        return QStringLiteral("Полученный файл  сохранен в файле \"") + path + QStringLiteral("\".");
    }
    // Cancel means overwriting from now on, not giving up. The tests below therefore expect Escape
    // to count as Yes, the answer that keeps the existing file.
    QString existsQuestion(const QString& name) const
    {
        return QStringLiteral("Полученный файл \"") + name + QStringLiteral("\" уже существует в папке \"") + folder
               + QStringLiteral("\". \"Да\" - сохранить копию, \"Нет\" - перезаписать файл, \"Отмена\" - "
                                "перезаписать всё.");
    }

    QString folder;
    XmlDocument reg;
    XmlNode zip;
    ReceivedDocumentsWindow window;
};

} // namespace

TEST_F(ReceivedDocuments, SavedIntoTheFolderAndRecordedFirstAmongTheReceipts)
{
    // An older receipt for a different file is put in first, to show that the new one goes before
    // it and leaves it untouched.
    zip.appendElement(QStringLiteral("receipt")).setAttribute(QStringLiteral("sfile"), QStringLiteral("/old.xml"));
    // The length 9 is 3 bytes of <a>, 2 control bytes and 4 bytes of </a>, and they must come back
    // unchanged. In the receipt the fraction .123 is dropped and the offset +03:00 does not move
    // the clock time.
    const QString text = save(QStringLiteral("<name>Уведомление</name><date>2016-03-05T14:07:09.123+03:00</date>"
                                             "<num>77-1</num>"),
                              QByteArray("<a>\x01\x02</a>", 9), QStringLiteral("Уведомление.xml"));
    EXPECT_EQ(text, savedText(at(QStringLiteral("Уведомление.xml"))));
    EXPECT_EQ(platform::Files().readBytes(at("Уведомление.xml")), QByteArray("<a>\x01\x02</a>", 9));
    EXPECT_EQ(receipts(),
              QStringList({"Уведомление|05.03.2016 14:07:09|77-1|" + at("Уведомление.xml"), "-|-|-|/old.xml"}));
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(ReceivedDocuments, NameFromTheTypeOrTheDefault_DateAsWrittenOrEmpty)
{
    struct Case {
        const char* body;
        const char* receipt;
    };
    // A type found in the classifier gives its code as the name; an unknown or absent type gives
    // the default name. A date that cannot be parsed is written as an empty value, which leaves
    // the two bars side by side in the third row.
    const QList<Case> cases = {
        {"<type>Паспорт гражданина СССР</type><date>2016-03-05</date>", "008001002000|05.03.2016 00:00:00|"},
        {"<type>неизвестный</type><date>2016-03-05T14:07:09Z</date>", "Полученный документ|05.03.2016 14:07:09|"},
        {"<date>вчера</date><num>5</num>", "Полученный документ||5"},
    };
    // The tables are loaded only if the lookup comes back empty, since another test in the same
    // run may have loaded them already.
    if (definitions::НайтиВКлассификаторе(QStringLiteral("Паспорт гражданина СССР"), QStringLiteral("dAllDocuments"),
                                          false)
            .isEmpty())
        definitions::LoadDefinitionTables();
    for (const Case& c : cases) {
        zip = reg.root().selectFirst(QStringLiteral("//zip"));
        // Leaves each row with its own receipt alone. The loop variable is const, so the removal
        // goes through a copy of the handle.
        for (const XmlNode& r : zip.childElements())
            XmlNode(r).remove();
        EXPECT_FALSE(save(QString::fromUtf8(c.body), "x", QStringLiteral("d.txt")).isEmpty()) << c.body;
        // The first row creates d.txt and meets no question. The later rows save over it, and no
        // answers are queued for them.
        window.OverwriteAllReceivedFiles = true;
        EXPECT_EQ(receipts(), QStringList(QString::fromUtf8(c.receipt) + u'|' + at("d.txt"))) << c.body;
    }
    // Nothing to describe or no content: nothing saved.
    EXPECT_EQ(exchange::SaveReceivedDocuments(XmlNode(), "eA==", "e.txt", zip, false, window), QString());
    EXPECT_EQ(save(QStringLiteral("<name>n</name>"), QByteArray(), QStringLiteral("e.txt")), QString());
    EXPECT_FALSE(QFile::exists(at("e.txt")));
}

TEST_F(ReceivedDocuments, TheSameFileTwice_EachAnswerAndEsc)
{
    const QString name = QStringLiteral("Ответ.pdf");
    save("<name>Первый</name>", "1", name);
    auto& p = test::prompts();
    // Нет: overwritten, one receipt with the new values.
    p.answer(Answer::No);
    EXPECT_EQ(save("<name>Второй</name>", "2", name), savedText(at(name)));
    EXPECT_EQ(p.texts().last(), existsQuestion(name));
    EXPECT_EQ(p.shown().back().icon, MessageIcon::Question);
    EXPECT_EQ(p.shown().back().buttons, platform::MessageButtons::YesNoCancel);
    // Closing the question with Escape must not destroy the earlier file, so it is tied to Yes,
    // the copy.
    EXPECT_EQ(p.shown().back().escapeButton, Answer::Yes);
    EXPECT_EQ(files(), QStringList({name}));
    EXPECT_EQ(receipts(), QStringList("Второй|||" + at(name)));
    // Да: a copy " (1)", its receipt first; Esc is the same, " (2)".
    p.answer(Answer::Yes);
    EXPECT_EQ(save("<name>Третий</name>", "3", name), savedText(at("Ответ (1).pdf")));
    // "Ответ (1).pdf" is taken by the previous answer, so the next free number is 2.
    p.answerEscape();
    EXPECT_EQ(save("<name>Четвёртый</name>", "4", name), savedText(at("Ответ (2).pdf")));
    // In the sorted list the copies come first because the blank before the bracket sorts below
    // the point before the extension.
    EXPECT_EQ(files(), QStringList({"Ответ (1).pdf", "Ответ (2).pdf", name}));
    EXPECT_EQ(receipts(), QStringList({"Четвёртый|||" + at("Ответ (2).pdf"), "Третий|||" + at("Ответ (1).pdf"),
                                       "Второй|||" + at(name)}));
    // Yes, No and Escape each settle a single file; the flag is still unset after one of each.
    EXPECT_FALSE(window.OverwriteAllReceivedFiles);
    // Отмена: overwritten, and from then on every file without a question (other records too).
    p.answer(Answer::Cancel);
    save("<name>Пятый</name>", "5", name);
    EXPECT_TRUE(window.OverwriteAllReceivedFiles);
    // Both saves that follow hit existing files, so an unchanged count proves that the Cancel
    // answer still holds.
    const size_t asked = p.shown().size();
    save("<name>Шестой</name>", "6", name);
    save("<name>Без точки</name>", "7", QStringLiteral("Ответ (1).pdf"));
    EXPECT_EQ(p.shown().size(), asked);
    EXPECT_EQ(platform::Files().readBytes(at(name)), QByteArray("6"));
    EXPECT_EQ(receipts().first(), "Без точки|||" + at("Ответ (1).pdf"));
    // The three receipts are now "Без точки" for copy 1, "Шестой" for the plain name and
    // "Четвёртый" for copy 2; saving over a file replaced its receipt instead of adding one.
    EXPECT_EQ(receipts().size(), 3) << "one receipt a file";

    // A name without an extension gets a point after the bracket.
    window.OverwriteAllReceivedFiles = false;
    // The description has no elements here, yet it has a root, so the save goes ahead. The file is
    // new and nothing is asked.
    save("", "a", QStringLiteral("README"));
    p.answer(Answer::Yes);
    EXPECT_EQ(save("", "b", QStringLiteral("README")), savedText(at("README (1).")));
}

TEST_F(ReceivedDocuments, OnlyTheLastNamePartCounts_HostileNamesBecomeTheDefault)
{
    // Both kinds of slash separate, so "..\..\Windows\win.ini" comes down to "win.ini". If the
    // last part is empty, a dot name or holds a forbidden character, the base becomes the default
    // and a good extension is kept: "a|b*c.sig" ends in ".sig". A colon does not separate, so
    // "drive:name.zip" counts as a bad name. In the last row the extension is bad as well and goes
    // too.
    const QList<std::pair<QString, QString>> cases = {
        {"..\\..\\Windows\\win.ini", "win.ini"},
        {"../../../etc/passwd", "passwd"},
        {"C:\\Temp\\Акт.xml", "Акт.xml"},
        {"", "Полученный документ"},
        {".", "Полученный документ"},
        {"/x/..", "Полученный документ"},
        {"dir/", "Полученный документ"},
        {"Акт?.pdf", "Полученный документ.pdf"},
        {"a|b*c.sig", "Полученный документ.sig"},
        {"\"quoted\".xml", "Полученный документ.xml"},
        {QStringLiteral("line\nbreak.xml"), "Полученный документ.xml"},
        {"drive:name.zip", "Полученный документ.zip"},
        {"bad<ext>.p?f", "Полученный документ"},
    };
    // Several rows end in the same default name, so the second of them would otherwise ask about
    // an existing file.
    window.OverwriteAllReceivedFiles = true;
    for (const auto& [given, saved] : cases) {
        EXPECT_EQ(exchange::ReceivedFileName(given), saved) << given.toStdString();
        EXPECT_EQ(save("<name>n</name>", "x", given), savedText(at(saved))) << given.toStdString();
        EXPECT_TRUE(QFile::exists(at(saved))) << given.toStdString();
    }
    EXPECT_FALSE(QFile::exists(test::tempRoot() + QStringLiteral("/win.ini")));
}

TEST_F(ReceivedDocuments, NoBase64_AnUnwritableFolder_NothingSavedNoReceipt)
{
    auto& p = test::prompts();
    // The Ok closes the error box; the returned text stays empty because nothing was saved.
    p.answer(Answer::Ok);
    EXPECT_EQ(saveText("<name>n</name>", QStringLiteral("это не base64!"), "n.txt"), QString());
    EXPECT_EQ(p.texts().last(),
              ErrorLead
                  + QStringLiteral("Ошибка в модуле восстановления. Проверьте правильность установки "
                                   "библиотеки \"sorvin.dll\". Ошибка: 5 Содержимое документа не является "
                                   "текстом base64."));
    EXPECT_EQ(p.shown().back().icon, MessageIcon::Error);
    // Blanks and line breaks are allowed in base64.
    EXPECT_FALSE(saveText("<name>n</name>", QStringLiteral(" SGVs\r\nbG8=\n"), "n.txt").isEmpty());
    // "SGVs" decodes to "Hel" and "bG8=" to "lo"; the line break between them and the blank in
    // front do not count.
    EXPECT_EQ(platform::Files().readBytes(at("n.txt")), QByteArray("Hello"));
    // Two saves under one name have run by now, and the failed one left no receipt behind.
    EXPECT_EQ(receipts().size(), 1);

    {
        // Writes are refused while this object lives. The block ends it before the file is read
        // back.
        test::RefusingFolder refusing(folder);
        // n.txt exists from the save above, so the overwrite question comes first and the error
        // box second.
        p.answer(Answer::No).answer(Answer::Ok);
        EXPECT_EQ(save("<name>m</name>", "new", "n.txt"), QString());
        EXPECT_TRUE(p.texts().last().startsWith(ErrorLead + QStringLiteral("Не удалось сохранить файл. Ошибка: ")))
            << p.texts().last().toStdString();
    }
    // The answer was to overwrite, so this holds only if the old file is not emptied before the
    // new content is written.
    EXPECT_EQ(platform::Files().readBytes(at("n.txt")), QByteArray("Hello")) << "the earlier file stays";
    EXPECT_EQ(receipts(), QStringList("n|||" + at("n.txt")));
}

TEST_F(ReceivedDocuments, AReceiptIsFoundAgainByItsFileInAnyCase)
{
    zip.appendElement(QStringLiteral("receipt")).setAttribute(QStringLiteral("sfile"), QStringLiteral("/other.xml"));
    XmlNode mine = zip.appendElement(QStringLiteral("receipt"));
    // The path differs from the one saved below in case only, and in Cyrillic letters, so a
    // comparison folding just ASCII would miss it.
    mine.setAttribute(QStringLiteral("sfile"), at(QStringLiteral("ОТВЕТ.XML")));
    mine.setAttribute(QStringLiteral("snum"), QStringLiteral("old"));
    window.OverwriteAllReceivedFiles = true;
    save("<name>Новый</name>", "x", QStringLiteral("ответ.xml"));
    // The matching receipt moves to the front, takes the new spelling of the path and loses the
    // number "old", because the new description has none.
    EXPECT_EQ(receipts(), QStringList({"Новый|||" + at("ответ.xml"), "-|-|-|/other.xml"}));
}

TEST_F(ReceivedDocuments, DecryptedQuietly_TheStatusLineTellsTheOutcome)
{
    ASSERT_TRUE(platform::Crypto::gostAvailable()) << "the GOST engine (libengine-gost-openssl) is not installed";
    static const test::TestKeys keys = test::makeTestKeys(test::freshFolder(QStringLiteral("received-keys")));
    // Passwords are kept for the whole run. One remembered from an earlier test would leave the
    // queued answer unused and fail the teardown.
    frame::ForgetPersonalKeyPasswords();
    // With a key file already stored no file dialog is needed, and the password is the one prompt
    // to answer.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), frame::PersonalKeyFileKey,
                                  keys.rsa.pkcs12);
    const QString work = test::freshFolder(QStringLiteral("envelope"));
    platform::Files().writeBytesAtomically(work + QStringLiteral("/plain"), QByteArray("решение"));
    ASSERT_TRUE(test::envelopeFile(work + QStringLiteral("/plain"), work + QStringLiteral("/enc"), keys.rsa));
    const QByteArray envelope = platform::Files().readBytes(work + QStringLiteral("/enc")).value_or(QByteArray());

    QStringList status;
    // The callback refers to a local list while window outlives the test body, so it must not be
    // called after the body returns.
    window.status = [&status](const QString& t) { status << t; };
    test::prompts().answerPassword(keys.rsa.password);
    EXPECT_EQ(save("<name>Решение</name>", envelope, QStringLiteral("Решение.pdf.enc"), true),
              savedText(at("Решение.pdf.enc")));
    // One line announces the work and one gives the outcome. A fatal check is used because both
    // are indexed next.
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status[0], QStringLiteral("Идет расшифрование файла \"Решение.pdf.enc\"..."));
    EXPECT_TRUE(status[1].contains(QStringLiteral("успешно расшифрован"))) << status[1].toStdString();
    // The ending .enc is cut off for the decrypted file, while the text returned above names the
    // encrypted one.
    EXPECT_EQ(platform::Files().readBytes(at("Решение.pdf")), QByteArray("решение"));
    // No envelope: the failure stays in the status line, the receipt is written all the same.
    status.clear();
    save("<name>Не конверт</name>", "plain", QStringLiteral("x.enc"), true);
    EXPECT_TRUE(status.last().contains(QStringLiteral("CMS EnvelopedData"))) << status.last().toStdString();
    EXPECT_EQ(receipts().first(), "Не конверт|||" + at("x.enc"));
}

TEST(ReceivedDocumentDates, XmlDateTimesAndDates)
{
    // The offset never shifts the time: +03:00, -05:00 and Z all leave 14:07:09. Hour 24 means the
    // end of the day, so 31.12.2016 rolls over to 01.01.2017, and blanks around the text are
    // ignored. An impossible date, hour 25 or a time without seconds makes the whole value invalid
    // instead of leaving just the date.
    const QList<std::pair<const char*, const char*>> cases = {
        {"2016-03-05T14:07:09.123+03:00", "05.03.2016 14:07:09"},
        {"2016-03-05T14:07:09-05:00", "05.03.2016 14:07:09"},
        {"2016-03-05T14:07:09.5Z", "05.03.2016 14:07:09"},
        {"2016-03-05T14:07:09Z", "05.03.2016 14:07:09"},
        {"2016-03-05T14:07:09", "05.03.2016 14:07:09"},
        {"2016-03-05", "05.03.2016 00:00:00"},
        {"2016-03-05+03:00", "05.03.2016 00:00:00"},
        {" 2016-12-31T24:00:00 ", "01.01.2017 00:00:00"},
        {"2016-02-30", ""},
        {"2016-03-05T25:00:00", ""},
        {"05.03.2016", ""},
        {"2016-03-05T14:07", ""},
        {"", ""},
        {"вчера", ""},
    };
    for (const auto& [text, expected] : cases) {
        const QDateTime t = ParseXmlDateTime(QString::fromUtf8(text));
        // An invalid result is shown as an empty string, so rejected texts can share the table
        // with accepted ones.
        EXPECT_EQ(t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString(),
                  QString::fromUtf8(expected))
            << text;
    }
}

TEST(ReceivedDocumentNodes, CaptionsKeysAndTags)
{
    const XmlDocument d = XmlDocument::parse(QStringLiteral(
        "<zip filezip=\"/z/a.zip\"><receipt sname=\"Уведомление \" snum=\"12\" sdate=\"01.02.2024 10:00:00\" "
        "sfile=\"/r/u.xml\"/><receipt/><receipt sfile=\"/r/x.pdf\"/><receipt sname=\"Акт\" sdate=\"02.02.2024 "
        "00:00:00\"/><other/></zip>"));
    const QList<exchange::ExchangeTreeNode> nodes = exchange::DescribeReceivedDocument("1k send 0", d.root());
    QStringList shown;
    for (const auto& n : nodes)
        shown << n.parentKey + u'|' + n.key + u'|' + n.text + u'|' + n.tag + u'|' + QString::number(n.picture);
    // A key is the parent key followed by the receipt's position, so "1k send 0" and 3 give "1k
    // send 03". The empty second receipt gets no node but still uses up its number, and the
    // element with another name is passed over. The caption leaves out the number or date when
    // absent, and the tag is empty for a receipt without a file.
    EXPECT_EQ(shown, QStringList({"1k send 0|1k send 01|Уведомление № 12 от 01.02.2024 10:00:00|/r/u.xml|18",
                                  "1k send 0|1k send 03|Полученный документ|/r/x.pdf|18",
                                  "1k send 0|1k send 04|Акт от 02.02.2024 00:00:00||18"}));
}
