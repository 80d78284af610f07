/*
 * Turns a toolbar button's key into an icon. A few keys are tested first and lead to an icon of
 * the current Qt style, a fixed badge or the schema version badge; the rest are looked up in a
 * table of labels and colours. Badges are painted on demand by one helper, which the public badge
 * functions share.
 */
#include "frame/widgets/toolbar_icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace kvx::frame {
namespace {

// A small badge: a rounded square of `colour` with a short white label.
QIcon toolbarBadge(const QString& label, const QColor& colour)
{
    constexpr int size = 20;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Inset by one pixel, so the antialiased edge is not cut off at the pixmap's border.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 4, 4);
    QFont f = QApplication::font();
    f.setBold(true);
    // Three characters such as "ZIP" need the smaller font to fit in 20 pixels; "F5" gets 10.
    f.setPixelSize(label.size() > 2 ? 7 : 10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, label);
    return QIcon(pm);
}

QIcon standardToolbarIcon(QStyle::StandardPixmap sp)
{
    return QApplication::style()->standardIcon(sp);
}

} // namespace

QIcon toolbarIcon(const QString& key)
{
    struct Badge {
        const char* label;
        QRgb colour;
    };
    // Colours are plain 0xRRGGBB; QColor::fromRgb ignores the alpha byte and makes them opaque.
    // The labels are narrow strings, hence fromUtf8 below.
    static const QHash<QString, Badge> badges = {
        {QStringLiteral("keyV"), {"XML", 0x2e7d32}},      {QStringLiteral("keyEDS1"), {"ЭП", 0x6a1b9a}},
        {QStringLiteral("keyZip"), {"ZIP", 0x8d6e63}},    {QStringLiteral("keyMail"), {"РР", 0x1565c0}},
        {QStringLiteral("Print"), {"П", 0x455a64}},       {QStringLiteral("keyView"), {"F5", 0x00838f}},
        {QStringLiteral("Copy"), {"Коп", 0x546e7a}},      {QStringLiteral("Paste"), {"Вст", 0x546e7a}},
        {QStringLiteral("RAdd"), {"+Р", 0x2e7d32}},       {QStringLiteral("RDel"), {"−Р", 0xc62828}},
        {QStringLiteral("RowAdd"), {"+С", 0x2e7d32}},     {QStringLiteral("RowDel"), {"−С", 0xc62828}},
        {QStringLiteral("Calculate"), {"F9", 0xef6c00}},  {QStringLiteral("keyCopyFrom"), {"⇆", 0x5d4037}},
        {QStringLiteral("keyCopyXML"), {"⇲", 0x5d4037}},  {QStringLiteral("keySim"), {"Ω", 0x37474f}},
        {QStringLiteral("keyRed"), {"✎", 0x37474f}},      {QStringLiteral("keyParameters"), {"⚙", 0x37474f}},
        {QStringLiteral("keySendMail"), {"@", 0x1565c0}}, {QStringLiteral("keyPod"), {"i", 0x0277bd}},
        {QStringLiteral("keyPortal"), {"⇅", 0x0277bd}},
    };
    if (key == QLatin1String("New"))
        return standardToolbarIcon(QStyle::SP_FileIcon);
    if (key == QLatin1String("Open"))
        return standardToolbarIcon(QStyle::SP_DirOpenIcon);
    if (key == QLatin1String("Save"))
        return standardToolbarIcon(QStyle::SP_DialogSaveButton);
    if (key == QLatin1String("Undo"))
        return standardToolbarIcon(QStyle::SP_ArrowBack);
    if (key == QLatin1String("Help"))
        return toolbarBadge(QStringLiteral("?"), QColor(0x2e7d32));
    // Code 6 gives the "06" badge as the button's picture.
    if (key == QLatin1String("keyChange"))
        return versionIcon(6);
    const auto it = badges.find(key);
    if (it == badges.end())
        return {};
    return toolbarBadge(QString::fromUtf8(it->label), QColor::fromRgb(it->colour));
}

QIcon badgeIcon(const QString& label, QRgb colour)
{
    return toolbarBadge(label, QColor::fromRgb(colour));
}

QIcon versionIcon(int code)
{
    // "03" stays for codes without a branch of their own: 4 keeps it, and so does 33, which the
    // first test must exclude because it is above 6. Code 7 gives "06".
    QString label = QStringLiteral("03");
    if (code >= 6 && code != 33)
        label = QStringLiteral("06");
    else if (code == 5)
        label = QStringLiteral("05");
    else if (code == 2)
        label = QStringLiteral("02");
    return toolbarBadge(label, QColor(0x1565c0));
}

} // namespace kvx::frame
