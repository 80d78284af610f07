// Inserting a raster from a file and registering it by two points, in the program as started.
#include "viewer/viewer_fixture.h"
#include "viewer/widgets/frm_im_pic.h"
#include "viewer/widgets/raster_insertion.h"

#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "project/project_file.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace kvx;
using platform::Answer;
using test::prompts;

namespace {

// Drives raster insertion through the real window, with scripted answers in place of the user.
// Answers are queued before the command that asks for them, because the command runs to its end
// inside one call. The helpers make picture files, ready-made records and clicks, and the tests
// then read the record of copy 1 of "План", the status bar and the prompts shown.
class RasterInsertion : public test::ViewCommand {
protected:
    int plan() const { return doc().definitions().НомерРаздела(QStringLiteral("План")); }
    // Returns a reference into the shared raster table, so tests both arrange and check the live
    // record through it. The pointer from find is dereferenced directly, so copy 1 of "План" must
    // have a record.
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
            // The file exists and begins with the BMP signature but no valid header follows, so it
            // gets past the existence check and fails only when the picture is loaded.
            EXPECT_TRUE(platform::Files().writeBytesAtomically(path, QByteArray("BM not a picture")));
        }
        return path;
    }
    void insert() { viewer::InsertSectionRaster(*window); }

    // The copy dialog, when it shows: its entries into `captions`, entry `index` chosen by OK.
    static void chooseInCopyDialog(int index, QStringList& captions)
    {
        // The copy dialog is modal and blocks the command that opens it, so this must be called
        // before that command. The timer fires inside the dialog's own event loop and deletes
        // itself after the first hit. It holds captions by reference, so the caller's list must
        // outlive it.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, index, &captions] {
            // The cast gives null when no modal window is up or when it is another dialog; the
            // timer then simply tries again 10 ms later.
            auto* d = qobject_cast<viewer::frmImPic*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before the click below, so that a later tick cannot answer the same dialog
            // twice.
            poll->stop();
            poll->deleteLater();
            for (int i = 0; i < d->Cm1()->count(); ++i)
                captions.append(d->Cm1()->itemText(i));
            d->Cm1()->setCurrentIndex(index);
            // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent
            // by hand for the dialog to see the selection.
            emit d->Cm1()->activated(index);
            d->OKButton()->click();
        });
        poll->start();
    }
    static document::RasterRecord registered(double minX, const QString& file)
    {
        // Only minX and the file name differ between these records, which lets a test tell by
        // WorldMinX which one was copied.
        document::RasterRecord r;
        r.Registered = true;
        r.FileName = file;
        r.WorldMinX = minX;
        r.WorldMaxX = minX + 100;
        r.PictureHeight = r.PictureWidth = 100;
        return r;
    }

    // A release at a picture position and its typed coordinates.
    static void click(viewer::frmView& v, double h, double up)
    {
        // Press and release fall on the same position, so the pair is a click and not a drag.
        v.Pic1_MouseDown(1, h, up);
        v.Pic1_MouseUp(1, h, up);
    }
};

} // namespace

