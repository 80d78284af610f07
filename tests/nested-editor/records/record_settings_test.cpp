// The program settings of the settings mode over the test's own settings store: the values an
// empty store opens with, the built-in ones, the saving rules, and the password that the store
// only ever holds encrypted.

#include "nested-editor/records/record_settings.h"

#include "document/element_codes.h"
#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "frame/protocol.h"
#include "frame/settings_keys.h"
#include "frame/user_paths.h"
#include "nested-editor/records/opened_record.h"
#include "nested-editor/records/record_save.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/installation_file.h"
#include "support/opened_documents.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>

namespace kvx::nested_editor::records {
namespace settings_records_test {

using platform::Answer;
using platform::SettingsStore;
using test::u8;

// The marker "<нет>" comes back when the key is missing, so a missing key can be told from one
// stored empty: a login saved as "-" reads as an empty string, a removed certificate as "<нет>".
QString stored(const char* key, const QString& absent = QStringLiteral("<нет>"))
{
    return SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection, u8(key), absent);
}
void storeValue(const char* key, const QString& value)
{
    SettingsStore::save(frame::ApplicationTitle, frame::FieldSettingsSection, u8(key), value);
}
QString storedMail(const QString& key)
{
    return SettingsStore::get(frame::ApplicationTitle, frame::MailSection, key, u8("<нет>"));
}
void storeMail(const QString& key, const QString& value)
{
    SettingsStore::save(frame::ApplicationTitle, frame::MailSection, key, value);
}
// A protocol that cannot be read gives an empty string, so a check that some text is absent means
// something only beside a check that another text is present.
QString protocolText()
{
    const auto lines = platform::Files().readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving));
    return lines ? lines->join(u'\n') : QString();
}
// The raw bytes of the whole settings file, for checks that a clear password is nowhere in it,
// whatever the key or section; the store's own read would look at one key alone.
QByteArray settingsFileBytes()
{
    QFile f(SettingsStore::filePath(frame::ApplicationTitle));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts from empty field and mail sections and an empty installation file. The user
// section and the encryption key file are not reset here, so a test that changes them has to put
// them back itself.
class SettingsRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection);
        SettingsStore::remove(frame::ApplicationTitle, frame::MailSection);
        test::writeInstallation("");
    }

    // The settings as the toolbar's "keyParameters" opens them.
    void open()
    {
        // The new object is built before the old one is released, and the settings are read again
        // from the store. A second open() in a test therefore shows what was saved, not what was
        // left in the fields.
        o = std::make_unique<Opened>();
        o->open(test::settingsParameters());
    }
    // The result alone does not tell what was written: false can come with values stored, as when
    // the password cannot be encrypted, and true can come with warnings in the protocol, as for a
    // doubtful mail address.
    bool save() { return records::SaveRecord(*o->record, false); }
    QString status() const { return o->view.statuses.value(o->view.statuses.size() - 1); }

    std::unique_ptr<Opened> o;
};

