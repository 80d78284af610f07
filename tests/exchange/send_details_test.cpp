/*
 * Checks what is shown for one node of the exchange tree, and which stored settings a send to the
 * portal needs. A record is parsed, a key such as "0k send 0" picks a package in it, and the
 * result carries a caption, named boxes and the record found. Showing a package also clears its
 * unseen mark in the document, so the order of calls matters there. The settings test writes to
 * the settings store, which outlives a test, and therefore removes its keys at the end.
 */
#include "exchange/send_details.h"
#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "platform/settings_store.h"

#include <gtest/gtest.h>

using namespace kvx;
using exchange::CheckPortalSettings;
using exchange::PortalSetting;
using exchange::SendDetails;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The plan is a node of doc, so the two are kept together. show() is const for the fixture only:
// through the node it can still remove the unseen mark from the document.
struct DetailsFixture {
    XmlDocument doc;
    XmlNode plan;

    explicit DetailsFixture(const QString& record)
    {
        doc = XmlDocument::parse(QStringLiteral("<root>") + record + QStringLiteral("</root>"));
        EXPECT_FALSE(doc.isNull()) << record.toStdString();
        plan = doc.root().firstChildElement(QStringLiteral("kvxfiles"));
    }
    SendDetails show(const QString& key, bool& changed, const QString& text = QStringLiteral("Пакет.zip")) const
    {
        return exchange::ShowSendDetails(plan, changed, key, text);
    }
    // For tests that do not look at the changed flag; it starts false and is thrown away.
    SendDetails show(const QString& key) const
    {
        bool changed = false;
        return show(key, changed);
    }
};

// Keys are Cyrillic literals passed as plain char pointers, so they are decoded as UTF-8 here and
// in forgetSetting, which must build the same key to find the value again.
void storeSetting(const char* key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key), value);
}

void forgetSetting(const char* key)
{
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key));
}

} // namespace

TEST(SendDetails, APackageFillsTheThreeFramesAndTheCaption)
{
    const DetailsFixture f(QStringLiteral(
        "<kvxfiles path=\"/планы/Квартира 15.kvx\" date_change=\"2024-02-01T10:05:00\">"
        "<send id=\"r1\"><zip filezip=\"/arc/Первый.zip\"/>"
        "<zip filezip=\"C:\\arc\\Второй.zip\" typereq=\"Y\" status=\"W\" num=\"Other-77\" textst=\"Принято\" "
        "date_o=\"01.02.2024 10:00\" datet=\"02.02.2024 11:12:13\" sec=\"050\" sert=\"Иванов И. И.\"/></send>"
        "</kvxfiles>"));
    // Positions count from zero, so "send 1" is the second zip. The number before "k" does not
    // matter here, as the plan is handed over directly.
    const SendDetails d = f.show(QStringLiteral("3k send 1"));
    EXPECT_EQ(d.caption, QStringLiteral("Пакет.zip - Постановка на учет ОКС"));
    // The folder is split off at a slash or a backslash, whichever the stored path uses. A date
    // without seconds gets ":00", and sec "050" is added to the time as ".50", without its leading
    // zero. Comparing the whole hash also catches a box that should not be there.
    const QHash<QString, QString> expected = {
        {"rlqname", "Квартира 15.kvx"},      {"rlqpath", "/планы"},    {"date_change", "01.02.2024 10:05:00"},
        {"filename", "Второй.zip"},          {"zippath", "C:\\arc"},   {"num", "Other-77"},
        {"status", "Обрабатывается."},       {"textst", "Принято"},    {"date_o", "01.02.2024 10:00:00"},
        {"datet", "02.02.2024 11:12:13.50"}, {"sert", "Иванов И. И."},
    };
    EXPECT_EQ(d.boxes, expected);
    EXPECT_FALSE(d.markCleared);
}

