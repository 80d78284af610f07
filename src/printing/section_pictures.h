#pragma once
// The picture of a graphic section: the field "КР" + section key + "Чертеж" names a picture file
// (a bare name for a file of the program's "Растры" folder, else its full path) that the printed
// document takes in place of the drawing frame's plan. Choosing the file ("Обзор..." of the
// field), and putting the picture into a printed document, fitted into the frame or stretched.
//
//     BrowseSectionImage(doc, code, QString(), prompts(), userPaths().sOpenRisPath);
//     InsertPictureIntoWriterDocument(pictures, page, doc, section, copy, suffix, {0, 0, w, h}, &text);

#include "printing/office_drawing.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kvx::document {
class Document;
}
namespace kvx::platform {
class Prompts;
}

namespace kvx::printing {

// Left, top, width and height of the area a picture fills, in the page's units.
using PictureFrame = std::array<double, 4>;

// A picture of w by h fitted into the frame, centred across the side it does not fill.
PictureFrame FitPictureIntoFrame(double w, double h, const PictureFrame& frame);

// The filters of a picture chooser: every file, then the pictures of the extension asked for,
// or of every kind the printed documents take (the formats one by one after them).
QStringList PictureFilters(const QString& extension);

// "Растры" in the program folder.
QString rasterFolder();

// The picture file of the copy: the path its field names (a bare name read in "Растры"), empty
// when the frame has no size, the field is missing or empty, or the file is not there (said to
// the user). An empty suffix becomes "Чертеж", in the caller's variable too.
QString sectionPicturePath(document::Document& doc, int section, int copy, QString& suffix, const PictureFrame& frame);

// The picture into the Writer page (or the text object), fitted into the frame.
void InsertPictureIntoWriterDocument(OfficeDrawingDocument& document, ShapeTarget& page, document::Document& doc,
                                     int section, int copy, QString& suffix, const PictureFrame& frame,
                                     ShapeTarget* textObject);

// The page of a Word document: where shapes go and its margins, which positions of a picture
// are given without (they are relative to the text area).
struct WordPage {
    ShapeTarget& shapes;
    double LeftMargin = 0;
    double TopMargin = 0;
};
// The picture behind the text: stretched over the frame, or fitted into it.
void InsertPictureIntoWordDocument(OfficeDrawingDocument& document, WordPage& page, document::Document& doc,
                                   int section, int copy, QString& suffix, const PictureFrame& frame, bool stretch);

// The chooser of the field's picture (`extension` "pdf" or "jpg" for fields of that kind, empty
// for a section's picture field); `remembered` is the user's last picture folder. The program's
// current directory is never changed.
void BrowseSectionImage(document::Document& doc, int code, const QString& extension, platform::Prompts& prompts,
                        QString& remembered);

// "ImpPicMI": what the program says in place of the MapInfo window import.
QString mapInfoPictureUnavailableText();
void ImportMapInfoWindowImage(platform::Prompts& prompts);

} // namespace kvx::printing
