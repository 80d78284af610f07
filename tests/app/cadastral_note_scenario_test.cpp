// The cadastral-number check of the electronic document follows the open project's schema
// version: under version 02 a wrong earlier number of the object gains the note on numbers
// of objects on a parcel, under version 03 it does not.
#include "program_fixture.h"

#include "definitions/schema_version.h"
#include "frame/commands.h"
#include "frame/protocol.h"
#include "frame/settings_fields.h"
#include "mainwindow/project_link.h"
#include "platform/files.h"

#include <utility>

using namespace kvx;

namespace {

const QString ObjectOnParcelNote = QString::fromUtf8(
    "Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером здания, сооружения "
    "или объекта незавершенного строительства. Условные номера, номера, содержащие буквы, номера помещений (например, "
    "квартир) не следует указывать в XML-документе. Эти номера можно указать в заключении кадастрового инженера");

class CadastralNote : public test::ProgramTest {};

TEST_F(CadastralNote, TheExportOfAVersion02ProjectAddsTheNote)
{
    // The reminder to move to version 06 stays silent.
    platform::SettingsStore::save(frame::ApplicationTitle, frame::FieldSettingsSection, frame::NewVersionReminderKey,
                                  QStringLiteral("0"));
    start();
    const struct {
        int version;
        bool note;
    } cases[] = {{2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(mainwindow::file::openStarterPlan(c.version));
        ASSERT_EQ(doc().definitions().SchemaVersionCode, c.version);
        showSection("Характеристики");
        document::FlexGrid& numbers = grid("ХКадНомерРанееЗУ");
        if (numbers.rows() < 2)
            numbers.setRows(2);
        numbers.setTextMatrix(1, 1, QString::fromUtf8("Кадастровый номер"));
        numbers.setTextMatrix(1, 2, QStringLiteral("66-41-0101001-15")); // no colon: not a number

        const auto strict = std::exchange(test::prompts().onUnexpected, [](const QString&) {});
        frame::runCommand(QStringLiteral("keyVTP"));
        test::prompts().onUnexpected = strict;

        const QStringList protocol = platform::Files()
                                         .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
                                         .value_or(QStringList{});
        const QStringList findings = protocol.filter(QStringLiteral("66-41-0101001-15"));
        ASSERT_EQ(findings.size(), 1) << protocol.join(u'\n').toStdString();
        EXPECT_TRUE(findings[0].startsWith(QString::fromUtf8("Ошибка: "))) << findings[0].toStdString();
        EXPECT_EQ(findings[0].contains(ObjectOnParcelNote), c.note) << findings[0].toStdString();
    }
}

} // namespace
