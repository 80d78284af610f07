#include "settings/lists/user_lists.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::platform::TextCodec;

namespace {

QByteArray cp1251(const QString& text)
{
    return TextCodec::encode(text);
}

// A file copied through another system keeps its engineers apart whatever its line ends.
TEST(EngineerFile, EveryLineEndEndsAnEngineer)
{
    const QStringList ends{"\r\n", "\n", "\r", "\n\n"};
    for (const QString& end : ends) {
        SCOPED_TRACE(end.toUtf8().toHex().toStdString());
        const EngineerList list =
            engineerListOf(cp1251("Петров\tПётр\t\t-" + end + "  Сидоров\tСидор\tСидорович\t12 " + end
                                  + "Кузнецов\tКузьма\tКузьмич\t-\tТверь<ENTER>д. 2" + end));
        EXPECT_EQ(list.entries, (QStringList{"Петров\tПётр\t\t-", "Сидоров\tСидор\tСидорович\t12",
                                             "Кузнецов\tКузьма\tКузьмич\t-\tТверь\r\nд. 2"}));
        EXPECT_EQ(list.captions,
                  (QStringList{"Петров Пётр", "Сидоров Сидор Сидорович (12)", "Кузнецов Кузьма Кузьмич"}));
    }
}

// The engineer is put first once: a line the file holds already, as the code page stores it
// and as the reader takes it, is not added again at the next save.
TEST(EngineerFile, AnEngineerIsStoredOnce)
{
    const QString line = engineerLine({"Хәйруллин", "Рәис", "", "12", "Казань\nул. Баумана"});
    ASSERT_EQ(line, QStringLiteral("Хәйруллин\tРәис\t\t12\tКазань<ENTER>ул. Баумана"));
    const std::optional<QByteArray> first = engineerFileWith({}, line);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, cp1251(line));
    EXPECT_FALSE(engineerFileWith(*first, line));

    struct Case {
        const char* old;
        bool added;
    };
    const Case cases[] = {
        {"Петров\tПётр\r\nХ?йруллин\tР?ис\t\t12\tКазань<ENTER>ул. Баумана\r\n", false},
        {"  Х?йруллин\tР?ис\t\t12\tКазань<ENTER>ул. Баумана\n", false},
        {"Х?йруллин\tР?ис\t\t13\tКазань<ENTER>ул. Баумана", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        const QByteArray old = cp1251(QString::fromUtf8(c.old));
        const std::optional<QByteArray> written = engineerFileWith(old, line);
        ASSERT_EQ(bool(written), c.added);
        if (written)
            EXPECT_EQ(*written, cp1251(line) + "\r\n" + old);
    }
}

} // namespace
