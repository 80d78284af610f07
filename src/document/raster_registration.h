#pragma once
// Registering a raster by two reference points: the picture's world edges from the pair, the
// checks a pair must pass first, and how the picture alone is fitted to the viewer's surface
// for the clicks. Pure functions of the RasterRecord; the viewer wires them.

#include "document/raster_record.h"

#include <QString>

namespace kvx::document {

// The edges from the two reference points: one positive scale per axis, reference point 0
// the anchor (the invariant in raster_record.h). Sets Registered.
void ComputeRasterRegistration(RasterRecord& r);

// Why a pair cannot register the picture, in the order the checks run.
enum class RegistrationRefusal {
    None,
    SameLine,             // equal vertical or equal horizontal picture positions
    TooCloseVertically,   // less than 5 % of PictureHeight apart
    TooCloseHorizontally, // less than 5 % of PictureWidth apart
    Misoriented,          // world X does not grow with the vertical axis, or Y with the horizontal
};
RegistrationRefusal CheckRegistrationPair(const RasterRecord& r);
// The warning of a refusal; empty for None.
QString registrationRefusalText(RegistrationRefusal refusal);

// The picture alone on a surface of `surfaceWidth` by `surfaceHeight` (any one unit): the
// content box 0 ... PictureWidth by 0 ... PictureHeight widened to the surface's shape, its
// centre, and its size padded by 1.1, as the view rule takes them.
struct RasterFit {
    double left = 0, right = 0, bottom = 0, top = 0; // the widened box
    double centreH = 0, centreV = 0;
    double width = 1, height = 1; // padded
};
RasterFit fitRaster(double pictureWidth, double pictureHeight, double surfaceWidth, double surfaceHeight);

} // namespace kvx::document
