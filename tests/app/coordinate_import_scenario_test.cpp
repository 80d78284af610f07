// "Импорт координат..." in the program as started: the refusals and cancels that leave the table
// as it was, every file kind into the plan's point table, the geodetic base, a version-03
// project, and the options the next run opens with.
#include "app/program_fixture.h"
#include "coordinate-import/dxf_reader.h"
#include "coordinate-import/import_run.h"
#include "coordinate-import/import_start_values.h"
#include "coordinate-import/import_test_points.h"
#include "coordinate-import/widgets/frm_ex.h"
#include "coordinate-import/widgets/frm_im_koor.h"
#include "coordinate-import/widgets/frm_im_txt.h"
#include "coordinate-import/widgets/frm_mif.h"
#include "coordinate-import/widgets/frm_xml_dial.h"
#include "document/grid_utilities.h"
#include "drawing/point_numbering.h"
#include "editor/fields/table_rounding.h"
#include "frame/user_paths.h"
#include "support/office_files.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>

using namespace kvx;
using platform::Answer;
using test::prompts;

namespace import_scenario {

using Step = std::function<void(QWidget&)>;

// Searches the dialog's whole widget tree by the caption shown and skips hidden buttons, so a
// button on a page not shown is not pressed in place of the visible one. A missing caption is
// recorded as a failure without throwing, and the dialog is then left as it was.
void clickButton(QWidget& dialog, const char* text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text) && b->isVisible()) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text << " in " << dialog.objectName().toStdString();
}

// Makes the step that accepts a dialog unchanged. The object name is checked as well as the
// button, so a list of steps also asserts the order in which the dialogs come up. The step keeps
// the bare pointer, so pass a string literal or something else that outlives the import.
Step ok(const char* dialogName)
{
    return [dialogName](QWidget& d) {
        EXPECT_EQ(d.objectName(), QString::fromUtf8(dialogName));
        clickButton(d, "OK");
    };
}
// The counterpart of ok() for a dialog the user gives up. A wrong object name is only an EXPECT,
// so the button is still pressed and the modal loop can end.
Step cancel(const char* dialogName)
{
    return [dialogName](QWidget& d) {
        EXPECT_EQ(d.objectName(), QString::fromUtf8(dialogName));
        clickButton(d, "Отмена");
    };
}
// Wraps steps written for one dialog class into a Step that takes any widget. The ASSERT returns
// from the inner lambda alone: with another dialog on screen the typed steps are not run, and the
// failure names the dialog that was shown.
template <typename Dialog>
Step with(std::function<void(Dialog&)> steps)
{
    return [steps](QWidget& w) {
        auto* d = qobject_cast<Dialog*>(&w);
        ASSERT_TRUE(d) << "shown: " << w.objectName().toStdString();
        steps(*d);
    };
}

// The delimited-text dialog set to ";" with its stored columns.
Step semicolonColumns()
{
    return with<coordinate_import::frmImTxt>([](coordinate_import::frmImTxt& d) {
        d.Option1[2]->click();
        d.Text1->setText(QStringLiteral(";"));
        d.OKButton->click();
    });
}

class CoordinateImport : public test::ProgramTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the import's start values go back to their defaults.
        // These values are shared state that the dialogs' choices are written to, so without the
        // reset an option ticked in one test would already be ticked in the next.
        ProgramTest::SetUp();
        coordinate_import::importStartValues() = {};
        start();
        files = test::freshFolder(QStringLiteral("imports"));
    }

    // Writes the bytes into the test's own folder and gives back the full path. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value, so after a
    // failed write the path is still returned. The same name written twice names the same file.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = files + u'/' + QString::fromUtf8(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    // Turns a UTF-8 literal of this source into the program's own single-byte text encoding. The
    // argument is a C string, so the text ends at its first NUL.
    static QByteArray ansi(const char* text) { return platform::TextCodec::encode(QString::fromUtf8(text)); }

    // The menu item "Импорт координат...", the file dialog answered with `path` under the filter
    // `filter` (from 1), and each modal dialog handled by the next step.
    // `messages` message boxes are answered OK after the file dialog.
    void runImport(const QString& path, std::vector<Step> steps, int filter = 11, int messages = 0)
    {
        // A null path and an empty one mean different things. Null queues no answer for the file
        // dialog: the caller has queued its own or expects a refusal before it. Empty but not
        // null, as QString("") gives, queues an empty list, which is the dialog cancelled. The
        // filter is counted from 1 here and from 0 in the answer, so 8 is passed on as 7.
        if (!path.isNull())
            prompts().answerOpenFiles(path.isEmpty() ? QStringList() : QStringList{path}, filter - 1);
        for (int i = 0; i < messages; ++i)
            prompts().answer(Answer::Ok);
        // The item is found by its data key and not by its caption, in whichever menu of the
        // window holds it.
        QAction* item = nullptr;
        for (QMenu* menu : window->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (a->data().toString() == u"ImpToch")
                    item = a;
        ASSERT_TRUE(item);
        // The steps are moved in and used up in the order the dialogs open. The count of pending
        // answers must then be zero: an answer left over means that a file dialog or message the
        // caller expected was never shown.
        test::runWithDialogs([&] { window->Toolbar1_ButtonMenuClick(item); }, std::move(steps));
        EXPECT_EQ(prompts().pending(), 0u);
    }

    // Reads one column from row 1 on, leaving out the heading row 0. The list has one entry for
    // each row, so comparing it with a fixed list checks the number of rows too: {"н1"} holds only
    // for a table with a single row under its heading.
    QStringList columnOf(const char* tableId, int col) const
    {
        QStringList out;
        const document::FlexGrid& g = grid(tableId);
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, col);
        return out;
    }
    QString status() const { return window->statusText(); }

    // The folder every input file of the test is written to. The import is expected to remember it
    // as the folder last used.
    QString files;
};