TEST(SendDetails, KindsStatusesDatesAndSeconds)
{
    struct Case {
        const char* attributes;
        const char* caption;
        const char* status;
        const char* datet;
        const char* date_o;
    };
    // Letter case counts: typereq "y" is a request with further documents while "Y" in the test
    // above is a registration, and status "y" falls back to not sent. A blank kind adds nothing to
    // the caption. The value of sec shows only behind a datet, with "007" becoming ".7", and text
    // that is no valid date, such as 32.01.2024, is shown as it stands.
    const QList<Case> cases = {
        {"typereq=\"I\" status=\"Y\"", "Пакет.zip - Изменение ОКС", "Успешно.", "", ""},
        {"typereq=\"y\" status=\"N\"", "Пакет.zip Представление дополнительных документов", "Неудача.", "", ""},
        {"typereq=\"   \" status=\"y\"", "Пакет.zip", "Не отправлено.", "", ""},
        {"datet=\"2024-03-05T14:07:09\" sec=\"007\"", "Пакет.zip", "Не отправлено.", "05.03.2024 14:07:09.7", ""},
        {"sec=\"5\"", "Пакет.zip", "Не отправлено.", "", ""},
        {"datet=\"позавчера\" date_o=\"32.01.2024\"", "Пакет.zip", "Не отправлено.", "позавчера", "32.01.2024"},
    };
    for (const Case& c : cases) {
        const DetailsFixture f(QStringLiteral("<kvxfiles path=\"/p/a.kvx\"><send><zip filezip=\"/z/a.zip\" ")
                               + QString::fromUtf8(c.attributes) + QStringLiteral("/></send></kvxfiles>"));
        const SendDetails d = f.show(QStringLiteral("0k send 0"));
        EXPECT_EQ(d.caption, QString::fromUtf8(c.caption)) << c.attributes;
        EXPECT_EQ(d.boxes.value("status"), QString::fromUtf8(c.status)) << c.attributes;
        EXPECT_EQ(d.boxes.value("datet"), QString::fromUtf8(c.datet)) << c.attributes;
        EXPECT_EQ(d.boxes.value("date_o"), QString::fromUtf8(c.date_o)) << c.attributes;
    }
}

TEST(SendDetails, UnsentArchive_MissingRecord_LostPath)
{
    {
        const DetailsFixture f(QStringLiteral("<kvxfiles path=\"/p/a.kvx\"><file>/z/Архив.zip</file></kvxfiles>"));
        bool changed = false;
        // An unsent archive is a file element, so its name and folder come from the element's
        // text, and the caption is the node's text with no kind added.
        const SendDetails d = f.show(QStringLiteral("0k file 0"), changed, QStringLiteral("Архив.zip"));
        EXPECT_EQ(d.caption, QStringLiteral("Архив.zip"));
        EXPECT_EQ(d.boxes.value("filename"), QStringLiteral("Архив.zip"));
        EXPECT_EQ(d.boxes.value("zippath"), QStringLiteral("/z"));
        EXPECT_EQ(d.boxes.value("status"), QStringLiteral("Не отправлено."));
        EXPECT_EQ(d.boxes.value("num"), QString());
    }
    {
        // A "file" node for a plan without one: only the plan file's frame.
        const DetailsFixture f(QStringLiteral("<kvxfiles path=\"Путь к файлу не указан или утерян\" "
                                              "date_change=\"x\"><send><zip filezip=\"/z/a.zip\"/></send></kvxfiles>"));
        // The key asks for a file but the plan has only a send, so nothing is found and even the
        // caption stays empty.
        const SendDetails d = f.show(QStringLiteral("0k file 0"));
        EXPECT_EQ(d.caption, QString());
        EXPECT_TRUE(d.record.isNull());
        // The text for a lost path holds no separator: it goes to the name whole and the folder is
        // empty. The date "x" cannot be read and stays as it is.
        const QHash<QString, QString> onlyPlan = {
            {"rlqname", "Путь к файлу не указан или утерян"}, {"rlqpath", ""}, {"date_change", "x"}};
        EXPECT_EQ(d.boxes, onlyPlan);
        // A position past the last package finds nothing either.
        EXPECT_TRUE(f.show(QStringLiteral("0k send 4")).record.isNull());
    }
}

TEST(SendDetails, TheUnseenMarkIsClearedOnce_TheChangedFlagOnlyRises)
{
    // The plan and both of its packages are marked, so each mark can be seen to go separately.
    const DetailsFixture f(QStringLiteral("<kvxfiles path=\"/p/a.kvx\" new=\"1\"><send>"
                                          "<zip filezip=\"/z/a.zip\" new=\"1\"/><zip filezip=\"/z/b.zip\" new=\"1\"/>"
                                          "</send></kvxfiles>"));
    bool changed = false;
    const SendDetails first = f.show(QStringLiteral("0k send 0"), changed);
    EXPECT_TRUE(first.markCleared);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(first.record.hasAttribute(QStringLiteral("new")));
    EXPECT_TRUE(f.plan.hasAttribute(QStringLiteral("new"))) << "the plan's mark is the window's to clear";
    // The mark is already gone, so the flag must come back as it was passed. A true set by an
    // earlier call must not be reset to false.
    for (bool passed : {false, true}) {
        bool again = passed;
        EXPECT_FALSE(f.show(QStringLiteral("0k send 0"), again).markCleared);
        EXPECT_EQ(again, passed);
    }
    // Showing the second package clears its mark first. The plan's mark is then found from the
    // package's record, not from the plan itself.
    exchange::ClearPlanMark(f.show(QStringLiteral("0k send 1")).record);
    EXPECT_FALSE(f.plan.hasAttribute(QStringLiteral("new")));

    // Only the first number goes down; the total after the slash stays.
    EXPECT_EQ(exchange::LowerSendCaption(QStringLiteral("Отправленные (3 / 10)")),
              QStringLiteral("Отправленные (2 / 10)"));
    EXPECT_EQ(exchange::LowerSendCaption(QStringLiteral("Отправленные (1 / 1)")),
              QStringLiteral("Отправленные (0 / 1)"));
}

