#pragma once
// The drawing scale of a drawing section ("План", and "Построения" in version 06): Calculate on
// its field "Масштаб 1:" finds the template that prints the copy, measures the template's
// drawing frame (template_frames.h) and writes into the field the denominator of the smallest
// scale, raised to two significant digits, at which the copy's points and registered raster fit
// the frame. The Y extent lies across the frame's width, the X extent along its height.
//
//     CalculationContext ctx(doc);                  // the prompts, status and caption it uses
//     CalculateDrawingScale(ctx, code);             // code: the scale field's element code

#include <QString>
#include <QStringList>

namespace kvx::calculation {
struct CalculationContext;
}

namespace kvx::printing {

// The question that asks which application a template without an extension is for.
QString templateKindQuestion(bool emptyName);

// S raised to two significant digits: 87.3 gives 88, 143.2 gives 150, 1000 stays, 1001 gives 1100,
// 0.4 gives 1.
double twoSignificantDigitsUp(double s);

// The denominator, before rounding, at which a drawing of dX by dY metres (both above 0) fits a
// frame of `width` by `height` in frame units (`unitsPerMetre` of them a metre of paper).
double rawScaleDenominator(double dX, double dY, double width, double height, double unitsPerMetre);

// Calculate on the scale field `code` (its copy and section come from the code): the scale is
// written into the field and said in the status bar; every failure says why and leaves the
// field as it was.
void CalculateDrawingScale(calculation::CalculationContext& ctx, int code);

// The main window's frame readers: the drawing frame of section `section` (of the program's
// definitions) in the template at `path`, the width and height lowered from what they hold to
// the smallest of the marked frames' (each 0 on entry). What stops a reader is told to the user
// here; the sizes then stay.
void ЧертежРазмерWord(const QString& path, int section, double& width, double& height, const QStringList& keys,
                      const QStringList& words);
void ЧертежРазмерExcel(const QString& path, int section, double& width, double& height, const QStringList& keys,
                       const QStringList& words);
void ЧертежРазмерOO(const QString& path, int section, double& width, double& height, const QStringList& keys,
                    const QStringList& words);

} // namespace kvx::printing