// Each case runs the same menu command and differs only in where the import stops: at the file
// dialog, at a refusal, while reading or in a later dialog. The checks after it are the same for
// all of them, so a new way to stop needs only a new row.
TEST_F(CoordinateImport, RefusalsAndCancelsLeaveTheTableAsItWas)
{
    focusTable("ЧУТочки");
    // The marker "н1" is what a refused import must leave behind. The modified flag is cleared
    // after it is written, so a flag found set later comes from the import and not from this
    // preparation.
    grid("ЧУТочки").setTextMatrix(1, 2, QStringLiteral("н1"));
    doc().setModified(false);
    const QString caption = window->windowTitle();
    const QString tob = file("a.tob", ansi("1 100 200\r\n2 110 200\r\n"));
    const QString mif =
        file("a.mif", ansi("Version 300\nDelimiter \";\"\nColumns 1\n  Name Char(10)\nData\nPoint 1 2\n"));
    // A MIF keeps its figures and the MID of the same base name keeps their attribute rows, so the
    // two files have to lie side by side. The path is not needed, as the import is given only the
    // MIF.
    file("a.mid", ansi("\"т1\"\n"));
    const QString word = file("a.doc", test::docxWithTables({{{"1", "2", "3"}}}));
    // Two parcels, 5 and 7, so the reader has to ask which one is meant; the choice dialog is what
    // the last case cancels.
    const QString wfz = file("a.wfz", ansi("СОРВИН\nОБРАТНАЯ\n\"УЧ\",5,\"a\"\nУчасток 5\n\"УЧ\",7,\"b\"\nУчасток 7\n"
                                           "\"ТЧ\",7,0,30,40,0,н2\n"));
    const QString unsupported = file("a.ods", "x");
    // The extension is one the import can read, so the only reason left for the refusal is that
    // the file does not exist.
    const QString folder = files + QStringLiteral("/none.tob");

    // The messages serve twice: they are the exact texts expected, and their number is how many OK
    // answers are queued. The steps list each dialog that may open, in order, so an empty list
    // also says that the import stops before its options.
    struct Case {
        const char* what;
        QString path;
        std::vector<Step> steps;
        QStringList messages;
        const char* status;
    };
    // The rows follow the import's own order: file, options, styles, then the reader's dialog. The
    // steps show how far each case gets; the unsupported format has none, while a damaged DXF is
    // found only after two dialogs. The cut DXF breaks off in its tenth line, "3871", and its
    // expected message is built with that 10.
    const std::vector<Case> cases = {
        {"file dialog cancelled", QString(""), {}, {}, "Импорт не выполнен."},
        {"no such file", folder, {}, {"Файл не был найден."}, "Импорт не выполнен."},
        {"options cancelled", tob, {cancel("frmImKoor")}, {}, "Импорт не выполнен."},
        // Refused before the options and the styles are asked for.
        {"no reader", unsupported, {}, {"Импорт из файла такого формата не предусмотрен."}, "Импорт не был выполнен."},
        {"a DXF cut short",
         file("cut.dxf", ansi("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n 10\r\n"
                              "2204510.55\r\n 20\r\n3871")),
         {ok("frmImKoor"), ok("frmXMLDial")},
         {coordinate_import::truncatedDxfText(10)},
         "Импорт не выполнен."},
        // A file with nothing in it is not one cut short; a text file under an office name is
        // no office document, whatever a converter would make of it.
        {"an empty DXF",
         file("empty.dxf", " \r\n\r\n"),
         {ok("frmImKoor"), ok("frmXMLDial")},
         {coordinate_import::EmptyDxfText},
         "Импорт не выполнен."},
        {"a text file named .docx",
         file("text.docx", ansi("1 100 200\r\n")),
         {ok("frmImKoor"), ok("frmXMLDial"), ok("frmEx")},
         {"Файл не является документом Microsoft Word (*.doc, *.docx): импорт из него не выполнен."},
         "Импорт не выполнен."},
        {"a text file named .doc",
         file("text.doc", ansi("1 100 200\r\n")),
         {ok("frmImKoor"), ok("frmXMLDial"), ok("frmEx")},
         {"Файл не является документом Microsoft Word (*.doc, *.docx): импорт из него не выполнен."},
         "Импорт не выполнен."},
        {"a text file named .xls",
         file("text.xls", ansi("1;100;200\r\n")),
         {ok("frmImKoor"), ok("frmXMLDial"), ok("frmEx")},
         {"Файл не является книгой Microsoft Excel (*.xls, *.xlsx): импорт из него не выполнен."},
         "Импорт не выполнен."},
        // No point: said before the question of numbering contours.
        {"an empty MIF",
         file("empty.mif", ansi("Version 300\nDelimiter \";\"\nData\n")),
         {ok("frmImKoor"), ok("frmXMLDial")},
         {},
         "Нет ни одной точки для импорта."},
        {"text dialog cancelled",
         file("a.txt", "1 2 3\n"),
         {ok("frmImKoor"), ok("frmXMLDial"), cancel("frmImTxt")},
         {},
         "Импорт не выполнен."},
        {"columns dialog cancelled",
         mif,
         {ok("frmImKoor"), ok("frmXMLDial"), cancel("frmMIF")},
         {},
         "Импорт не выполнен."},
        {"table dialog: refused input, then cancelled",
         word,
         {ok("frmImKoor"), ok("frmXMLDial"), with<coordinate_import::frmEx>([](coordinate_import::frmEx& d) {
              d.T2[0]->clear();
              // The answer is queued here because the message appears inside the dialog's own OK
              // click. The dialog must survive that refusal, and only the Cancel that follows
              // closes it.
              prompts().answer(Answer::Ok);
              d.OKButton->click();
              EXPECT_TRUE(d.isVisible()) << "a refused input keeps the dialog open";
              d.CancelButton->click();
          })},
         {"Не выбран столбец для ввода координаты X."},
         "Импорт не выполнен."},
        {"parcel choice cancelled",
         wfz,
         {ok("frmImKoor"), ok("frmXMLDial"), cancel("frmEx")},
         {},
         "Импорт не выполнен."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the texts of the case before, so that the comparison below sees only what this
        // case said.
        prompts().clear();
        // The table dialog's refusal is answered by its step.
        const bool ownAnswer = c.messages.value(0) == u"Не выбран столбец для ввода координаты X.";
        runImport(c.path, c.steps, 11, ownAnswer ? 0 : int(c.messages.size()));
        EXPECT_EQ(prompts().texts(), c.messages);
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        EXPECT_EQ(columnOf("ЧУТочки", 2), QStringList{"н1"});
        EXPECT_FALSE(doc().modified());
        EXPECT_EQ(window->windowTitle(), caption);
    }

    // The focus on a text field or a line table: refused before the file is asked for.
    for (const char* id : {"ЧУЛинии", "ТЛКадНомер"}) {
        // The two targets need a different way to get the focus: a table through the fixture's
        // helper, a plain field by showing its section first and then focusing its widget.
        prompts().clear();
        if (std::string(id) == "ЧУЛинии") {
            focusTable(id);
        } else {
            showSection("Титульный");
            qobject_cast<QWidget*>(doc().widget(code(id), 0))->setFocus();
        }
        // The null path leaves the file dialog without an answer, and the single OK is meant for
        // the refusal. Exactly one message is then required before its beginning is compared,
        // since front() needs a list that is not empty.
        runImport(QString(), {}, 11, 1);
        ASSERT_EQ(prompts().texts().size(), 1) << id;
        EXPECT_TRUE(prompts().texts().front().startsWith(
            std::string(id) == "ЧУЛинии" ? QStringLiteral("В выбранную Вами") : QStringLiteral("Импорт можно")))
            << prompts().texts().front().toStdString();
        EXPECT_EQ(status(), QStringLiteral("Импорт не выполнен."));
    }
    EXPECT_FALSE(doc().modified());
}

// All four files hold the same triangle: (100.5, 200), (110, 200), (110, 210), with X to the north
// and Y to the east. The north-west corner is the second point, so the rows run second, third,
// first and second again. That gives the X column 110.00, 110.00, 100.50, 110.00 whichever reader
// was used.
TEST_F(CoordinateImport, TextFilesGoIntoThePlanWithTheirStyles)
{
    // The filter plays two parts: it is the choice made in the file dialog and the number expected
    // in the settings afterwards. The reader's steps hold only the dialogs that come after the two
    // common ones.
    struct Case {
        const char* name;
        QByteArray bytes;
        int filter;
        std::vector<Step> readerSteps;
        QStringList designations;
    };
    const std::vector<Case> cases = {
        {"a.tob", ansi("1 100,5 200\r\n2 110 200\r\n3 110 210\r\n"), 8, {}, {"2", "3", "1", "2"}},
        // Unnamed points are numbered in the contour's new order.
        {"b.txt", ansi("1 0 P1 100.5 200 5\n1 0 P2 110 200 5\n1 0 P3 110 210 5\n"), 9, {}, {"P2", "P3", "P1", "P2"}},
        {"c.txt", ansi("A;100,5;200\nB;110;200\nC;110;210\n"), 4, {semicolonColumns()}, {"B", "C", "A", "B"}},
        {"d.csv", ansi("100,5;200\r\n110;200\r\n110;210\r\n"), 5, {}, {"1", "2", "3", "1"}},
    };
    focusTable("ЧУТочки");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the case before would show up in the columns compared below. The modified flag
        // is cleared too, so that finding it set proves this import changed the document.
        doc().ОчиститьТаблицу(&grid("ЧУТочки"));
        doc().setModified(false);
        std::vector<Step> steps = {ok("frmImKoor"),
                                   with<coordinate_import::frmXMLDial>([](coordinate_import::frmXMLDial& d) {
                                       // Entry 9 of this box is what column 5 later shows as
                                       // "точка". With the box untouched the column gets
                                       // "окружн.", as the test of figure files expects, so this
                                       // choice proves that the dialog's style reaches the rows.
                                       d.ICm1->boxes[0]->setCurrentIndex(9);
                                       d.OKButton->click();
                                   })};
        steps.insert(steps.end(), c.readerSteps.begin(), c.readerSteps.end());
        runImport(file(c.name, c.bytes), steps, c.filter);
        EXPECT_EQ(status(), QStringLiteral("Импортировано точек: 3"));
        // Begun at the north-west point, clockwise, closed by its first point.
        EXPECT_EQ(columnOf("ЧУТочки", 2), c.designations) << columnOf("ЧУТочки", 2).join(u'|').toStdString();
        EXPECT_EQ(columnOf("ЧУТочки", 3), (QStringList{"110.00", "110.00", "100.50", "110.00"}));
        EXPECT_EQ(columnOf("ЧУТочки", 5), (QStringList{"точка", "точка", "точка", "точка"}));
        EXPECT_TRUE(doc().modified());
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
        // The stored number counts from 1, like the filter of the case and unlike the answer given
        // to the file dialog: filter 8 is answered as index 7 and stored as "8".
        EXPECT_EQ(
            platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("iImpExt")),
            QString::number(c.filter));
    }
    EXPECT_EQ(frame::userPaths().sImpPath, files);
}