TEST(CheckPortalSettings, TheFirstEmptyRequiredSettingIsNamed_ValuesCollectedInOrder)
{
    // The fields are key, caption, required, default and whether the setting takes part. The entry
    // without a key yields its default. The last one is required and has a stored value but takes
    // no part, so it must be missing from the collected list.
    const QList<PortalSetting> send = {
        {"МПЛогин", "Логин", true, {}, true},
        {"МППароль", "Пароль", true, {}, true},
        {{}, {}, false, "без ключа", true},
        {"МПТаймаутПортал", "Таймаут для портала Росреестра (сек.)", false, "150", true},
        {"МПОКАТОПакет", "ОКАТО", true, {}, false},
    };
    // The trailing carriage return is dropped from the collected value, yet the login comes back
    // exactly as stored.
    storeSetting("МПЛогин", QStringLiteral("engineer\r"));
    storeSetting("МППароль", exchange::EncryptText(QStringLiteral("тайна")));
    storeSetting("МПОКАТОПакет", QStringLiteral("45286"));
    struct Case {
        QString timeout; // stored; "-" for none
        QString collected;
    };
    // The stored text is read for its leading number: " 45abc" gives 45, while a missing, empty,
    // zero or wordy value gives the default 150.
    for (const Case& c : QList<Case>{{"-", "150"}, {"", "150"}, {"0", "150"}, {" 45abc", "45"}, {"слово", "150"}}) {
        if (c.timeout == u"-")
            forgetSetting("МПТаймаутПортал");
        else
            storeSetting("МПТаймаутПортал", c.timeout);
        QStringList values;
        QString login;
        EXPECT_EQ(CheckPortalSettings(send, values, login), QString()) << c.timeout.toStdString();
        EXPECT_EQ(values, QStringList({"engineer", "тайна", "без ключа", c.collected})) << c.timeout.toStdString();
        EXPECT_EQ(login, QStringLiteral("engineer\r"));
    }

    // The timeout required and stored as 0: its caption is named.
    QList<PortalSetting> required = send;
    // Being required switches the default off: a stored 0 now counts as empty, though 150 is still
    // given as the default.
    required[3].required = true;
    storeSetting("МПТаймаутПортал", QStringLiteral("0"));
    QStringList values;
    QString login;
    EXPECT_EQ(CheckPortalSettings(required, values, login),
              QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"Таймаут для портала "
                             "Росреестра (сек.)\" в окне \"Настройки\"."));
    EXPECT_EQ(values, QStringList({"engineer", "тайна", "без ключа"})) << "what was collected so far";

    // A password kept in the clear does not decrypt: it counts as empty.
    storeSetting("МППароль", QStringLiteral("тайна"));
    values.clear();
    EXPECT_EQ(CheckPortalSettings(send, values, login),
              QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"Пароль\" в окне "
                             "\"Настройки\"."));
    // The check stops at the password, so the login before it is collected and nothing after it
    // is.
    EXPECT_EQ(values, QStringList({"engineer"}));

    // The password is still unreadable at this point, but the login comes first in the list and is
    // the one named.
    forgetSetting("МПЛогин");
    values.clear();
    EXPECT_EQ(CheckPortalSettings(send, values, login),
              QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"Логин\" в окне "
                             "\"Настройки\"."));
    // The login was filled by the calls above, so this shows that it is reset and not left over.
    EXPECT_EQ(login, QString());
    EXPECT_TRUE(values.isEmpty());
    // The login's key is already gone; these three would otherwise stay in the store for later
    // tests.
    for (const char* key : {"МППароль", "МПОКАТОПакет", "МПТаймаутПортал"})
        forgetSetting(key);
}