TEST_F(SettingsRecord, EmptyStoreOpensWithTheDefaultsOfTheTable)
{
    open();
    const NestedRecord& r = *o->record;
    ASSERT_EQ(r.kindKeys(), (QStringList{u8("Настройки"), u8("Отправка")}));
    // The ids and the kinds are parallel lists, one entry per row of the settings table, so one
    // index serves both and the element. The expectation comes from the table itself, and a new
    // row is checked without a change here.
    for (int row = 0; row < r.sIM().size(); ++row) {
        const QString& id = r.sIM()[row];
        const QString& kind = r.sEM()[row];
        if (id.isEmpty())
            continue;
        const document::ElementHandle h = o->record->Элемент(row);
        // The kind of a check box carries its default: "ГалочкаДа" opens ticked, "ГалочкаНет" not.
        // The one comparison covers both, since it is true for the first and false for the second.
        if (kind == u"ГалочкаДа" || kind == u"ГалочкаНет")
            EXPECT_EQ(h.checked(), kind == u"ГалочкаДа") << id.toStdString();
        else if (isBuiltInAddress(id))
            EXPECT_EQ(h.text(), BuiltInSetting(id)) << id.toStdString();
        else
            EXPECT_EQ(h.text(), QString()) << id.toStdString();
    }
    // No certificate is shown as chosen before the user chooses one, and the first OK keeps none.
    EXPECT_EQ(o->value("МПСертификат"), QString());
    for (const auto& [id, address] :
         {std::pair{"МППортал", ":4433/cxf/External?wsdl/"}, std::pair{"МПВедрин", "/webservices/rlq/"},
          std::pair{"МПВедринОбновление", "/webservices/update/"}}) {
        const QString shown = o->value(id);
        EXPECT_TRUE(shown.startsWith(u"https://") && shown.endsWith(u8(address))
                    && shown.size() > 8 + int(strlen(address)))
            << id << " " << shown.toStdString();
    }
    // The loop above follows whatever kind the table gives; these two lines pin the two boxes as
    // ticked, so a changed kind in the table is noticed.
    EXPECT_TRUE(o->checked("NewVersionMsgBox"));
    EXPECT_TRUE(o->checked("ShowOnStart"));
    EXPECT_EQ(o->view.statuses, (QStringList{u8("Открытие"), u8("Открыто.")}));
    ASSERT_TRUE(save());
    // The key is missing, not empty, unlike an untouched text field, which a save stores as an
    // empty value.
    EXPECT_EQ(stored("МПСертификат"), u8("<нет>"));
}

TEST_F(SettingsRecord, AddressesAreTheInstallationsAndTheCertificateTheStoredOne)
{
    storeValue("МППортал", u8("https://чужой.адрес/"));
    storeValue("МПВедрин", u8("https://другой.адрес/"));
    storeValue("МПВедринОбновление", u8("https://третий.адрес/"));
    storeValue("МПСертификат", u8("Иванов Иван Иванович, до 2026"));
    open();
    for (const char* id : {"МППортал", "МПВедрин", "МПВедринОбновление"})
        EXPECT_EQ(o->value(id), BuiltInSetting(u8(id))) << id;
    EXPECT_EQ(o->value("МПСертификат"), u8("Иванов Иван Иванович, до 2026"));

    // Saving writes back what is shown; a certificate removed is kept no more.
    o->type("МПСертификат", "");
    ASSERT_TRUE(save());
    EXPECT_EQ(stored("МППортал"), BuiltInSetting(u8("МППортал")));
    EXPECT_EQ(stored("МПСертификат"), u8("<нет>"));
    open();
    EXPECT_EQ(o->value("МПСертификат"), QString());
}

// "Выбрать...": the subject of the key file chosen goes into the field, is saved and shown
// again; the file stays kept for signing; Cancel changes nothing.
TEST_F(SettingsRecord, AChosenCertificateIsSavedAsItsSubjectAndShownAgain)
{
    const test::TestKey key =
        test::makeTestKey(test::KeyKind::Rsa, test::freshFolder(QStringLiteral("cert")), QStringLiteral("cert"),
                          u8("Петров Петр Петрович"), QStringLiteral("p"));
    open();
    const int code = document::elementCode(1, o->row("МПСертификат"));
    test::prompts().answerOpenFiles({});
    ChooseCertificate(*o->record, code);
    EXPECT_EQ(o->value("МПСертификат"), QString());
    // Both answers are queued before the call, because the file dialog and the password prompt
    // come up inside it.
    test::prompts().answerOpenFiles({key.pkcs12}).answerPassword(QStringLiteral("p"));
    ChooseCertificate(*o->record, code);
    EXPECT_EQ(o->value("МПСертификат"), u8("Петров Петр Петрович"));
    ASSERT_TRUE(save());
    EXPECT_EQ(stored("МПСертификат"), u8("Петров Петр Петрович"));
    EXPECT_EQ(SettingsStore::get(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey), key.pkcs12);
    open();
    EXPECT_EQ(o->value("МПСертификат"), u8("Петров Петр Петрович"));
    // SetUp does not clear the user section, so the path would otherwise reach later tests.
    SettingsStore::remove(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey);
}

struct SaveRule {
    const char* id;
    QString typed; // a check box: "1" ticked, "0" not
    QString stored;
};

