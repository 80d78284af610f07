// F9 on the plan's "Масштаб 1:" in the program as started: the points of a version-06 plan
// measured against the frame of the program's own Writer template, and a template that is not
// there, which leaves the field as it was.

#include "printing/odf_fixture.h"
#include "program_fixture.h"

#include <QScrollBar>

using namespace kvx;
using kvx::test::S;
using platform::Answer;

namespace {

class DrawingScaleScenario : public test::ProgramTest {
protected:
    // The focus in a field of the shown section, its row scrolled into the page.
    void focusField(const char* id)
    {
        const int r = row(id);
        const QString key = doc().definitions().SectionKey.value(r);
        int first = r;
        while (first > 0 && doc().definitions().SectionKey.value(first - 1) == key)
            --first;
        window->pages().VS1()->setValue(r - first);
        QApplication::processEvents();
        auto* field = qobject_cast<QWidget*>(doc().Элемент(r).widget());
        ASSERT_NE(field, nullptr) << id;
        field->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(window->activeControlCode(), r) << id;
    }
};

TEST_F(DrawingScaleScenario, F9OnThePlansScale)
{
    start();
    showSection("План");
    // The plan's points as an import leaves them: X 0 ... 30 m, Y 0 ... 60 m.
    document::FlexGrid* points = doc().Элемент(row("ЧУТочки")).grid();
    ASSERT_NE(points, nullptr);
    points->setRows(4);
    const char* rows[][3] = {{"1", "0.00", "0.00"}, {"2", "30.00", "60.00"}, {"3", "0.00", "60.00"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            points->setTextMatrix(r + 1, c + 2, S(rows[r][c]));
    doc().setModified(false);

    focusField("ЧУМасштаб");
    test::prompts().answer(Answer::No); // Writer: "План2017.ott", a frame of 170 × 200 mm
    key(Qt::Key_F9);
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts()[0].startsWith(S("Для шаблона какого приложения подсчитать масштаб?")));
    EXPECT_EQ(doc().Элемент(row("ЧУМасштаб")).text(), S("360"));
    EXPECT_EQ(window->statusText(), S("Масштаб рассчитан: 360"));
    EXPECT_TRUE(window->windowTitle().contains(S("* - "))) << window->windowTitle().toStdString();

    // A template the folder does not hold: said, and the scale stays.
    doc().Элемент(row("ШБПлан")).setText(S("Мой план.ott"));
    focusField("ЧУМасштаб");
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    key(Qt::Key_F9);
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Невозможно рассчитать масштаб, так как не найден файл шаблона: ") + programFolder
                          + S("/Шаблоны КВХ/Мой план.ott. Проверьте имя файла шаблона, а также наличие файла в папке "
                              "\"Шаблоны КВХ\" в папке программы (либо в другой папке).")});
    EXPECT_EQ(doc().Элемент(row("ЧУМасштаб")).text(), S("360"));
    EXPECT_EQ(window->statusText(), S("Масштаб не был рассчитан."));
}

} // namespace