TEST_F(CoordinateImport, AUtf8AndAWindows1251FileGiveTheSamePoints)
{
    // The Cyrillic letter in the names is what tells the encodings apart: "н" takes two bytes in
    // UTF-8 and one in Windows-1251, while the digits are the same bytes in both. The names in
    // column 2 therefore show whether the file was decoded rightly, and the byte order mark must
    // not stick to the first of them.
    const QString text = QStringLiteral("н1 100,5 200\r\nн2 110 200\r\nн3 110 210\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        int filter;
    } cases[] = {
        {"utf8.txt", text.toUtf8(), 11},
        {"bom.txt", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), 11},
        {"ansi.txt", platform::TextCodec::encode(text), 11},
        {"utf8.tob", text.toUtf8(), 8},
        {"ansi.tob", platform::TextCodec::encode(text), 8},
    };
    focusTable("ЧУТочки");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc().ОчиститьТаблицу(&grid("ЧУТочки"));
        std::vector<Step> steps = {ok("frmImKoor"), ok("frmXMLDial")};
        if (c.filter == 11) // a space between the name, X and Y
            steps.push_back(with<coordinate_import::frmImTxt>([](coordinate_import::frmImTxt& d) {
                d.Option1[0]->click();
                d.OKButton->click();
            }));
        runImport(file(c.name, c.bytes), steps, c.filter);
        EXPECT_EQ(status(), QStringLiteral("Импортировано точек: 3"));
        EXPECT_EQ(columnOf("ЧУТочки", 2), (QStringList{"н2", "н3", "н1", "н2"}));
        EXPECT_EQ(columnOf("ЧУТочки", 3), (QStringList{"110.00", "110.00", "100.50", "110.00"}));
    }
}

