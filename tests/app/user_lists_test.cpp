// The user's lists as the program keeps them between runs: saving a project writes the engineer
// list, the pick lists of the fields and columns and the grid settings; the next start and every
// new project read them back. The files hold personal data and are their owner's alone.
#include "program_fixture.h"

#include "definitions/definition_store.h"
#include "mainwindow/project_link.h"
#include "platform/files.h"
#include "platform/text_codec.h"

#include <QFileInfo>

using namespace kvx;

namespace {

// Takes user data round the full circle: values are put into fields, a grid and the definition
// store, written to text files in the program folder by a save or by closing the window, and
// looked for again after a restart. The file texts are checked as well as the restored lists, so a
// fault can be placed on the writing or the reading side. The store's reference is used after the
// window is gone, so sizes changed in it must be put back by hand. A file counts as private only
// if it exists, its owner can read it and no group or other permission bit is set.
bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && (p & QFileDevice::ReadOwner) && !(p & others);
}

// An unreadable file gives empty text, so the caller's check fails with a plain mismatch.
QString fileText(const QString& path)
{
    return platform::TextCodec::decode(platform::Files().readBytes(path).value_or(QByteArray()));
}

class UserLists : public test::ProgramTest {
protected:
    QString inProgram(const char* name) const { return programFolder + u'/' + QString::fromUtf8(name); }

    // The first field of a kind without a list source in copy 1 of an added section.
    int firstFreeCombo() const
    {
        const definitions::DefinitionStore& d = doc().definitions();
        // КИВыбрать is passed over because it offers the engineer list, not values typed by the
        // user.
        for (int r = 0; r < d.fieldRowCount(); ++r)
            if (d.FieldKind[r] == u"Комбо" && d.ListName[r].isEmpty() && d.FieldId[r] != u"КИВыбрать"
                && doc().sectionCopies().added(d.НомерРаздела(d.SectionKey[r]), 1))
                return r;
        // Callers must test for -1 before using the result as a row.
        return -1;
    }
    // A list column (editor kind 10, no list source) that is not the first of its table.
    int freeListColumn() const
    {
        const definitions::DefinitionStore& d = doc().definitions();
        for (int j = 0; j < d.columnRowCount(); ++j) {
            // Columns of all tables share one numbering, so the table's own row is looked up for
            // each. It may be negative, and the table >= 0 test has to stay ahead of
            // SectionKey[table] in the condition.
            const int table = d.НомерЗакладки(d.TableId[j]);
            if (d.ColumnKindCode[j] == u"10" && d.ColumnListName[j].isEmpty() && table >= 0
                && j > d.НомерНачальныйТаблицы(d.TableId[j])
                && doc().sectionCopies().added(d.НомерРаздела(d.SectionKey[table]), 1))
                return j;
        }
        return -1;
    }
};

} // namespace

TEST_F(UserLists, WrittenBySavingAndReadAtStartAndForANewProject)
{
    start();
    definitions::DefinitionStore& d = doc().definitions();
    const int first = row("КИФФам");
    const int last = row("КИСРО");
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    // Every row of the engineer's block gets a distinct text, the fifth for instance "Значение 5";
    // the first four are then overwritten with the values the checks look for.
    for (int r = first; r <= last; ++r)
        doc().Элемент(r).setText(QStringLiteral("Значение %1").arg(r - first + 1));
    doc().Элемент(first).setText(QStringLiteral("Петров"));
    doc().Элемент(first + 1).setText(QStringLiteral("Иван"));
    doc().Элемент(first + 2).setText(QStringLiteral("Ильич"));
    doc().Элемент(first + 3).setText(QStringLiteral("12345"));

    const int combo = firstFreeCombo();
    ASSERT_GE(combo, 0);
    doc().Элемент(combo).setText(QStringLiteral("Свое значение"));
    const int column = freeListColumn();
    ASSERT_GE(column, 0);
    const int table = d.НомерЗакладки(d.TableId[column]);
    document::FlexGrid* grid = doc().Элемент(table).grid();
    ASSERT_NE(grid, nullptr);
    // Turns the global column number into a grid column, counted from 1: the column after the
    // table's first one gives 1 + 1 = 2. Row 0 holds the captions, so row 1 is the first for data.
    grid->setTextMatrix(1, column - d.НомерНачальныйТаблицы(d.TableId[column]) + 1, QStringLiteral("Значение графы"));
    const int sized = row("ЧУТочки");
    ASSERT_GE(sized, 0);
    // Moved off the default so the written value can't be mistaken for it: a default of 20 would
    // be saved as 17.
    d.FieldSizeCurrent[sized] = d.FieldSizeDefault[sized] - 3;

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc().modified());
    const QString project = platform::Files::join(programFolder + QStringLiteral("/Планы КВХ"),
                                                  mainwindow::file::TextFile() + QStringLiteral(".kvx"));
    EXPECT_TRUE(ownerOnly(project)) << project.toStdString();

    const QString engineers = fileText(inProgram("cadastral.txt"));
    // One engineer is one line, its fields parted by tabs in row order. The closing tab shows that
    // more fields follow the fourth.
    EXPECT_TRUE(engineers.startsWith(QStringLiteral("Петров\tИван\tИльич\t12345\t"))) << engineers.toStdString();
    EXPECT_TRUE(fileText(inProgram("listkvx03.txt")).contains(QStringLiteral("\"Свое значение\"")));
    EXPECT_TRUE(fileText(inProgram("listtkvx03.txt")).contains(QStringLiteral("\"Значение графы\"")));
    EXPECT_TRUE(fileText(inProgram("inikvx_03.txt"))
                    .contains(QStringLiteral("\"Размер\",\"ЧУТочки\",\"%1\"").arg(d.FieldSizeDefault[sized] - 3)));
    for (const char* name : {"cadastral.txt", "listkvx03.txt", "listtkvx03.txt"})
        EXPECT_TRUE(ownerOnly(inProgram(name))) << name;

    // The next start offers all of it again.
    window->close();
    window.reset();
    // The store still holds the changed size in memory. With the default put back, the check after
    // the restart passes only if the size was read from the file.
    d.FieldSizeCurrent[sized] = d.FieldSizeDefault[sized];
    start();
    const QString caption = QStringLiteral("Петров Иван Ильич (12345)");
    EXPECT_TRUE(doc().Элемент(row("КИВыбрать")).items().contains(caption));
    EXPECT_TRUE(doc().Элемент(combo).items().contains(QStringLiteral("Свое значение")));
    EXPECT_EQ(d.FieldSizeCurrent[sized], d.FieldSizeDefault[sized] - 3);

    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    // Making a new project must fill the list again, not leave it empty until the next start.
    EXPECT_TRUE(doc().Элемент(row("КИВыбрать")).items().contains(caption));
}

TEST_F(UserLists, ClosingTheWindowKeepsTheLayout)
{
    start();
    definitions::DefinitionStore& d = doc().definitions();
    const int sized = row("ЧУТочки");
    // Another offset than the -3 of the test above, so a line written there would not satisfy this
    // check.
    d.FieldSizeCurrent[sized] = d.FieldSizeDefault[sized] + 2;
    // Nothing is saved here: closing alone has to write the settings file.
    window->close();
    EXPECT_TRUE(fileText(inProgram("inikvx_03.txt"))
                    .contains(QStringLiteral("\"Размер\",\"ЧУТочки\",\"%1\"").arg(d.FieldSizeDefault[sized] + 2)));
    // Put back so that the changed size does not reach whatever uses this store next.
    d.FieldSizeCurrent[sized] = d.FieldSizeDefault[sized];
}
