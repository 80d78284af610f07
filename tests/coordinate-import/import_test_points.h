#pragma once
// Point lists as the reader tests compare them: one text per point and the contour starts.

#include "coordinate-import/import_points.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvx::test {

// "X Y designation [o]" per point (o: an open figure's point), with the note and symbol
// when set, and "|" before the first point of every contour.
inline QString describe(const coordinate_import::ImportPointList& list)
{
    QStringList out;
    for (int i = 0; i < int(list.points.size()); ++i) {
        const drawing::PointRecord& p = list.points[size_t(i)];
        QString s = QString::number(p.X) + u' ' + QString::number(p.Y);
        if (!p.Designation.isEmpty())
            s += u' ' + p.Designation;
        if (p.KeepContourOrder)
            s += QStringLiteral(" o");
        if (!p.ContourDesignation.isEmpty())
            s += QStringLiteral(" c=") + p.ContourDesignation;
        if (!p.ExtraText1.isEmpty())
            s += QStringLiteral(" n=") + p.ExtraText1;
        if (!p.Symbol.isEmpty())
            s += QStringLiteral(" r=") + p.Symbol;
        if (std::find(list.contourStarts.begin(), list.contourStarts.end(), i) != list.contourStarts.end())
            s.prepend(u'|');
        out << s;
    }
    return out.join(QStringLiteral(", "));
}

inline QByteArray cp1251(const char* utf8, bool crlf = true)
{
    QString text = QString::fromUtf8(utf8);
    if (crlf)
        text.replace(u'\n', QStringLiteral("\r\n"));
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u >= 0x410 && u <= 0x44F)
            out += char(0xC0 + (u - 0x410));
        else if (u == 0x401)
            out += char(0xA8);
        else if (u == 0x451)
            out += char(0xB8);
        else
            out += '?';
    }
    return out;
}

// A drawing of one open (or closed) polyline of `count` vertices, with LF line ends.
inline QByteArray openPolyline(int count, bool closed = false)
{
    QByteArray dxf = QByteArray("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n70\n") + (closed ? "1\n" : "0\n");
    for (int i = 0; i < count; ++i)
        dxf += "10\n" + QByteArray::number(i) + "\n20\n" + QByteArray::number(i % 7) + "\n";
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

} // namespace kvx::test