// The drawing formats give the easting first, so "200 110" in the MIF is X 110, Y 200. With that
// exchange every file holds a triangle like that of the text files, and the expected order starts
// at its north-west corner again.
TEST_F(CoordinateImport, FigureAndTableFilesGoIntoThePlan)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<Step> readerSteps;
        int count;
        QStringList designations;
    };
    // The region lists four vertices, the last repeating the first. With the separate point object
    // that makes the count 4: three vertices and one point. The table still has only four rows,
    // three vertices and the closing one, because the point lies on a vertex and gives it its
    // name.
    const QByteArray mif = ansi("Version 300\r\nDelimiter \";\"\r\nColumns 1\r\n  Name Char(10)\r\nData\r\n"
                                "Region 1\r\n 4\r\n200 100\r\n200 110\r\n210 110\r\n200 100\r\nPoint 200 110\r\n");
    // The attribute rows go with the figures in order: "к1" with the region, "т5" with the point.
    // The extension is in capitals beside "e.mif", so the reader has to find its companion
    // whatever the case of the letters.
    file("e.MID", ansi("\"к1\"\r\n\"т5\"\r\n"));
    const QByteArray dxf =
        ansi("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n 90\r\n3\r\n 70\r\n     1\r\n"
             " 10\r\n200\r\n 20\r\n100\r\n 10\r\n200\r\n 20\r\n110\r\n 10\r\n210\r\n 20\r\n110\r\n"
             "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    // The point "чужая" belongs to parcel 5. It must not appear when parcel 7 is chosen, and the
    // count of 3 would be 4 if it did.
    const QByteArray wfz = ansi("СОРВИН\r\nОБРАТНАЯ\r\n\"УЧ\",5,\"a\"\r\nУчасток 5\r\n\"УЧ\",7,\"b\"\r\nУчасток 7\r\n"
                                "\"ТЧ\",5,0,1,2,0,чужая\r\n\"ТЧ\",7,0,100,200,0,w1\r\n\"ТЧ\",7,0,110,200,0,w2\r\n"
                                "\"ТЧ\",7,0,110,210,0,w3\r\n");
    // The first three rows, a heading and two empty ones, hold no coordinates. The status expected
    // below is the bare count of 3, so they must neither become points nor be reported as skipped.
    const QList<QStringList> rows = {{"N", "X", "Y"},      {"", "", ""},         {"", "", ""},
                                     {"t1", "100", "200"}, {"t2", "110", "200"}, {"t3", "110", "210"}};
    const Step secondParcel = with<coordinate_import::frmEx>([](coordinate_import::frmEx& d) {
        d.Cm1->setCurrentIndex(1);
        d.OKButton->click();
    });
    // The office rows pair contents and names on purpose: a docx package is read under ".doc", an
    // xlsx package under ".xls", and the extension may be in capitals.
    const std::vector<Case> cases = {
        // The point object names the vertex it lies on.
        {"e.mif", mif, {ok("frmMIF")}, 4, {"т5", "1", "2", "т5"}},
        {"f.dxf", dxf, {}, 3, {"1", "2", "3", "1"}},
        {"g.wfz", wfz, {secondParcel}, 3, {"w2", "w3", "w1", "w2"}},
        {"h.doc", test::docxWithTables({rows}), {ok("frmEx")}, 3, {"t2", "t3", "t1", "t2"}},
        {"i.xls", test::xlsxWithSheet(rows), {ok("frmEx")}, 3, {"t2", "t3", "t1", "t2"}},
        // The packages under their own names.
        {"j.docx", test::docxWithTables({rows}), {ok("frmEx")}, 3, {"t2", "t3", "t1", "t2"}},
        {"k.XLSX", test::xlsxWithSheet(rows), {ok("frmEx")}, 3, {"t2", "t3", "t1", "t2"}},
    };
    focusTable("ЧУТочки");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc().ОчиститьТаблицу(&grid("ЧУТочки"));
        std::vector<Step> steps = {ok("frmImKoor"), ok("frmXMLDial")};
        steps.insert(steps.end(), c.readerSteps.begin(), c.readerSteps.end());
        runImport(file(c.name, c.bytes), steps);
        EXPECT_EQ(status(), QStringLiteral("Импортировано точек: ") + QString::number(c.count));
        EXPECT_EQ(columnOf("ЧУТочки", 2), c.designations) << columnOf("ЧУТочки", 2).join(u'|').toStdString();
        EXPECT_EQ(columnOf("ЧУТочки", 5).first(), QStringLiteral("окружн."));
    }
}