TEST_F(SettingsRecord, EachFieldIsStoredByItsRule)
{
    // Texts are trimmed and inner runs of spaces become one: "  ООО   «Ромашка» \r\n" gives "ООО
    // «Ромашка»". A lone "-" means empty, and so does " - ", spaces and all. A region is typed as
    // its name and stored as its code, "01" for Адыгея. XML text is stored as typed.
    const std::vector<SaveRule> rules = {
        {"МПАрхивЗипВЗип", u8("1"), u8("1")},
        {"МПЗаявление", u8("0"), u8("0")},
        {"ShowOnStart", u8("0"), u8("0")},
        {"NewVersionMsgBox", u8("1"), u8("1")},
        {"МПОтправительНаим", u8("  ООО   «Ромашка» \r\n"), u8("ООО «Ромашка»")},
        {"МПОтправительКод", u8("-"), QString()},
        {"МПЛогин", u8(" - "), QString()},
        // Line breaks inside a text stay, except in the package's codes.
        {"МПЗаявлениеОКУ", u8("Управление\r\nРосреестра"), u8("Управление\r\nРосреестра")},
        {"МПОКАТОПакет", u8("45401\r\n"), u8("45401")},
        {"МПОКТМОПакет", u8("45301000\n"), u8("45301000")},
        {"МПТаймаутПортал", u8("120"), u8("120")},
        {"МПРегионПакет", u8("Республика Адыгея (Адыгея)"), u8("01")},
        {"МПЗаявительСведXML", u8("<Declarant><Person><FIO><Surname>Иванов</Surname></FIO></Person></Declarant>"),
         u8("<Declarant><Person><FIO><Surname>Иванов</Surname></FIO></Person></Declarant>")},
    };
    open();
    for (const SaveRule& c : rules) {
        const document::ElementHandle h = o->field(c.id);
        if (h.family() == document::ControlFamily::Ch)
            h.setChecked(c.typed == u"1");
        else
            h.setText(c.typed);
    }
    ASSERT_TRUE(save()) << test::prompts().texts().join(u'|').toStdString();
    EXPECT_EQ(status(), u8("Сохранено успешно."));
    for (const SaveRule& c : rules)
        EXPECT_EQ(stored(c.id), c.stored) << c.id;
    // The fields never touched are stored too, as they opened.
    EXPECT_EQ(stored("МПОбновление"), u8("0"));
    EXPECT_EQ(stored("МПТаймаутСайт"), QString());

    // The region comes back as its text.
    open();
    EXPECT_EQ(o->value("МПРегионПакет"), u8("Республика Адыгея (Адыгея)"));
    // On an empty store this box opens ticked, so an unticked one here shows that the stored "0"
    // wins over the table's default.
    EXPECT_FALSE(o->checked("ShowOnStart"));
    EXPECT_EQ(o->value("МПОтправительНаим"), u8("ООО «Ромашка»"));
}

TEST_F(SettingsRecord, LongRecipientIsStoredCutToItsLength)
{
    // The planted text is 200 characters too long. It is already cut when the field opens, and the
    // save then writes the 1000 characters shown. The limit counts characters: "я" takes two bytes
    // in UTF-8, yet 1000 of them are kept.
    storeValue("МПЗаявлениеОКУ", QString(1200, u'я'));
    open();
    EXPECT_EQ(o->value("МПЗаявлениеОКУ").size(), 1000);
    ASSERT_TRUE(save());
    EXPECT_EQ(stored("МПЗаявлениеОКУ"), QString(1000, u'я'));
}

TEST_F(SettingsRecord, CodesWithOtherCharactersStoreNothing)
{
    open();
    // A space between digits is an error, while the line break after "45401" in the rules above is
    // dropped.
    o->type("МПОКАТОПакет", "45 401");
    // A valid value beside the wrong one: it must not be stored either, because a failed check
    // keeps the whole record out of the store.
    o->type("МПЛогин", "engineer");
    test::prompts().answer(Answer::Cancel);
    EXPECT_FALSE(save());
    EXPECT_EQ(status(), u8("Сохранение не выполнено. Обнаружены ошибки."));
    const auto protocol = platform::Files().readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving));
    ASSERT_TRUE(protocol.has_value());
    EXPECT_TRUE(protocol->join(u'\n').contains(u8("Некорректно заполнено поле \"! ОКАТО\" на вкладке \"Отправка\". "
                                                  "Введенное значение содержит символы, отличные от цифр")))
        << protocol->join(u'\n').toStdString();
    EXPECT_EQ(stored("МПОКАТОПакет"), u8("<нет>"));
    EXPECT_EQ(stored("МПЛогин"), u8("<нет>"));
}