// Goes from the earliest refusal to the latest. The record survives until an existing file has
// been picked; after that the old registration is gone even if the new picture fails to load.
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
    // Yes agrees to the replacement, but the empty file list is a cancelled file dialog. The old
    // registration must still be there, so agreeing alone deletes nothing.
    prompts().answer(Answer::Yes).answerOpenFiles({});
    insert();
    EXPECT_EQ(window->statusText(), "Растр не вставлен.");
    EXPECT_EQ(prompts().shown().back().file.title, "Вставить растр");
    EXPECT_EQ(prompts().shown().back().file.filters, (QStringList{"Растры (*.bmp *.jpg *.gif)", "Все файлы (*)"}));
    EXPECT_TRUE(record().Registered);
    EXPECT_EQ(record().FileName, "/прежний.bmp");

    // A picked name that does not exist is refused with a message, again before the record is
    // touched.
    prompts().answer(Answer::Yes).answerOpenFiles({programFolder + QStringLiteral("/нет.bmp")}).answer(Answer::Ok);
    insert();
    EXPECT_EQ(lastText(), "Файл не существует.");
    EXPECT_TRUE(record().Registered);

    // A picture that cannot be read: the viewer's load error, nothing registered.
    const QString bad = picture("битый.bmp", false);
    prompts().answer(Answer::Yes).answerOpenFiles({bad}).answer(Answer::Ok);
    insert();
    // Only the start is compared, because the message ends with the loader's own error text.
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Произошла ошибка при вставке растра. Возможно файл растра не "
                                                     "соответствует формату. Ошибка: ")));
    // Unlike the refusals above, this one comes after the record was reset for the new file: it
    // holds the new name but is not registered.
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
    // The title is renewed after the flag is cleared, so the star looked for later comes from the
    // registration.
    window->ЗаголовокОкна();
    const QString path = picture("план.bmp");
    prompts().answerOpenFiles({path});
    // The first function opens the viewer, the second works in it while it is open; the checks
    // after the call see what remains once it has closed.
    viewThrough(
        [&] { insert(); },
        [&](viewer::frmView& v) {
            EXPECT_EQ(v.windowTitle(), "План - Вставка растра");
            EXPECT_EQ(v.Pic0().size(), QSize(800, 1000));
            EXPECT_EQ(record().PictureHeight, 1000);
            // X is the vertical axis here: the readout shows the second position, 40, not 12.5.
            v.Pic1_MouseMove(0, 12.5, 40);
            EXPECT_EQ(v.SB2(1)->text(), "X = 40 пиксел");

            prompts().answerInput(std::nullopt); // Cancel: no point
            click(v, 100, 100);
            EXPECT_EQ(v.RegistrationClicks, 0);
            // The empty text and "abc" are both rejected and X is asked again, so 5000 is the
            // first value accepted; the next answer, 2000, is Y.
            prompts().answerInput(QString()).answerInput(QStringLiteral("abc")).answerInput(QStringLiteral("5000"));
            prompts().answerInput(QStringLiteral("2000"));
            click(v, 100, 100);
            EXPECT_EQ(v.RegistrationClicks, 1);
            EXPECT_EQ(record().RefWorldX[0], 5000);

            // A pair too close vertically is refused and starts over.
            prompts().answerInput(QStringLiteral("5049")).answerInput(QStringLiteral("2400")).answer(Answer::Yes);
            prompts().answer(Answer::Ok);
            // This click is 800 across from the first but only 49 up (149 - 100), so it is the
            // vertical distance that is refused. The refusal comes after the Yes, and its message
            // takes the Ok.
            click(v, 900, 149);
            EXPECT_TRUE(lastText().contains(QStringLiteral("по вертикали")));
            EXPECT_EQ(v.RegistrationClicks, 0);

            // The refusal dropped both points, so the first one has to be clicked and typed again.
            prompts().answerInput(QStringLiteral("5000")).answerInput(QStringLiteral("2000"));
            click(v, 100, 100);
            prompts().answerInput(QStringLiteral("5300")).answerInput(QStringLiteral("2400,5")).answer(Answer::Yes);
            // The points are 300 apart vertically (400 - 100) and 300 in X (5300 - 5000), so one
            // pixel is one unit. The picture's lower edge is then 5000 - 100 = 4900, and its upper
            // edge, 1000 pixels higher, 5900. The typed Y also shows that a decimal comma is
            // accepted.
            click(v, 900, 400);
            EXPECT_FALSE(drawing::drawingData().ViewerRasterMode);
            EXPECT_TRUE(record().Registered);
            EXPECT_DOUBLE_EQ(record().WorldMinX, 4900);
            EXPECT_DOUBLE_EQ(record().WorldMaxX, 5900);
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
            // The plan over the picture: both are on the image.
            const QImage& img = v.drawnImage();
            bool yellow = false;
            // The picture is one solid yellow, so sampling every fourth pixel is enough, and the
            // scan stops at the first match.
            for (int y = 0; y < img.height() && !yellow; y += 4)
                for (int x = 0; x < img.width() && !yellow; x += 4)
                    yellow = img.pixel(x, y) == qRgb(255, 255, 0);
            EXPECT_TRUE(yellow);
            EXPECT_TRUE(v.SB2(3)->text() == "Готово.");
        });
    EXPECT_EQ(record().FileName, path);
    EXPECT_EQ(window->statusText(), "Готово.");
    // The folder of the picked picture is remembered for the next time.
    EXPECT_EQ(platform::Files::parentFolder(path), frame::userPaths().sOpenRisPath);
    // Nothing is left in the queue, so every scripted question was really asked.
    EXPECT_EQ(prompts().pending(), 0u);
}

