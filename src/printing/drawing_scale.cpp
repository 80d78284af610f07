#include "printing/drawing_scale.h"

#include "calculation/calculation.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "drawing/collect_drawing.h"
#include "drawing/point_lists.h"
#include "frame/names.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "printing/printed_documents.h"
#include "printing/standard_templates.h"
#include "printing/template_frames.h"
#include "printing/template_lookup.h"

#include <cmath>
#include <optional>

namespace kvx::printing {

using calculation::CalculationContext;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

const QString& NotCalculated = calculation::ScaleNotCalculatedStatus;

void warn(CalculationContext& ctx, const QString& text)
{
    ctx.prompts.message(text, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
}

// The application of a template kind; nullopt for a kind that cannot be measured.
std::optional<PrintApplication> applicationOf(const QString& kind)
{
    if (kind == u"DOT")
        return PrintApplication::Word;
    if (kind == u"OTT")
        return PrintApplication::Writer;
    if (kind == u"XLT")
        return PrintApplication::Excel;
    return std::nullopt;
}

// The extent of the points and the registered raster; nullopt, with the refusal said, when there
// is nothing to measure.
std::optional<drawing::Extent> drawingExtent(CalculationContext& ctx, int section, int copy)
{
    drawing::DrawingData data;
    const drawing::CollectOutcome collected = drawing::CollectDrawingData(ctx.doc, section, copy, data);
    const drawing::PointArray& points = data.DrawingPointArray;
    const document::RasterRecord* raster = document::RasterTable().find(section, copy);
    const bool registered = raster && raster->Registered;
    if (!registered) {
        QString refusal;
        // The points themselves: a circle drawn round a single point does not make it two.
        const drawing::Extent own = drawing::PointsBox(points, 0, int(points.size()) - 1);
        if (!collected.PointsFound)
            refusal = QStringLiteral("В таблицах нет ни одной точки, расчет масштаба невозможен.");
        else if (own.minX == own.maxX && own.minY == own.maxY)
            refusal = QStringLiteral("В таблице найдена только одна точка, расчет масштаба невозможен.");
        if (!refusal.isEmpty()) {
            warn(ctx, refusal);
            ctx.showStatus(NotCalculated);
            return std::nullopt;
        }
    }
    drawing::Extent e;
    if (!points.empty()) {
        int last = -1;
        e = drawing::PointsExtent(points, 0, last, data.DrawingLineArray);
    }
    if (registered)
        drawing::widenByRaster(e, *raster);
    return e;
}

using FrameReader = void (*)(const QString&, int, double&, double&, const QStringList&, const QStringList&);

void readFrame(PrintApplication application, const QString& path, int section, double& width, double& height,
               const QStringList& keys, const QStringList& words)
{
    const FrameReading r = readDrawingFrame(path, application, definitions::definitions().SectionKeys.value(section),
                                            {keys, words}, {width, height});
    if (!r.failure.isEmpty())
        platform::prompts().information(r.failure);
    width = r.size.width;
    height = r.size.height;
}

} // namespace

QString templateKindQuestion(bool emptyName)
{
    return QStringLiteral("Для шаблона какого приложения подсчитать масштаб?\r"
                          "Нажмите: \"Да\" - Microsoft Word, \"Нет\" - LibreOffice Writer,\r"
                          "\"Отмена\" - Microsoft Excel")
           + (emptyName ? QStringLiteral(" (по умолчанию шаблон ЧертежА2.xlt)") : QString()) + u'.';
}

double twoSignificantDigitsUp(double s)
{
    int k = 0;
    while (s >= 100 && std::isfinite(s)) {
        s /= 10;
        ++k;
    }
    if (s != std::floor(s))
        s = std::floor(s) + 1;
    return std::round(std::pow(10.0, k) * s);
}

double rawScaleDenominator(double dX, double dY, double width, double height, double unitsPerMetre)
{
    const double widthM = width / unitsPerMetre;
    const double heightM = height / unitsPerMetre;
    return height / width > dX / dY ? dY / widthM : dX / heightM;
}

void CalculateDrawingScale(CalculationContext& ctx, int code)
{
    document::Document& doc = ctx.doc;
    const definitions::DefinitionStore& defs = doc.definitions();
    ctx.showStatus(QStringLiteral("Идет расчет масштаба..."));
    const FrameMarkers markers = frameMarkers(defs.SchemaVersionCode);
    const int row = document::fieldRowOf(code);
    const int copy = document::copyOf(code);
    const int section = defs.НомерРаздела(defs.SectionKey.value(row));

    const QString name = namedTemplate(doc, section, copy);
    QString kind = platform::Files::extension(name).toUpper();
    if (kind.isEmpty()) {
        switch (ctx.prompts.message(templateKindQuestion(name.isEmpty()), MessageIcon::Question,
                                    MessageButtons::YesNoCancel, Answer::None, {})) {
        case Answer::Yes: kind = QStringLiteral("DOT"); break;
        case Answer::No: kind = QStringLiteral("OTT"); break;
        default: kind = QStringLiteral("XLT"); break;
        }
    }
    const std::optional<PrintApplication> application = applicationOf(kind);
    // The program's own templates are there unless the user replaced them, as for a print.
    installStandardTemplates(templatesFolder());
    const TemplateChoice choice =
        findTemplate(doc, section, copy, application.value_or(PrintApplication::Writer), templatesFolder(), kind);
    if (!choice.found) {
        warn(ctx, QStringLiteral("Невозможно рассчитать масштаб, так как не найден файл шаблона: ") + choice.path
                      + QStringLiteral(". Проверьте имя файла шаблона, а также наличие файла в папке \"")
                      + frame::TemplatesFolderName + QStringLiteral("\" в папке программы (либо в другой папке)."));
        ctx.showStatus(NotCalculated);
        return;
    }
    if (!application) {
        warn(ctx, QStringLiteral("Невозможно рассчитать масштаб, так как тип указанного файла шаблона не подходит для "
                                 "печати: ")
                      + kind);
        ctx.showStatus(NotCalculated);
        return;
    }

    const std::optional<drawing::Extent> extent = drawingExtent(ctx, section, copy);
    if (!extent)
        return;
    double dX = std::abs(extent->maxX - extent->minX);
    double dY = std::abs(extent->maxY - extent->minY);
    if (dX == 0)
        dX = 1;
    if (dY == 0)
        dY = 1;

    double width = 0;
    double height = 0;
    FrameReader reader = ЧертежРазмерOO;
    if (*application == PrintApplication::Word)
        reader = ЧертежРазмерWord;
    else if (*application == PrintApplication::Excel)
        reader = ЧертежРазмерExcel;
    reader(choice.path, section, width, height, markers.sectionKeys, markers.words);
    const double scale =
        width == 0 || height == 0
            ? 0
            : twoSignificantDigitsUp(rawScaleDenominator(dX, dY, width, height, frameUnitsPerMetre(*application)));
    // A frame too small to measure (a size of 1e-300 mm) is one of no size.
    if (scale <= 0 || !std::isfinite(scale)) {
        ctx.showStatus(NotCalculated);
        warn(ctx, QStringLiteral("В шаблоне не была найдена текстовая рамка, показывающая расположение и размеры "
                                 "чертежа, либо она имеет нулевой размер. Проверьте наличие текстовой рамки в шаблоне, "
                                 "в рамке должно быть указано слово \"Чертеж\"."));
        return;
    }

    const QString text = QString::number(scale, 'f', 0);
    const document::ElementHandle field = doc.Элемент(code);
    if (field.text() != text && field.setText(text))
        ctx.markModified();
    ctx.showStatus(QStringLiteral("Масштаб рассчитан: ") + text);
}

void ЧертежРазмерWord(const QString& path, int section, double& width, double& height, const QStringList& keys,
                      const QStringList& words)
{
    readFrame(PrintApplication::Word, path, section, width, height, keys, words);
}

void ЧертежРазмерExcel(const QString& path, int section, double& width, double& height, const QStringList& keys,
                       const QStringList& words)
{
    readFrame(PrintApplication::Excel, path, section, width, height, keys, words);
}

void ЧертежРазмерOO(const QString& path, int section, double& width, double& height, const QStringList& keys,
                    const QStringList& words)
{
    readFrame(PrintApplication::Writer, path, section, width, height, keys, words);
}

} // namespace kvx::printing