TEST_F(SettingsRecord, PasswordIsStoredOnlyEncryptedAndKeptUntilReplacedOrRemoved)
{
    const QString secret = u8("Tajna-2024");
    open();
    o->type("МППароль", secret);
    ASSERT_TRUE(save());
    // The sealed text is kept to be compared later: equality with it shows that a save left the
    // stored password alone, where decrypting would show only that the password is the same.
    const QString sealed = stored("МППароль");
    EXPECT_EQ(exchange::DecryptText(sealed), secret);
    EXPECT_FALSE(settingsFileBytes().contains(secret.toUtf8()));

    // It opens empty; saved empty it stays as it was.
    open();
    EXPECT_EQ(o->value("МППароль"), QString());
    ASSERT_TRUE(save());
    EXPECT_EQ(stored("МППароль"), sealed);

    // A typed one replaces it, "-" removes it.
    open();
    o->type("МППароль", "другой пароль");
    ASSERT_TRUE(save());
    EXPECT_EQ(exchange::DecryptText(stored("МППароль")), u8("другой пароль"));
    open();
    o->type("МППароль", "-");
    ASSERT_TRUE(save());
    // Here "-" takes the key out, where for the login it leaves an empty value.
    EXPECT_EQ(stored("МППароль"), u8("<нет>"));
    EXPECT_EQ(storedPassword(), StoredPassword::None);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(SettingsRecord, PasswordThatNoLongerDecryptsIsAskedForAgain)
{
    // Valid Base64 that is no sealed text. The state has to be Unreadable and not None, since the
    // save treats the two differently: with no password stored an empty field passes, with an
    // unreadable one it is refused.
    storeValue("МППароль", QString::fromLatin1(QByteArray("made under another key").toBase64()));
    ASSERT_EQ(storedPassword(), StoredPassword::Unreadable);
    open();
    EXPECT_EQ(o->value("МППароль"), QString());
    test::prompts().answer(Answer::Cancel);
    EXPECT_FALSE(save());
    const auto protocol = platform::Files().readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving));
    ASSERT_TRUE(protocol.has_value());
    EXPECT_TRUE(
        protocol->join(u'\n').contains(u8("Не заполнено обязательное поле \"! Пароль\" на вкладке \"Отправка\"")));

    // The refused save left the record open, so the same object takes a new password, which
    // replaces the unreadable value.
    o->type("МППароль", "новый");
    ASSERT_TRUE(save());
    EXPECT_EQ(exchange::DecryptText(stored("МППароль")), u8("новый"));
}

