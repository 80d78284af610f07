#pragma once
// An OpenDocument text or spreadsheet as the printing works on it: the package with its two
// parts that hold text (content.xml and styles.xml, parsed the safe way with every blank kept,
// since in a document a blank between two runs is a word space), the rest of the package kept
// as it came. What it writes is always a document, never a template, and carries no macro,
// nor anything that would load by itself from outside the package (the sources of sections and
// tables, pictures, objects, fill images at a file or web address); a hyperlink stays.
//
//     std::optional<OdfDocument> t = OdfDocument::fromBytes(templateBytes);
//     OdfDocument d = t->clone();                 // one per printed copy
//     fill(d.content()); fill(d.styles());
//     QByteArray odt = d.toBytes();

#include "platform/office_documents.h"
#include "platform/xml.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace kvx::printing {

inline const QString OdfOfficeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString OdfTextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline const QString OdfTableNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline const QString OdfDrawNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
inline const QString OdfStyleNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// The first child element of that namespace and local name; null when there is none.
platform::XmlNode odfChild(const platform::XmlNode& parent, const QString& ns, const QString& localName);

enum class OdfKind { Text, Spreadsheet };

inline constexpr platform::OfficePackageLimits TemplatePackageLimits{};
inline constexpr qint64 MaxTemplatePartBytes = qint64(4) * 1024 * 1024;

class OdfDocument {
public:
    // nullopt when the bytes are no package within the limits, when the package is no text
    // document or spreadsheet (or template of one), or when a part does not parse.
    static std::optional<OdfDocument> fromBytes(const QByteArray& bytes,
                                                const platform::OfficePackageLimits& limits = {});
    static std::optional<OdfDocument> fromPackage(platform::OfficePackage package);
    // A template: within TemplatePackageLimits, its parts that a print fills (content.xml,
    // styles.xml) at most MaxTemplatePartBytes each, which bounds what a print expands. On a
    // refusal `why` says what is wrong, as the message to the user goes on.
    static std::optional<OdfDocument> fromTemplateBytes(const QByteArray& bytes, QString* why = nullptr);

    OdfKind kind() const { return kind_; }
    // "application/vnd.oasis.opendocument.text" or "...spreadsheet": what toBytes writes.
    QString documentMimeType() const;
    // The extension of a document of this kind: "odt" or "ods".
    QString documentExtension() const;

    platform::XmlDocument& content() { return content_; }
    platform::XmlDocument& styles() { return styles_; }
    const platform::XmlDocument& content() const { return content_; }
    const platform::XmlDocument& styles() const { return styles_; }

    // Another part of the package as it came ("settings.xml"); nullopt when there is none.
    std::optional<QByteArray> part(const QString& name) const { return package_.entry(name); }

    // A part of the document's own (a picture): the package entry under its name, listed in the
    // manifest with its media type. The same name again replaces it.
    void addPart(const QString& name, const QByteArray& bytes, const QString& mediaType);

    // A copy that shares nothing that can change.
    OdfDocument clone() const;
    // A copy whose styles.xml is to stay the template's as packParts packed it, for a fill that
    // leaves the styles as they are: not cloned, null in styles().
    OdfDocument cloneContent() const;

    // Packs the package's parts as they stand now once, for toBytes of this document and of its
    // clones to take every part still the same from there (a template, before its copies).
    void packParts();

    // The package of a document: the parts as they stand now, the document's own media type
    // in "mimetype" and the manifest, no macro library, script or event binding left.
    QByteArray toBytes() const;

private:
    struct PackedParts;

    OdfDocument() = default;
    // The entries toBytes writes, in their order.
    QList<platform::OfficePackage::Entry> packageEntries() const;
    QByteArray manifestBytes(const platform::OfficePackage& out) const;

    platform::OfficePackage package_;
    platform::XmlDocument content_;
    platform::XmlDocument styles_;                  // null when the package has none
    QList<std::pair<QString, QString>> addedParts_; // name, media type
    OdfKind kind_ = OdfKind::Text;
    std::shared_ptr<const PackedParts> packed_; // shared by the clones, never changed
    bool packedStyles_ = false;                 // styles.xml is the packed one
};

} // namespace kvx::printing