TEST_F(CoordinateImport, LinesWithoutCoordinatesAreSkippedAndTold)
{
    focusTable("ЧУТочки");
    const QString catalogue =
        file("catalogue.tob", ansi("Каталог\r\n№ X Y\r\nн1 100 200\r\nн2 110 200\r\nн3 110 210\r\n"
                                   "н4 nan 1\r\nн5 1e308 1\r\n"));
    runImport(catalogue, {ok("frmImKoor"), ok("frmXMLDial")}, 8);
    EXPECT_EQ(status(), QStringLiteral("Импортировано точек: 3. Пропущено строк без координат: 4 (первая - строка 1: "
                                       "\"Каталог\")."));
    // No row at the origin: the contour is its three points, closed by its first.
    EXPECT_EQ(columnOf("ЧУТочки", 2), (QStringList{"н2", "н3", "н1", "н2"}));
    EXPECT_FALSE(columnOf("ЧУТочки", 3).contains(QStringLiteral("0.00")));
}

// A drawing of far more points than a plan holds: asked first, naming the count; "Нет" leaves
// the table as it was.
TEST_F(CoordinateImport, ManyPointsAreAskedForFirst)
{
    focusTable("ЧУТочки");
    grid("ЧУТочки").setTextMatrix(1, 2, QStringLiteral("н1"));
    doc().setModified(false);
    // One point more than the import takes without asking, so the test stands just past the limit.
    const int count = coordinate_import::PlausiblePlanPoints + 1;
    const QString path = file("many.dxf", test::openPolyline(count));
    prompts().clear();
    // Answers are used in the order queued: first the file, then the question. They are queued
    // here and runImport gets a null path, because it would otherwise add its own file answer
    // behind these.
    prompts().answerOpenFiles({path}, 5).answer(Answer::No);
    runImport(QString(), {ok("frmImKoor"), ok("frmXMLDial")});
    EXPECT_EQ(prompts().texts(), QStringList{coordinate_import::manyPointsQuestion(count)});
    EXPECT_TRUE(prompts().texts().value(0).contains(QString::number(count)));
    EXPECT_EQ(status(), QStringLiteral("Импорт не выполнен."));
    EXPECT_EQ(columnOf("ЧУТочки", 2), QStringList{"н1"});
    EXPECT_FALSE(doc().modified());

    prompts().clear();
    prompts().answerOpenFiles({path}, 5).answer(Answer::Yes);
    runImport(QString(), {ok("frmImKoor"), ok("frmXMLDial")});
    EXPECT_EQ(status(), QStringLiteral("Импортировано точек: ") + QString::number(count));
}

