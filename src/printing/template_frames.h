#pragma once
// The text frames of a document template as the application that prints it sees them, read
// from the template's OpenDocument itself: no office program is automated and no macro runs.
// A text frame is a draw:frame holding a draw:text-box, or a drawing shape holding text
// (draw:custom-shape, draw:rect and the like): in the body of a text document, on the active
// sheet of a spreadsheet; the shapes of a group belong to the group and are not frames of their
// own. A Word or Excel template is read from its conversion into OpenDocument.
//
// The drawing frame of a section is a frame whose text, trimmed and in upper case, begins with
// the section's marker word ("Чертеж"); its size is where and how large the plan is drawn.
//
//     std::optional<OdfDocument> t = OdfDocument::fromBytes(bytes);
//     for (const TemplateFrame& f : templateFrames(*t, PrintApplication::Writer))
//         if (marksDrawing(f.text, QStringLiteral("План"), frameMarkers(6))) ... f.node ...
//     FrameReading r = readDrawingFrame(path, PrintApplication::Word, QStringLiteral("План"), frameMarkers(6));

#include "platform/xml.h"
#include "printing/odf_document.h"
#include "printing/template_lookup.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvx::printing {

// Two parallel lists: a frame marks the drawing of section key i when its text begins with word i.
struct FrameMarkers {
    QStringList sectionKeys;
    QStringList words;
};
// "Построения" and "План" in schema version 6, "План" in the others; the word "Чертеж".
FrameMarkers frameMarkers(int schemaVersionCode);

// True when the text, trimmed of spaces and in upper case, begins with the upper-cased word
// paired with `sectionKey` (compared exactly).
bool marksDrawing(const QString& text, const QString& sectionKey, const FrameMarkers& markers);

struct TemplateFrame {
    platform::XmlNode node; // the frame or shape element of content.xml
    QString text;           // as the application reads it; untrimmed
    double width = 0;       // hundredths of a millimetre; 0 when not given as a length
    double height = 0;
};

// The text frames in document order. Word reads a frame's paragraphs without their breaks,
// Writer and Excel with them; Excel reads a shape without text by its alternative text
// (svg:desc, else svg:title).
QList<TemplateFrame> templateFrames(const OdfDocument& document, PrintApplication application);

// Hundredths of a millimetre of an ODF length ("17cm", "6.6925in", "481.9pt", "px", "pc", "mm");
// nullopt for any other text and for a negative length.
std::optional<double> odfLength(const QString& text);

// A frame size in the application's unit: points for Word and Excel, hundredths of a
// millimetre for Writer.
struct FrameSize {
    double width = 0;
    double height = 0;
};

// Frame units per metre of paper: 72 / 2.54 × 100 for Word and Excel, 100000 for Writer.
double frameUnitsPerMetre(PrintApplication application);

// The drawing frame of section `sectionKey` among the frames, from `start`: the width becomes a
// marked frame's width when it is 0 or larger, and the height likewise, each on its own, so the
// result is the smallest width and the smallest height among the marked frames. Stays as
// `start` when no frame is marked.
FrameSize drawingFrameSize(const QList<TemplateFrame>& frames, PrintApplication application, const QString& sectionKey,
                           const FrameMarkers& markers, FrameSize start = {});

struct FrameReading {
    FrameSize size;  // `start` when no frame was found or the template could not be read
    QString failure; // for the user: LibreOffice is missing, or the template was not converted
};

// The drawing frame of the template file at `path` as `application` measures it, from `start`
// as drawingFrameSize. Writer reads only OpenDocument (a damaged file has no frame); Word and
// Excel templates are converted.
FrameReading readDrawingFrame(const QString& path, PrintApplication application, const QString& sectionKey,
                              const FrameMarkers& markers, FrameSize start = {});

} // namespace kvx::printing
