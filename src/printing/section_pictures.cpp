/*
 * Finds the raster picture chosen for a section copy, fits it into a frame and places it in a
 * Writer or Word document, and lets the user choose that picture. The choice lives in a field of
 * the document as text: a bare file name stands for a file in the raster folder, text with a
 * folder in it is a path. BrowseSectionImage writes the field in that form and sectionPicturePath
 * turns it back into a path. Both insert functions start from that path and place nothing when it
 * is empty.
 */
#include "printing/section_pictures.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "frame/program_window.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QImageReader>
#include <QUrl>

namespace kvx::printing {

using platform::Answer;
using platform::Files;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

void status(const QString& text)
{
    frame::programWindow().showStatus(text);
}

void warn(platform::Prompts& prompts, const QString& text)
{
    prompts.message(text, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
}

// A backslash counts as well as a slash, so "C:\maps\a.png" is taken as a path as it stands and is
// not joined to the raster folder.
bool hasFolder(const QString& path)
{
    return path.contains(u'/') || path.contains(u'\\');
}

// Asks the image reader for the size alone. An unreadable file gives a default QSizeF, whose sides
// are negative, so a caller's test for sides above 0 rejects it too.
QSizeF pictureSize(const QString& path)
{
    QImageReader reader(path);
    const QSize s = reader.size();
    return s.isValid() ? QSizeF(s) : QSizeF();
}

} // namespace

// The filters of the picture chooser: every file, then the pictures of the extension asked for,
// or of every kind the printed documents take.
QStringList PictureFilters(const QString& extension)
{
    // The extension comes without its dot: "png" gives "Изображения png (*.png)" after the filter
    // for every file.
    if (!extension.isEmpty())
        return {QStringLiteral("Все файлы (*.*)"),
                QStringLiteral("Изображения ") + extension + QStringLiteral(" (*.") + extension + u')'};
    return {QStringLiteral("Все файлы (*.*)"),
            QStringLiteral("Все изображения (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.cgm *.pict *.wmf *.pdf)"),
            QStringLiteral("Формат JPEG (*.jpg *.jpeg)"),
            QStringLiteral("Формат PNG (*.png)"),
            QStringLiteral("Точечный рисунок Windows (BMP) (*.bmp)"),
            QStringLiteral("Формат GIF (*.gif)"),
            QStringLiteral("Формат TIFF (*.tif *.tiff)"),
            QStringLiteral("Формат CGM (*.cgm)"),
            QStringLiteral("Macintosh PICT (*.pict)"),
            QStringLiteral("Метафайл Windows (*.wmf)")};
}

// Keeps the picture's proportions and centres it along the side that has room to spare. Frame and
// result are left, top, width, height. The picture's sides and the frame's width must not be 0, as
// they are divided by.
PictureFrame FitPictureIntoFrame(double w, double h, const PictureFrame& frame)
{
    const auto [L, T, W, H] = frame;
    // The picture is relatively taller than the frame, so the height decides. A 100 by 200 picture
    // in the frame {10, 20, 100, 100} becomes 50 wide and lands at {35, 20, 50, 100}.
    if (H / W < h / w) {
        const double width = H * w / h;
        return {L + (W - width) / 2, T, width, H};
    }
    // Here the width decides. A 200 by 100 picture in the same frame becomes 50 high and lands at
    // {10, 45, 100, 50}.
    const double height = W * h / w;
    return {L, T + (H - height) / 2, W, height};
}

QString rasterFolder()
{
    return Files::join(platform::ProgramFolder::path(), QStringLiteral("Растры"));
}

// Returns the path of an existing file, or an empty string. A missing field or an empty value
// passes silently, since a section need not have a picture; a bad frame is told in the status bar,
// and a missing file in a message as well.
QString sectionPicturePath(document::Document& doc, int section, int copy, QString& suffix, const PictureFrame& frame)
{
    if (frame[2] <= 0 || frame[3] <= 0) {
        status(QStringLiteral("Размеры рамки должны быть больше 0."));
        return {};
    }
    // The suffix is the caller's own string, so the default filled in here is visible to the
    // caller after the return.
    if (suffix.isEmpty())
        suffix = QStringLiteral("Чертеж");
    const definitions::DefinitionStore& defs = doc.definitions();
    // The field is looked up by a key joined from "КР", the section's key and the suffix; a
    // negative row means there is no such field.
    const int row = defs.НомерЗакладки(QStringLiteral("КР") + defs.SectionKeys.value(section) + suffix);
    if (row < 0)
        return {};
    // The first copy is addressed by the row itself, later ones by a code made of copy and row.
    const QString value = frame::trimSpaces(doc.Элемент(copy > 1 ? document::elementCode(copy, row) : row).text());
    if (value.isEmpty())
        return {};
    const QString path = hasFolder(value) ? value : Files::join(rasterFolder(), value);
    if (!Files().fileExists(path)) {
        status(QStringLiteral("Файл изображения не найден."));
        warn(platform::prompts(),
             QStringLiteral("Изображение не будет вставлено в документ, т.к. файл не найден: ") + path);
        return {};
    }
    return path;
}

void InsertPictureIntoWriterDocument(OfficeDrawingDocument& document, ShapeTarget& page, document::Document& doc,
                                     int section, int copy, QString& suffix, const PictureFrame& frame,
                                     ShapeTarget* textObject)
{
    const QString path = sectionPicturePath(doc, section, copy, suffix, frame);
    if (path.isEmpty())
        return;
    // An empty path has already been reported where that was needed, so only the size is left to
    // find out.
    const QSizeF size = pictureSize(path);
    OfficePoint position;
    OfficeSize shapeSize;
    if (size.width() > 0 && size.height() > 0) {
        const PictureFrame fit = FitPictureIntoFrame(size.width(), size.height(), frame);
        position = MakePoint(fit[0], fit[1]);
        shapeSize = MakeSize(fit[2], fit[3]);
    }
    PictureOO(document, page, position, shapeSize, QUrl::fromLocalFile(path).toString(), textObject);
    if (!(size.width() > 0 && size.height() > 0))
        status(QStringLiteral("Размеры изображения должны быть больше 0."));
}

void InsertPictureIntoWordDocument(OfficeDrawingDocument& document, WordPage& page, document::Document& doc,
                                   int section, int copy, QString& suffix, const PictureFrame& frame, bool stretch)
{
    const QString path = sectionPicturePath(doc, section, copy, suffix, frame);
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QSize pixels = reader.size();
    // The graphic is loaded into the document first, and the shape then refers to it by the
    // returned URL. An empty URL means the load failed, and it is handled together with an
    // unreadable size.
    const QString url =
        LoadGraphicIntoDocument(document, QUrl::fromLocalFile(path).toString(), QStringLiteral("DBGif"));
    if (!pixels.isValid() || url.isEmpty()) {
        status(QStringLiteral("Неверный формат файла изображения."));
        platform::prompts().message(QStringLiteral("Произошла ошибка вставки изображения в документ из файла: ") + path
                                        + QStringLiteral(". Возможно, такой формат изображения не поддерживается: ")
                                        + Files::extension(path).toUpper() + QStringLiteral(". Ошибка: ")
                                        + QString::number(int(reader.error())) + u' ' + reader.errorString(),
                                    MessageIcon::None, MessageButtons::Ok, Answer::Ok, {});
        return;
    }
    OfficeShape s;
    s.kind = ShapeKind::Graphic;
    s.GraphicUrl = url;
    // Behind the text.
    s.TextWrap = 1;
    s.AnchorType = 2;
    s.LayerID = 0;
    s.LayerName = QStringLiteral("Hell");
    s.inText = true;
    if (stretch) {
        s.Position = MakePoint(frame[0], frame[1]);
        s.Size = MakeSize(frame[2], frame[3]);
    } else {
        const PictureFrame fit = FitPictureIntoFrame(pixels.width(), pixels.height(), frame);
        // The fitted position is counted from the margins: a fitted top of 45 with a top margin of
        // 20 gives 25.
        s.Position = MakePoint(fit[0] - page.LeftMargin, fit[1] - page.TopMargin);
        s.Size = MakeSize(fit[2], fit[3]);
    }
    page.shapes.add(std::move(s));
}

// Lets the user pick a picture for the field `code`. The field is written only after every check
// has passed, so refusing, cancelling or a rejected file leaves the earlier picture in place.
// `remembered` is the caller's last used folder, read and updated here.
void BrowseSectionImage(document::Document& doc, int code, const QString& extension, platform::Prompts& prompts,
                        QString& remembered)
{
    const document::ElementHandle field = doc.Элемент(code);
    const QString current = frame::trimSpaces(field.text());
    const QString program = platform::ProgramFolder::path();
    const QString rasters = rasterFolder();
    QString start;
    if (!current.isEmpty()) {
        if (prompts.message(QStringLiteral("В этот раздел уже было вставлено растровое изображение (картинка). Удалить "
                                           "ранее выбранное изображение и выбрать другой файл?"),
                            MessageIcon::Warning, MessageButtons::YesNo, Answer::Yes, {})
            != Answer::Yes)
            return;
        // The chooser opens where the present picture lies; with an empty field it opens in the
        // folder remembered from the last choice.
        start = hasFolder(current) ? Files::parentFolder(current) : rasters;
    } else {
        start = remembered.isEmpty() ? rasters : remembered;
    }
    status(QStringLiteral("Выберите файл изображения..."));
    const Files files;
    // `remembered` is repaired before `start` because it is the fallback for `start`. The order of
    // preference is the raster folder, then the program folder.
    if (!files.folderExists(remembered)) {
        remembered = rasters;
        if (!files.folderExists(remembered))
            remembered = program;
    }
    if (!files.folderExists(start))
        start = remembered;

    platform::FileRequest request;
    request.title = QStringLiteral("Вставить изображение");
    request.startFolder = start;
    request.fileName = Files::fileName(current);
    request.filters = PictureFilters(extension);
    request.filterIndex = 1;
    const QStringList chosen = prompts.openFiles(request);
    if (chosen.isEmpty()) {
        status(QStringLiteral("Изображение не вставлено."));
        return;
    }
    const QString path = frame::trimSpaces(chosen.first());
    if (path.isEmpty()) {
        status(QStringLiteral("Изображение не вставлено."));
        warn(prompts, QStringLiteral("Изображение не было вставлено."));
        return;
    }
    // Stored before the checks below, so the next chooser opens in this folder even if the file is
    // refused.
    remembered = Files::parentFolder(path);
    const frame::ForbiddenFileNameChar forbidden = frame::FindForbiddenFileNameChar(path);
    if (!forbidden.character.isEmpty()) {
        warn(prompts, QStringLiteral("Обнаружен недопустимый символ в имени файла ") + forbidden.character);
        status(QStringLiteral("Изображение не вставлено."));
        return;
    }
    if (!files.fileExists(path)) {
        status(QStringLiteral("Изображение не вставлено."));
        warn(prompts, QStringLiteral("Файл не существует."));
        return;
    }
    // A file lying directly in the raster folder is stored by name alone, which sectionPicturePath
    // joins to that folder again, so the field stays valid if the program folder moves. Letter
    // case is ignored in the comparison; a file in a subfolder keeps its full path.
    const bool inRasters = Files::parentFolder(path).toUpper() == rasters.toUpper();
    field.setText(inRasters ? Files::fileName(path) : path);
    status(QStringLiteral("Файл изображения успешно выбран."));
}

QString mapInfoPictureUnavailableText()
{
    return QStringLiteral("Импорт изображения из MapInfo недоступен: программа MapInfo Professional не работает в "
                          "Linux. Сохраните окно карты в MapInfo как рисунок и выберите файл кнопкой \"Обзор...\" "
                          "поля рисунка раздела.");
}

// Only shows the explanation; no field is changed, and the user goes on with the file chooser
// instead.
void ImportMapInfoWindowImage(platform::Prompts& prompts)
{
    prompts.information(mapInfoPictureUnavailableText());
}

} // namespace kvx::printing