// A stored password under a key file of 5 bytes: the save names the file, says it is damaged
// and what it holds back, and leaves it as it is.
TEST_F(SettingsRecord, ADamagedKeyFileIsNamedAndKept)
{
    storeValue("МППароль", QString::fromLatin1(QByteArray("sealed under the key").toBase64()));
    const QString keyFile = platform::Crypto::userKeyPath();
    QFile::remove(keyFile);
    {
        // The inner block closes the file before the settings open, so that the 5 bytes are on
        // disk when the key is read.
        QFile damaged(keyFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("short");
    }
    open();
    test::prompts().answer(Answer::Cancel);
    EXPECT_FALSE(save());
    EXPECT_TRUE(protocolText().contains(
        u8("Сохраненный пароль поля \"! Пароль\" на вкладке \"Отправка\" не удается прочитать: файл ключа "
           "шифрования \"")
        + keyFile
        + u8("\" поврежден. Пока он поврежден, сохраненные пароли и реестр обмена прочитать нельзя; если удалить "
             "этот файл, они будут потеряны. Программа этот файл не заменяет")))
        << protocolText().toStdString();
    // The cause differs from a value that no longer decrypts: with the key damaged a new password
    // could not be sealed either, so the protocol must not ask for one.
    EXPECT_FALSE(protocolText().contains(u8("Не заполнено обязательное поле \"! Пароль\"")));
    EXPECT_EQ(platform::Files().readBytes(keyFile), QByteArray("short"));
    // Passwords in other tests are sealed with the key at this path, so the damaged file must not
    // stay.
    QFile::remove(keyFile);
}

TEST_F(SettingsRecord, PasswordWithoutAKeyIsNotStoredAndTheSaveSaysSo)
{
    const QString keyFile = platform::Crypto::userKeyPath();
    QFile::remove(keyFile);
    {
        QFile damaged(keyFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("short");
    }
    // No password is stored here, so nothing unreadable stops the save at its checks; it fails
    // later, when the typed password is to be encrypted.
    open();
    o->type("МППароль", "пароль");
    o->type("МПЛогин", "engineer");
    test::prompts().answer(Answer::Ok);
    // False although the login is written: the failure concerns the password alone, and the login
    // is saved in spite of it.
    EXPECT_FALSE(save());
    QFile::remove(keyFile);
    EXPECT_EQ(test::prompts().texts(),
              QStringList{u8("При сохранении данных произошла ошибка: не удалось зашифровать пароль, сохраненный "
                             "ранее пароль не изменен.")});
    EXPECT_EQ(status(), u8("Сохранено с ошибками."));
    EXPECT_EQ(stored("МППароль"), u8("<нет>"));
    EXPECT_EQ(stored("МПЛогин"), u8("engineer"));
}

// The support mail's fields keep the keys of "mail", so that a file written by hand keeps
// working; the installation's server and mailbox show while none is stored, and stay unstored
// when saved as they are; an address that does not do is warned of.
TEST_F(SettingsRecord, MailFieldsKeepTheMailKeysAndTheInstallationsDefaults)
{
    test::writeInstallation("[Support]\nRecipient=help@example.test\nServer=smtp.example.test:587\n");
    storeMail(u8("sendusername"), u8("engineer@mail.example"));
    open();
    EXPECT_EQ(o->value("smtpserver"), u8("smtp.example.test:587"));
    EXPECT_EQ(o->value("sendto"), u8("help@example.test"));
    EXPECT_EQ(o->value("sendusername"), u8("engineer@mail.example"));
    // Neither the installation nor the stored user name fills the sender; it stays empty until
    // typed.
    EXPECT_EQ(o->value("sendfrom"), QString());
    ASSERT_TRUE(save());
    // A default left as shown is not written, so a later change in the installation's file still
    // shows in the settings.
    EXPECT_EQ(storedMail(u8("smtpserver")), u8("<нет>"));
    EXPECT_EQ(storedMail(u8("sendto")), u8("<нет>"));
    EXPECT_EQ(stored("smtpserver"), u8("<нет>"));

    open();
    o->type("smtpserver", " smtp.mail.example:2525 ");
    o->type("sendfrom", "Engineer@Mail.Example");
    // Emptying the field leaves no mailbox of the user's own in the store; with none stored, the
    // installation's shows again at the next opening.
    o->type("sendto", "");
    o->type("ПапкаДоверенныхСертификатов", "/home/engineer/Доверенные");
    ASSERT_TRUE(save()) << test::prompts().texts().join(u'|').toStdString();
    EXPECT_EQ(storedMail(u8("smtpserver")), u8("smtp.mail.example:2525"));
    EXPECT_EQ(storedMail(u8("sendfrom")), u8("Engineer@Mail.Example"));
    EXPECT_EQ(storedMail(u8("sendto")), u8("<нет>"));
    EXPECT_EQ(stored("ПапкаДоверенныхСертификатов"), u8("/home/engineer/Доверенные"));
    for (const char* key : {"smtpserver", "sendusername", "sendfrom", "sendto", "sendpassword"})
        EXPECT_EQ(stored(key), u8("<нет>")) << key;

    // Addresses that do not do: warned of, and kept when the user goes on.
    struct Bad {
        const char* id;
        const char* typed;
        const char* fault;
    };
    // The first address has no dot after the @, the second value holds two addresses where one is
    // accepted. The store is not emptied between the rounds, so the second opens with the first
    // bad address still in place; the protocol is searched for its text, not compared as a whole.
    for (const Bad& b : {Bad{"sendfrom", "engineer@mail", "engineer@mail: Отсутствуют @ или .!"},
                         Bad{"sendto", "a@b.ru; c@d.ru", "укажите один адрес"}}) {
        open();
        o->type(b.id, b.typed);
        test::OpenedDocuments opened;
        test::prompts().answer(Answer::Cancel);
        // Unlike a wrong code, a doubtful address does not stop the save, even with Cancel as the
        // answer.
        ASSERT_TRUE(save()) << b.id;
        EXPECT_TRUE(protocolText().contains(u8("Некорректно заполнено поле \"") + o->record->sCM()[o->row(b.id)]
                                            + u8("\" на вкладке \"Отправка\": ") + u8(b.fault)))
            << protocolText().toStdString();
        EXPECT_EQ(storedMail(u8(b.id)), u8(b.typed));
    }
}

// Both passwords by one rule: sealed, opened empty, kept when left empty, "-" removes; a clear
// mail password written by hand is sealed when the settings open, one that no longer opens is
// asked for again.
TEST_F(SettingsRecord, MailPasswordIsStoredAsThePortalsIs)
{
    storeMail(u8("sendpassword"), u8("от руки 1"));
    open();
    EXPECT_EQ(o->value("sendpassword"), QString());
    EXPECT_EQ(exchange::DecryptText(storedMail(u8("sendpassword"))), u8("от руки 1"));
    EXPECT_FALSE(settingsFileBytes().contains(u8("от руки 1").toUtf8()));

    o->type("sendpassword", "почтовый");
    o->type("МППароль", "портальный");
    ASSERT_TRUE(save());
    const QString sealed = storedMail(u8("sendpassword"));
    EXPECT_EQ(exchange::DecryptText(sealed), u8("почтовый"));
    EXPECT_EQ(stored("sendpassword"), u8("<нет>"));
    EXPECT_FALSE(settingsFileBytes().contains(u8("почтовый").toUtf8()));
    open();
    ASSERT_TRUE(save());
    EXPECT_EQ(storedMail(u8("sendpassword")), sealed);
    open();
    o->type("sendpassword", "-");
    ASSERT_TRUE(save());
    EXPECT_EQ(storedMail(u8("sendpassword")), u8("<нет>"));
    EXPECT_EQ(storedPassword(u8("sendpassword")), StoredPassword::None);
    EXPECT_EQ(storedPassword(), StoredPassword::Readable);

    // One version byte and 40 filler bytes, 41 in all, put into Base64. The version byte makes the
    // value pass for sealed text; a clear one, such as "от руки 1" above, would be sealed at
    // opening instead.
    storeMail(u8("sendpassword"),
              QString::fromLatin1((QByteArray(1, platform::Crypto::SealVersion) + QByteArray(40, 'k')).toBase64()));
    EXPECT_EQ(storedPassword(u8("sendpassword")), StoredPassword::Unreadable);
    open();
    test::prompts().answer(Answer::Cancel);
    EXPECT_FALSE(save());
    EXPECT_TRUE(protocolText().contains(u8("Сохраненный пароль поля \"Пароль почты\" на вкладке \"Отправка\" не "
                                           "удается прочитать")))
        << protocolText().toStdString();
    o->type("sendpassword", "новый почтовый");
    // The refused save left its texts in the prompts; they are cleared so that the last check sees
    // those of the next save alone.
    test::prompts().clear();
    ASSERT_TRUE(save());
    EXPECT_EQ(exchange::DecryptText(storedMail(u8("sendpassword"))), u8("новый почтовый"));
    EXPECT_TRUE(test::prompts().texts().isEmpty()) << test::prompts().texts().join(u'|').toStdString();
}

} // namespace settings_records_test
} // namespace kvx::nested_editor::records
