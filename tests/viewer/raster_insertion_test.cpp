// Inserting a raster from a file and registering it by two points, in the program as started.
#include "viewer/raster_insertion.h"
#include "viewer/viewer_fixture.h"

#include "mainwindow/user_paths.h"
#include "platform/files.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>

using namespace kvx;
using platform::Answer;
using test::prompts;

namespace {

class RasterInsertion : public test::ViewCommand {
protected:
    int plan() const { return doc().definitions().НомерРаздела(QStringLiteral("План")); }
    document::RasterRecord& record() const { return *document::RasterTable().find(plan(), 1); }

    // An 800 x 1000 picture, or bytes that are none.
    QString picture(const char* name, bool readable = true)
    {
        const QString path = test::freshFolder(QStringLiteral("pictures")) + u'/' + QString::fromUtf8(name);
        if (readable) {
            QImage img(800, 1000, QImage::Format_RGB32);
            img.fill(Qt::yellow);
            EXPECT_TRUE(img.save(path, "BMP"));
        } else {
            EXPECT_TRUE(platform::Files().writeBytesAtomically(path, QByteArray("BM not a picture")));
        }
        return path;
    }
    void insert() { viewer::InsertSectionRaster(*window); }

    // A release at a picture position and its typed coordinates.
    static void click(viewer::frmView& v, double h, double up)
    {
        v.Pic1_MouseDown(1, h, up);
        v.Pic1_MouseUp(1, h, up);
    }
};

} // namespace

TEST_F(RasterInsertion, RefusalsLeaveTheRecord)
{
    selectTab("Титульный");
    prompts().answer(Answer::Ok);
    insert();
    EXPECT_EQ(lastText(), "В этом разделе нет таблиц с координатами точек, поэтому в растре нет необходимости. "
                          "Выберите другой раздел и повторите операцию.");
    EXPECT_EQ(window->statusText(), "Растр не вставлен.");

    selectTab("План");
    record().Registered = true;
    record().FileName = QStringLiteral("/прежний.bmp");
    prompts().answer(Answer::No);
    insert();
    EXPECT_EQ(lastText(), "В этом разделе уже существует растр. Удалить его и зарегистрировать новый растр?");
    EXPECT_EQ(window->statusText(), "Вставка растра отменена, оставлен прежний растр.");
    prompts().answer(Answer::Yes).answerOpenFiles({});
    insert();
    EXPECT_EQ(window->statusText(), "Растр не вставлен.");
    EXPECT_EQ(prompts().shown().back().file.title, "Вставить растр");
    EXPECT_EQ(prompts().shown().back().file.filters,
              (QStringList{"Растры (*.bmp *.jpg *.gif)", "Все файлы (*)"}));
    EXPECT_TRUE(record().Registered);
    EXPECT_EQ(record().FileName, "/прежний.bmp");

    prompts().answer(Answer::Yes).answerOpenFiles({programFolder + QStringLiteral("/нет.bmp")}).answer(Answer::Ok);
    insert();
    EXPECT_EQ(lastText(), "Файл не существует.");
    EXPECT_TRUE(record().Registered);

    // A picture that cannot be read: the viewer's load error, nothing registered.
    const QString bad = picture("битый.bmp", false);
    prompts().answer(Answer::Yes).answerOpenFiles({bad}).answer(Answer::Ok);
    insert();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Произошла ошибка при вставке растра. Возможно файл растра не "
                                                     "соответствует формату. Ошибка: ")));
    EXPECT_FALSE(record().Registered);
    EXPECT_EQ(record().FileName, bad);
    EXPECT_EQ(window->statusText(), "Растр не был вставлен.");
}

// Two clicks with typed coordinates and Да: the picture registered, the plan drawn over it,
// the project modified. An empty answer is asked again, Cancel abandons a click, a refused pair
// starts over.
TEST_F(RasterInsertion, RegistersByTwoPoints)
{
    selectTab("План");
    planPoints({{"1", "н1", "5100", "2100"}, {"1", "н2", "5200", "2200"}});
    doc().setModified(false);
    window->ЗаголовокОкна();
    const QString path = picture("план.bmp");
    prompts().answerOpenFiles({path});
    viewThrough([&] { insert(); }, [&](viewer::frmView& v) {
        EXPECT_EQ(v.windowTitle(), "План - Вставка растра");
        EXPECT_EQ(v.Pic0().size(), QSize(800, 1000));
        EXPECT_EQ(record().PictureHeight, 1000);
        v.Pic1_MouseMove(0, 12.5, 40);
        EXPECT_EQ(v.SB2(1)->text(), "X = 40 пиксел");

        prompts().answerInput(std::nullopt);  // Cancel: no point
        click(v, 100, 100);
        EXPECT_EQ(v.RegistrationClicks, 0);
        prompts().answerInput(QString()).answerInput(QStringLiteral("abc")).answerInput(QStringLiteral("5000"));
        prompts().answerInput(QStringLiteral("2000"));
        click(v, 100, 100);
        EXPECT_EQ(v.RegistrationClicks, 1);
        EXPECT_EQ(record().RefWorldX[0], 5000);

        // A pair too close vertically is refused and starts over.
        prompts().answerInput(QStringLiteral("5049")).answerInput(QStringLiteral("2400")).answer(Answer::Yes);
        prompts().answer(Answer::Ok);
        click(v, 900, 149);
        EXPECT_TRUE(lastText().contains(QStringLiteral("по вертикали")));
        EXPECT_EQ(v.RegistrationClicks, 0);

        prompts().answerInput(QStringLiteral("5000")).answerInput(QStringLiteral("2000"));
        click(v, 100, 100);
        prompts().answerInput(QStringLiteral("5300")).answerInput(QStringLiteral("2400,5")).answer(Answer::Yes);
        click(v, 900, 400);
        EXPECT_FALSE(drawing::drawingData().ViewerRasterMode);
        EXPECT_TRUE(record().Registered);
        EXPECT_DOUBLE_EQ(record().WorldMinX, 4900);
        EXPECT_DOUBLE_EQ(record().WorldMaxX, 5900);
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
        // The plan over the picture: both are on the image.
        const QImage& img = v.drawnImage();
        bool yellow = false;
        for (int y = 0; y < img.height() && !yellow; y += 4)
            for (int x = 0; x < img.width() && !yellow; x += 4)
                yellow = img.pixel(x, y) == qRgb(255, 255, 0);
        EXPECT_TRUE(yellow);
        EXPECT_TRUE(v.SB2(3)->text() == "Готово.");
    });
    EXPECT_EQ(record().FileName, path);
    EXPECT_EQ(window->statusText(), "Готово.");
    EXPECT_EQ(platform::Files::parentFolder(path), mainwindow::userPaths().sOpenRisPath);
    EXPECT_EQ(prompts().pending(), 0u);
}
