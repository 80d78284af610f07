#pragma once
// Templates with text frames, written by the tests: a frame or shape of a given text and size
// in a text template, shapes on the sheets of a spreadsheet template.

#include "odf_fixture.h"

#include <QStringList>

namespace kvx::test {

// A draw:frame with a text box of paragraphs; sizes as ODF writes them ("18cm").
inline QString textFrame(const QStringList& paragraphs, const QString& width, const QString& height)
{
    QString box;
    for (const QString& p : paragraphs)
        box += QStringLiteral("<text:p>") + p + QStringLiteral("</text:p>");
    return QStringLiteral("<draw:frame svg:x=\"1cm\" svg:y=\"1cm\" svg:width=\"%1\" svg:height=\"%2\"><draw:text-box>%3"
                          "</draw:text-box></draw:frame>")
        .arg(width, height, box);
}

// A square frame of `mm` millimetres marked "Чертеж".
inline QString drawingFrame(int mm)
{
    return textFrame({QStringLiteral("Чертеж")}, QStringLiteral("%1mm").arg(mm), QStringLiteral("%1mm").arg(mm));
}

// A text template whose first paragraph anchors the frames.
inline QByteArray framesTemplate(const QString& frames)
{
    return textTemplate(QStringLiteral("<text:p>План</text:p><text:p>") + frames + QStringLiteral("</text:p>"));
}

// A spreadsheet template of sheets (name, shapes) in order, left on sheet `active` when named.
inline QByteArray sheetsTemplate(const QList<std::pair<QString, QString>>& sheets, const QString& active = {})
{
    QString body;
    for (const auto& [name, shapes] : sheets)
        body += QStringLiteral("<table:table table:name=\"%1\"><table:shapes>%2</table:shapes><table:table-row>"
                               "<table:table-cell/></table:table-row></table:table>")
                    .arg(name, shapes);
    platform::OfficePackage p = templatePackage(QStringLiteral("spreadsheet"), body);
    if (!active.isEmpty())
        p.setEntry(
            QStringLiteral("settings.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-settings "
                            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
                            "<config:config-item-set config:name=\"ooo:view-settings\">"
                            "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
                            "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">")
             + active
             + QStringLiteral("</config:config-item></config:config-item-map-entry>"
                              "</config:config-item-map-indexed></config:config-item-set></office:settings>"
                              "</office:document-settings>"))
                .toUtf8());
    return p.toBytes();
}

} // namespace kvx::test
