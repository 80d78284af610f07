/*
 * Turns two reference points into the world edges of a picture and computes the view box that
 * shows the whole picture. ComputeRasterRegistration tests nothing itself, so
 * CheckRegistrationPair has to return None for the pair beforehand. The fitting is independent of
 * both and uses only sizes.
 */
#include "document/raster_registration.h"

#include <cmath>

namespace kvx::document {

void ComputeRasterRegistration(RasterRecord& r)
{
    // Equal positions would divide by zero. With X 100 and 200 at V 50 and 250, kx is 0.5;
    // WorldMinX is then 100 - 25 = 75, and a height of 400 gives WorldMaxX 275.
    const double kx = std::abs((r.RefWorldX[1] - r.RefWorldX[0]) / (r.RefPictureV[1] - r.RefPictureV[0]));
    const double ky = std::abs((r.RefWorldY[1] - r.RefWorldY[0]) / (r.RefPictureH[1] - r.RefPictureH[0]));
    r.WorldMinX = r.RefWorldX[0] - kx * r.RefPictureV[0];
    r.WorldMinY = r.RefWorldY[0] - ky * r.RefPictureH[0];
    // Needs the lower edges computed just above.
    r.WorldMaxX = kx * r.PictureHeight + r.WorldMinX;
    r.WorldMaxY = ky * r.PictureWidth + r.WorldMinY;
    r.Registered = true;
}

RegistrationRefusal CheckRegistrationPair(const RasterRecord& r)
{
    const double dv = r.RefPictureV[1] - r.RefPictureV[0];
    const double dh = r.RefPictureH[1] - r.RefPictureH[0];
    // Tested apart from the 5% limits, which a picture of zero size would reduce to zero and so
    // let equal positions through.
    if (dv == 0 || dh == 0)
        return RegistrationRefusal::SameLine;
    if (std::abs(dv) < 0.05 * r.PictureHeight)
        return RegistrationRefusal::TooCloseVertically;
    if (std::abs(dh) < 0.05 * r.PictureWidth)
        return RegistrationRefusal::TooCloseHorizontally;
    // The picture is always placed upright: X must grow upwards and Y rightwards with it.
    const double dx = r.RefWorldX[1] - r.RefWorldX[0];
    const double dy = r.RefWorldY[1] - r.RefWorldY[0];
    // Comparing signs makes the order of the two points irrelevant: both differences may be
    // negative. The negated form also refuses equal world coordinates and NaN.
    if (!(dx * dv > 0) || !(dy * dh > 0))
        return RegistrationRefusal::Misoriented;
    return RegistrationRefusal::None;
}

QString registrationRefusalText(RegistrationRefusal refusal)
{
    const QString start = QStringLiteral("Регистрация растра не выполнена, т.к. ");
    const QString again = QStringLiteral(" Выполните регистрацию растра заново.");
    switch (refusal) {
    case RegistrationRefusal::None: return {};
    case RegistrationRefusal::SameLine:
        return start + QStringLiteral("эти две точки находятся на одной прямой.") + again;
    case RegistrationRefusal::TooCloseVertically:
        return start
               + QStringLiteral("эти две точки находятся слишком близко друг к другу по вертикали (менее 5% от "
                                "высоты растра).")
               + again;
    case RegistrationRefusal::TooCloseHorizontally:
        return start
               + QStringLiteral("эти две точки находятся слишком близко друг к другу по горизонтали (менее 5% "
                                "от ширины растра).")
               + again;
    case RegistrationRefusal::Misoriented:
        return start + QStringLiteral("координаты точек не соответствуют их положению на растре.") + again;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

RasterFit fitRaster(double pictureWidth, double pictureHeight, double surfaceWidth, double surfaceHeight)
{
    // Zero sizes become 1, so that the ratios below never divide by zero.
    const auto orOne = [](double v) { return v == 0 ? 1.0 : v; };
    const double ph = orOne(pictureHeight);
    const double pw = orOne(pictureWidth);
    const double sh = orOne(surfaceHeight);
    const double sw = orOne(surfaceWidth);
    RasterFit f;
    f.left = 0;
    f.right = pw;
    f.bottom = 0;
    f.top = ph;
    // The surface is relatively wider than the picture, or of the same shape, so the box grows
    // sideways. A 100 by 200 picture on a square surface gets d = |100 - 200| / 2 = 50, a box from
    // -50 to 150.
    if (sh / sw <= ph / pw) {
        const double d = std::abs(pw - sw * ph / sh) / 2;
        f.left = -d;
        f.right = pw + d;
    } else {
        const double d = std::abs(ph - sh * pw / sw) / 2;
        f.bottom = -d;
        f.top = ph + d;
    }
    // Only the size is padded; the box edges stay as they are. The box grew equally on both sides,
    // so its centre is still the picture's.
    f.width = orOne(std::abs(f.right - f.left) * 1.1);
    f.height = orOne(std::abs(f.top - f.bottom) * 1.1);
    f.centreH = (f.left + f.right) / 2;
    f.centreV = (f.bottom + f.top) / 2;
    return f;
}

} // namespace kvx::document