// From another copy of the project: "План" and "План (3)" are listed, the second is copied and
// the project is modified.
TEST_F(RasterInsertion, CopiesFromAnotherCopy)
{
    selectTab("План");
    // Three copies are counted but only the third is marked as added, so copy 2 must stay out of
    // the list although it has a registered record.
    doc().sectionCopies().setCopyCount(plan(), 3);
    doc().sectionCopies().setAdded(plan(), 3, true);
    record() = registered(100, picture("один.bmp"));
    const QString third = picture("три.bmp");
    *document::RasterTable().find(plan(), 3) = registered(300, third);
    *document::RasterTable().find(plan(), 2) = registered(200, third); // copy 2 is not added
    doc().setModified(false);
    window->ЗаголовокОкна();
    QStringList captions;
    // Yes replaces the raster already registered in copy 1; Ok closes the final message.
    prompts().answer(Answer::Yes).answer(Answer::Ok);
    // The index is a place in the list, not a copy number: entry 1 is copy 3, because copy 2 is
    // skipped.
    chooseInCopyDialog(1, captions);
    window->Toolbar1_ButtonMenuClick(window->menuItem(QStringLiteral("Open"), QStringLiteral("VstPic")));
    EXPECT_EQ(captions, (QStringList{"План", "План (3)"}));
    EXPECT_EQ(record(), *document::RasterTable().find(plan(), 3));
    EXPECT_EQ(lastText(), "Растр зарегистрирован в данном разделе.");
    EXPECT_EQ(window->statusText(), "Растр зарегистрирован.");
    EXPECT_TRUE(doc().modified());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
}

TEST_F(RasterInsertion, CopiesFromAProjectFile)
{
    selectTab("План");
    const QString folder = test::freshFolder(QStringLiteral("other"));
    const auto write = [&](const char* name, const QStringList& lines) {
        const QString path = folder + u'/' + QString::fromUtf8(name);
        EXPECT_TRUE(platform::Files().writeBytesAtomically(path, platform::TextCodec::encodeLines(lines)));
        return path;
    };
    // Section, copy and minimum X vary and the rest is fixed, so WorldMinX alone shows which row
    // was taken.
    const auto raster = [](const char* key, const char* copy, const char* minX) {
        return QStringLiteral("\"Растр\",\"%1\",\"%2\",\"100\",\"100\",\"%3\",\"5900\",\"1950\",\"2350\","
                              "\"5000\",\"2000\",\"100\",\"100\",\"5300\",\"2400\",\"400\",\"900\",\"/план.bmp\"")
            .arg(QString::fromUtf8(key), QString::fromUtf8(copy), QString::fromUtf8(minX));
    };

    prompts().answerOpenFiles({folder + QStringLiteral("/нет.kvx")}).answer(Answer::Ok);
    viewer::CopyRasterFromProjectFile(*window);
    EXPECT_EQ(lastText(), "Файл не найден.");

    // The file has a section row but no raster row, so the command warns and opens no copy dialog.
    const QString none = write("пустой.kvx", {"\"Раздел\",\"План\",\"1\",\"1\""});
    prompts().answerOpenFiles({none}).answer(Answer::Ok);
    viewer::CopyRasterFromProjectFile(*window);
    EXPECT_EQ(lastText(), "В данном плане нет зарегистрированных растров, которые можно было бы скопировать в этот "
                          "раздел.");
    EXPECT_EQ(window->statusText(), "Готово.");
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(record().Registered);

    // Of the four raster rows two are offered: copy 0 appears as plain "План" and copy 3 as "План
    // (3)". Copy 999 and the unknown section are left out, and the empty line does no harm. Entry
    // 1 is therefore the row with 4300.
    const QString other = write("другой.kvx", {"\"Раздел\",\"План\",\"3\",\"1\",\"0\",\"1\"",
                                               raster("План", "0", "4100"), "", raster("План", "3", "4300"),
                                               raster("План", "999", "4900"), raster("Нет такого", "1", "4800")});
    QStringList captions;
    prompts().answerOpenFiles({other}).answer(Answer::Ok);
    chooseInCopyDialog(1, captions);
    viewer::CopyRasterFromProjectFile(*window);
    EXPECT_EQ(captions, (QStringList{"План", "План (3)"}));
    EXPECT_TRUE(record().Registered);
    EXPECT_EQ(record().WorldMinX, 4300);
    EXPECT_EQ(record().FileName, "/план.bmp");
    // The last prompt is the closing message, so the file dialog is the one before it; the copy
    // dialog is not recorded among the prompts.
    EXPECT_EQ(prompts().shown()[prompts().shown().size() - 2].file.title, "Открыть");
    EXPECT_EQ(project::projectFileState().openFolder, folder);
    EXPECT_TRUE(doc().modified());

    // A registered copy asks first; Нет keeps it and says nothing.
    prompts().answer(Answer::No);
    // No dialog helper is started here: the question comes before the copy dialog, and No ends the
    // command there.
    viewer::CopyRasterFromSection(*window);
    EXPECT_EQ(record().WorldMinX, 4300);
}