// A closed polyline whose rows, with its closing row, pass the table's bound is refused before
// the question about many points: no question asked only to be refused after a "Да".
TEST_F(CoordinateImport, ATableTooSmallForTheListIsToldBeforeTheQuestion)
{
    focusTable("ЧУТочки");
    document::FlexGrid& g = grid("ЧУТочки");
    const int vertices = coordinate_import::PlausiblePlanPoints + 1;
    // Rows taken up to the last: the polyline's vertices fit, its closing row does not.
    const int filled = document::FlexGrid::MaxRows - vertices - 1;
    // The heading row counts towards the bound. With a bound of 100 and 10 vertices, filled is 89
    // and the table has 90 rows; the 10 left take the vertices, but the closed figure needs 11.
    g.setRows(filled + 1);
    g.setTextMatrix(1, 2, QStringLiteral("н1"));
    doc().setModified(false);
    const QString path = file("closed.dxf", test::openPolyline(vertices, true));
    prompts().clear();
    // Only one OK is queued and only one text is expected, so a question about many points asked
    // before the refusal would make the test fail.
    prompts().answerOpenFiles({path}, 5).answer(Answer::Ok);
    runImport(QString(), {ok("frmImKoor"), ok("frmXMLDial")});
    EXPECT_EQ(prompts().texts(), QStringList{document::TooManyRowsText(document::FlexGrid::MaxRows)});
    EXPECT_EQ(status(), QStringLiteral("Импорт не выполнен."));
    EXPECT_EQ(g.rows(), filled + 1);
    EXPECT_FALSE(doc().modified());
}

// A long import shows its progress; a cancel while the file is read, or while the points are
// ordered and numbered, leaves the table as it was.
TEST_F(CoordinateImport, ALongImportCanBeCancelled)
{
    focusTable("ЧУТочки");
    grid("ЧУТочки").setTextMatrix(1, 2, QStringLiteral("н1"));
    // Each vertex takes at least two group pairs, one for each coordinate, so 20,000 vertices give
    // 40,000 pairs or more and pass the first report at 32,768. A count below 16,384 might bring
    // no report to cancel at.
    doc().setModified(false);
    // Past the first report of the reading, which comes every 32,768 group pairs.
    const int count = 20000;
    const QString path = file("long.dxf", test::openPolyline(count));
    struct Case {
        const char* when;
        // The length of the list is also the number of progress windows expected. {0, 3} lets the
        // reading finish and cancels at the third report of the second window; {1} cancels at
        // once, so a second window must not appear.
        std::vector<int> cancels; // per progress window shown: the report cancelled, 0 none
        bool asked;               // the question about many points came before the cancel
        bool imported;
    };
    // The case that imports has to stay last: it overwrites the marker row that the cancelled
    // cases compare with.
    const Case cases[] = {
        {"cancelled while the file is read", {1}, false, false},
        {"cancelled while the points are numbered", {0, 3}, true, false},
        {"not cancelled: reading, then ordering and numbering", {0, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        prompts().clear();
        prompts().answerOpenFiles({path}, 5);
        if (c.asked)
            prompts().answer(Answer::Yes);
        for (int step : c.cancels)
            prompts().cancelProgressAt(step);
        runImport(QString(), {ok("frmImKoor"), ok("frmXMLDial")});
        EXPECT_EQ(prompts().progressTexts().size(), qsizetype(c.cancels.size()));
        EXPECT_EQ(prompts().progressTexts().value(0), QStringLiteral("Идет импорт координат..."));
        EXPECT_EQ(prompts().texts().size(), c.asked ? 1 : 0);
        if (c.imported) {
            EXPECT_EQ(status(), QStringLiteral("Импортировано точек: ") + QString::number(count));
            continue;
        }
        EXPECT_EQ(status(), QStringLiteral("Импорт не выполнен."));
        EXPECT_EQ(columnOf("ЧУТочки", 2), QStringList{"н1"});
        EXPECT_FALSE(doc().modified());
    }
}

// A drawing long enough to be written in several steps: the window turns and its progress runs
// to the end without a cancel, and the rows are those the import writes at once without a
// window. A closed figure crosses the steps: its closing row repeats its first point.
TEST_F(CoordinateImport, ALongWriteGoesInStepsAndGivesTheSameRows)
{
    focusTable("ЧУТочки");
    document::FlexGrid& g = grid("ЧУТочки");
    // Builds one LWPOLYLINE whose first coordinate grows by 0.37 at each vertex, while the second
    // runs through 13 values. For i = 14 and x0 = 1000 the vertex is 1005.180, 2001.500.
    // Neighbouring vertices never coincide, and the flag 70 tells whether the figure is closed.
    const auto polyline = [](int count, bool closed, double x0) {
        QByteArray dxf = QByteArray("0\nLWPOLYLINE\n70\n") + (closed ? "1\n" : "0\n");
        for (int i = 0; i < count; ++i)
            dxf += "10\n" + QByteArray::number(x0 + i * 0.37, 'f', 3) + "\n20\n"
                   + QByteArray::number(2000 + (i % 13) * 1.5, 'f', 3) + "\n";
        return dxf;
    };
    // Each figure is longer than one step by 2,000 rows, so the two together need more than two
    // full steps and a step boundary falls inside a figure.
    const int open = coordinate_import::WriteStepRows + 2000;
    const int closed = coordinate_import::WriteStepRows + 2000;
    const QByteArray bytes = "0\nSECTION\n2\nENTITIES\n" + polyline(open, false, 1000) + polyline(closed, true, 50000)
                             + "0\nENDSEC\n0\nEOF\n";
    const QString path = file("steps.dxf", bytes);
    // The focus and the next point number are taken before the import. The second, direct write
    // must find the same table and begin at the same number, and the rows the first import adds
    // would change that number.
    const coordinate_import::ImportFocus focus{window->selectedSectionKey(), window->selectedSectionCopy(),
                                               window->activeControlName(), window->activeControlCode(),
                                               window->editedGridCode()};
    const int nextNumber = drawing::НомерТочкиБольш(doc());

    // The window's loop turns while the rows are written: a timer ticks between two reports.
    int turnsWhileWriting = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&turnsWhileWriting] {
        const auto& reports = prompts().progressReports();
        // Counts a turn only when the latest report belongs to the write, which cannot be
        // cancelled, and is not yet at its end. Turns of the loop during the reading or in the
        // dialogs prove nothing here.
        if (!reports.empty() && !reports.back().cancellable && reports.back().done < reports.back().total)
            ++turnsWhileWriting;
    });
    tick.start();
    prompts().clear();
    prompts().answerOpenFiles({path}, 5).answer(Answer::Yes);
    runImport(QString(), {ok("frmImKoor"), ok("frmXMLDial")});
    tick.stop();
    EXPECT_EQ(status(), QStringLiteral("Импортировано точек: ") + QString::number(open + closed));
    EXPECT_GT(turnsWhileWriting, 0);

    // The post-processing's window: its four steps may be cancelled, then the write's reports
    // without a cancel, in several steps, up to the end.
    ASSERT_FALSE(prompts().progressTexts().empty());
    // The reading has its own window first, so the post-processing and the write are looked for in
    // the last one. Reports of other windows are left out below, as their counts have totals of
    // their own.
    const int last = int(prompts().progressTexts().size()) - 1;
    EXPECT_EQ(prompts().progressTexts()[last], QStringLiteral("Идет импорт координат..."));
    std::vector<platform::ScriptedPrompts::ProgressReport> writing;
    for (const auto& r : prompts().progressReports()) {
        if (r.window != last)
            continue;
        if (r.cancellable)
            EXPECT_TRUE(writing.empty()) << "no cancel once the write began";
        else
            writing.push_back(r);
    }
    ASSERT_GE(writing.size(), 4u);
    for (size_t i = 1; i < writing.size(); ++i) {
        // One total for the whole write and a count that grows at every report: the bar neither
        // jumps back nor starts again at a step.
        EXPECT_EQ(writing[i].total, writing[0].total);
        EXPECT_GT(writing[i].done, writing[i - 1].done);
    }
    EXPECT_EQ(writing.back().done, writing.back().total);

    const auto cells = [](const document::FlexGrid& t) {
        std::vector<std::pair<QString, int>> out;
        for (int r = 0; r < t.rows(); ++r)
            for (int c = 0; c < t.cols(); ++c)
                out.emplace_back(t.textMatrix(r, c), t.picture(r, c).index);
        return out;
    };
    // The rest of each cell's look: its picture's list and alignment, its colours.
    const auto looks = [](const document::FlexGrid& t) {
        std::vector<std::array<qint64, 4>> out;
        for (int r = 0; r < t.rows(); ++r)
            for (int c = 0; c < t.cols(); ++c)
                out.push_back(
                    {t.picture(r, c).imageList, t.pictureAlignment(r, c), t.backColor(r, c), t.foreColor(r, c)});
        return out;
    };
    // Both are copies. They have to be made before the table is cleared, because the direct write
    // goes into the same grid and g refers to it.
    const auto shownLooks = looks(g);
    const auto shown = cells(g);
    // Guards the comparison at the end: two tables left empty would be equal as well.
    ASSERT_GT(g.rows(), open + closed);

    // The same drawing written at once by the import itself, with the dialogs' choices.
    g.setRows(2);
    doc().ОчиститьТаблицу(&g);
    // The dialogs were accepted, so their choices now stand in the start values. Using these keeps
    // the second write to the same options; only the next number is put back to what it was before
    // the first import, and never below 1.
    drawing::InsertionOptions options = coordinate_import::importStartValues().insertion;
    options.NextPointNumber = std::max(1, nextNumber);
    const coordinate_import::TargetCheck check = coordinate_import::findImportTarget(doc(), focus);
    ASSERT_TRUE(check.target);
    coordinate_import::ReadContext context;
    context.OneNumberForCoincident = options.OneNumberForCoincident;
    context.SkipPointsOnVertices = options.SkipPointsOnVertices;
    context.HasRadiusColumn = check.target->columns.radius > 0;
    context.HasNoteColumn = check.target->columns.note > 0;
    // The project's own points are gathered only when coinciding points are to share a number;
    // otherwise the pool is empty. The context holds its address, so the pool has to stay alive
    // while the file is read.
    drawing::PointArray pool = options.OneNumberForCoincident
                                   ? coordinate_import::programPointPool(doc(), check.target->sectionKey)
                                   : drawing::PointArray();
    context.ProgramPoints = &pool;
    coordinate_import::DxfResult read = coordinate_import::readDxf(bytes, context);
    coordinate_import::ImportRun run(options, QStringLiteral(".dxf"));
    run.styles = &coordinate_import::importStartValues().style;
    // Rounding is handed in as a function over a range of rows, which lets the writer apply it to
    // the rows it has just filled.
    run.roundRows = [this](int code, int first, int last) { editor::fields::roundTableRows(doc(), code, first, last); };
    ASSERT_EQ(coordinate_import::writeImportedPoints(doc(), *check.target, read.list, run), open + closed);
    EXPECT_TRUE(read.list.points.empty()) << "the list is let go once written";
    EXPECT_TRUE(shown == cells(g));
    EXPECT_TRUE(shownLooks == looks(g));
}

TEST_F(CoordinateImport, GeodeticBaseWithoutStylesAndAVersion03Project)
{
    focusTable("ИДГеоОснова");
    // No styles dialog for a section that does not draw; cancelling the styles elsewhere still
    // imports (below).
    runImport(file("a.csv", ansi("100;200\n110;200\n")), {ok("frmImKoor")});
    EXPECT_EQ(status(), QStringLiteral("Импортировано точек: 2"));
    // Two points are closed like a contour: the northern one, 110, comes first, then 100, then 110
    // again, so two points make three rows.
    EXPECT_EQ(columnOf("ИДГеоОснова", 4), (QStringList{"110.00", "100.00", "110.00"}));

    // The switch, the reminder of version 06 and the notice.
    prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    for (QAction* a : window->Версия()->actions())
        if (a->text() == u"Версия 03")
            a->trigger();
    prompts().clear();
    // Stops the test if the switch did not take place, as the rest would otherwise pass or fail on
    // the wrong version of the document.
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 3);
    focusTable("ЧУТочки");
    runImport(file("b.tob", ansi("1 100 200\n2 110 200\n")), {ok("frmImKoor"), cancel("frmXMLDial")}, 8);
    EXPECT_EQ(status(), QStringLiteral("Импортировано точек: 2"));
    EXPECT_EQ(columnOf("ЧУТочки", 2), (QStringList{"2", "1", "2"}));
    EXPECT_EQ(columnOf("ЧУТочки", 5), (QStringList{"", "", ""})) << "the styles dialog cancelled";
}

TEST_F(CoordinateImport, OptionsAreRememberedAsTheDialogSays)
{
    focusTable("ЧУТочки");
    const QString tob = file("a.tob", ansi("1 100 200\n2 110 200\n"));
    runImport(tob,
              {with<coordinate_import::frmImKoor>([](coordinate_import::frmImKoor& d) {
                   d.Check1[3]->click();
                   d.Option4[2]->click();
                   d.Check2->click();
                   d.OKButton->click();
               }),
               ok("frmXMLDial")},
              8);
    // The file's first row is "1 100 200". With the exchange ticked, 200 lands in the X column,
    // which shows that the option worked in this run and was not just stored for the next.
    EXPECT_TRUE(columnOf("ЧУТочки", 3).first().startsWith(u"200")) << "X and Y swapped";
    runImport(tob, {with<coordinate_import::frmImKoor>([](coordinate_import::frmImKoor& d) {
                  EXPECT_TRUE(d.Check1[3]->isChecked());
                  EXPECT_TRUE(d.Option4[0]->isChecked()) << "the prefix starts afresh";
                  EXPECT_TRUE(d.Check2->isChecked());
                  // The two points just imported bear the numbers 1 and 2, so the dialog proposes
                  // 3. This value comes from the document and not from what was typed before.
                  EXPECT_EQ(d.Text1->text(), QStringLiteral("3"));
                  d.CancelButton->click();
              })},
              8);
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("vil")),
              QStringLiteral("1"));
}

} // namespace import_scenario
