/*
 * Loads an OpenDocument package, strips what could run or load by itself, and writes the edited
 * document back as a package. Both byte readers end in fromPackage, which parses the text parts,
 * settles the kind and cleans the trees before a caller sees them. Later edits live in those trees
 * and reach the output only through packageEntries, which toBytes and packParts share. packParts
 * belongs before the cloning, since a clone takes over the packed parts its source has at that
 * moment.
 */
#include "printing/odf_document.h"

#include <QHash>
#include <QSet>

namespace kvx::printing {

using platform::OfficePackage;
using platform::XmlBlankText;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString ContentPart = QStringLiteral("content.xml");
const QString StylesPart = QStringLiteral("styles.xml");
const QString ManifestPart = QStringLiteral("META-INF/manifest.xml");
const QString ScriptNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:script:1.0");

// Where a package keeps its macro libraries and dialogs.
const QStringList MacroFolders{QStringLiteral("Basic/"), QStringLiteral("Scripts/"), QStringLiteral("Dialogs/")};

// Null stands both for a part that is absent and for one that does not parse, so a caller that
// must tell them apart asks the package first, as fromPackage does for styles.xml.
XmlDocument parsePart(const OfficePackage& package, const QString& name, XmlBlankText blanks)
{
    const std::optional<QByteArray> bytes = package.entry(name);
    return bytes ? XmlDocument::parseBytes(*bytes, nullptr, blanks) : XmlDocument();
}

// Walks the descendants in document order, leaving out `node` itself. A visitor that returns false
// keeps the walk out of that element's children.
template <typename F>
void forEachElement(const XmlNode& node, const F& visit)
{
    for (XmlNode child : node.childElements())
        if (visit(child))
            forEachElement(child, visit);
}

bool isMacroAddress(const QString& href)
{
    // Trimmed and lowered first, so that " Macro:" with a blank and a capital is recognised as
    // well.
    const QString h = href.trimmed().toLower();
    return h.startsWith(QLatin1String("vnd.sun.star.script:")) || h.startsWith(QLatin1String("macro:"));
}

// Everything that binds an event or a link to a script: the document's script settings, the
// event bindings of shapes, controls and the document, links that call a macro.
void removeScriptBindings(const XmlDocument& part)
{
    if (part.isNull())
        return;
    // Collected here and removed after the walk, so that the tree does not lose elements while it
    // is being traversed.
    QList<XmlNode> gone;
    forEachElement(part.root(), [&](XmlNode& e) {
        const QString local = e.localName();
        const QString ns = e.namespaceUri();
        if ((ns == OdfOfficeNamespace && (local == u"scripts" || local == u"event-listeners"))
            || (ns == ScriptNamespace && local == u"event-listener")) {
            gone << e;
            return false;
        }
        // The attribute is matched by namespace and local name, whatever prefix the part uses, and
        // removed by its full name. The link element itself stays with its text.
        for (const platform::XmlAttribute& a : e.attributes())
            if (a.namespaceUri == XlinkNamespace && a.localName == u"href" && isMacroAddress(a.value))
                e.removeAttribute(a.name);
        return true;
    });
    for (XmlNode& e : gone)
        e.remove();
}

// An address that reaches outside the package: one with a scheme ("file:", "http:"), or a
// path that is absolute or climbs out of the package's root.
bool leavesPackage(const QString& href)
{
    const QString h = href.trimmed();
    if (h.isEmpty() || h.startsWith(u'#'))
        return false;
    // A colon marks a scheme only when it comes before the first slash: "file:/a" has one, while
    // in "Pictures/a:b.png" the colon at 10 follows the slash at 8 and the path goes on to the
    // package check.
    const qsizetype colon = h.indexOf(u':');
    const qsizetype slash = h.indexOf(u'/');
    if (colon > 0 && (slash < 0 || colon < slash))
        return true;
    return platform::leavesPackage(h);
}

// What loads by itself from its address: a section's or table's source, a picture, an object,
// a plugin or floating frame, a fill or background image. A hyperlink loads nothing.
bool loadsItself(const XmlNode& e)
{
    const QString local = e.localName();
    const QString ns = e.namespaceUri();
    if (ns == OdfTextNamespace)
        return local == u"section-source";
    if (ns == OdfTableNamespace)
        return local == u"table-source" || local == u"cell-range-source";
    if (ns == OdfDrawNamespace)
        return local == u"image" || local == u"object" || local == u"object-ole" || local == u"fill-image"
               || local == u"plugin" || local == u"applet" || local == u"floating-frame";
    if (ns == OdfStyleNamespace)
        return local == u"background-image";
    return false;
}

// The elements that would load from outside the package, gone; a frame left with nothing
// to show goes with them.
void removeOutsideSources(const XmlDocument& part)
{
    if (part.isNull())
        return;
    QList<XmlNode> gone;
    forEachElement(part.root(), [&](XmlNode& e) {
        if (!loadsItself(e))
            return true;
        for (const platform::XmlAttribute& a : e.attributes())
            if (a.namespaceUri == XlinkNamespace && a.localName == u"href" && leavesPackage(a.value)) {
                // One outside address is enough to drop the element, and its children go with it,
                // so they are not visited.
                gone << e;
                return false;
            }
        return true;
    });
    for (XmlNode& e : gone) {
        // The parent is taken before the removal, which cuts the element off from it.
        XmlNode frame = e.parent();
        e.remove();
        if (frame && frame.isElement() && frame.localName() == u"frame" && frame.namespaceUri() == OdfDrawNamespace) {
            // A frame may hold alternatives, such as an object and its picture. If both are to go,
            // the first removal still finds the second and keeps the frame; the second finds
            // nothing and removes it. A picture inside the package keeps its frame.
            bool shows = false;
            for (const XmlNode& c : frame.childElements())
                shows = shows || (loadsItself(c) || c.localName() == u"text-box");
            if (!shows)
                frame.remove();
        }
    }
}

bool underMacroFolder(const QString& path)
{
    // A path may be written with or without a leading slash, so "Basic/x" and "/Basic/x" both
    // match.
    for (const QString& folder : MacroFolders)
        if (path.startsWith(folder) || path.startsWith(u'/' + folder))
            return true;
    return false;
}

} // namespace

std::optional<OdfDocument> OdfDocument::fromBytes(const QByteArray& bytes, const platform::OfficePackageLimits& limits)
{
    std::optional<OfficePackage> package = OfficePackage::read(bytes, limits);
    if (!package)
        return std::nullopt;
    return fromPackage(std::move(*package));
}

std::optional<OdfDocument> OdfDocument::fromTemplateBytes(const QByteArray& bytes, QString* why)
{
    // Every refusal goes through here, so `why` is filled exactly when nullopt is returned for a
    // named reason; on success it is left untouched.
    const auto refuse = [&](const QString& text) -> std::optional<OdfDocument> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    {
        // These checks run on the opened archive before the whole of it is read, the entry count
        // first, so that each refusal can name its own cause. OfficePackage::read below gives one
        // common failure. The block ends the reader's life before that second reading.
        const platform::OfficePackageReader reader(bytes);
        if (!reader.isOpen())
            return refuse(QStringLiteral("файл не читается как архив OpenDocument"));
        if (reader.entryCount() > TemplatePackageLimits.maxEntries)
            return refuse(QStringLiteral("в архиве больше %1 файлов").arg(TemplatePackageLimits.maxEntries));
        QSet<QString> names;
        for (int i = 0; i < reader.entryCount(); ++i)
            names << reader.entryName(i);
        if (!names.contains(ContentPart))
            return refuse(QStringLiteral("в архиве нет содержимого документа (content.xml)"));
        // Read up to the limit only: a part that unpacks beyond it is not unpacked at all.
        for (const QString& part : {ContentPart, StylesPart})
            if (names.contains(part) && !reader.entry(part, MaxTemplatePartBytes))
                return refuse(QStringLiteral("часть %1 повреждена или больше %2 МБ")
                                  .arg(part)
                                  .arg(MaxTemplatePartBytes / (1024 * 1024)));
    }
    std::optional<OfficePackage> package = OfficePackage::read(bytes, TemplatePackageLimits);
    if (!package)
        return refuse(QStringLiteral("архив поврежден, слишком велик или называет файл вне себя"));
    std::optional<OdfDocument> d = fromPackage(std::move(*package));
    if (!d)
        return refuse(QStringLiteral("содержимое не является текстовым документом или таблицей OpenDocument"));
    return d;
}

// The order matters for failures: nothing is cleaned or kept until the content has parsed, its
// root is right and its kind is known. Both byte readers rely on this for their nullopt.
std::optional<OdfDocument> OdfDocument::fromPackage(OfficePackage package)
{
    OdfDocument d;
    d.content_ = parsePart(package, ContentPart, XmlBlankText::Keep);
    if (d.content_.isNull())
        return std::nullopt;
    const XmlNode root = d.content_.root();
    if (root.localName() != u"document-content" || root.namespaceUri() != OdfOfficeNamespace)
        return std::nullopt;
    // The body tells the kind; a "mimetype" that says otherwise is not believed.
    bool known = false;
    for (const XmlNode& part : root.childElements()) {
        if (part.localName() != u"body" || part.namespaceUri() != OdfOfficeNamespace)
            continue;
        for (const XmlNode& body : part.childElements()) {
            if (body.namespaceUri() != OdfOfficeNamespace)
                continue;
            if (body.localName() == u"text") {
                d.kind_ = OdfKind::Text;
                known = true;
            } else if (body.localName() == u"spreadsheet") {
                d.kind_ = OdfKind::Spreadsheet;
                known = true;
            }
        }
    }
    if (!known)
        return std::nullopt;
    // Having no styles.xml is valid and leaves styles_ null, but a damaged one refuses the
    // document.
    if (package.contains(StylesPart)) {
        d.styles_ = parsePart(package, StylesPart, XmlBlankText::Keep);
        if (d.styles_.isNull())
            return std::nullopt;
    }

    package.removeEntriesUnder(MacroFolders);
    // The libraries are gone by now; the bindings that would call them are taken out of both
    // trees, since styles.xml can carry events and links too.
    removeScriptBindings(d.content_);
    removeScriptBindings(d.styles_);
    removeOutsideSources(d.content_);
    removeOutsideSources(d.styles_);
    // The package still holds content.xml and styles.xml as they came. packageEntries lays the
    // trees over them at each write.
    d.package_ = std::move(package);
    return d;
}

QString OdfDocument::documentMimeType() const
{
    // Derived from the body's kind alone, which is how a template comes out as a plain document.
    return kind_ == OdfKind::Text ? QStringLiteral("application/vnd.oasis.opendocument.text")
                                  : QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
}

QString OdfDocument::documentExtension() const
{
    return kind_ == OdfKind::Text ? QStringLiteral("odt") : QStringLiteral("ods");
}

OdfDocument OdfDocument::clone() const
{
    // The trees are cloned explicitly so that filling one copy leaves the other as it was. The
    // packed parts can be shared because they are const.
    OdfDocument d;
    d.package_ = package_;
    d.content_ = content_.clone();
    d.styles_ = styles_.clone();
    d.kind_ = kind_;
    d.addedParts_ = addedParts_;
    d.packed_ = packed_;
    d.packedStyles_ = packedStyles_;
    return d;
}

void OdfDocument::addPart(const QString& name, const QByteArray& bytes, const QString& mediaType)
{
    package_.setEntry(name, bytes);
    // One list entry per name is kept, with the latest media type. A changed list no longer equals
    // the one packParts stored, which makes manifestBytes build the manifest anew.
    for (auto& [n, type] : addedParts_)
        if (n == name) {
            type = mediaType;
            return;
        }
    addedParts_.append({name, mediaType});
}

// The parts of a package as packPart packed them, with the bytes each was packed from, and
// the manifest made of the package's own.
struct OdfDocument::PackedParts {
    // The unpacked bytes stay beside the packed ones because toBytes compares them to decide
    // whether a part may be reused.
    QHash<QString, std::pair<QByteArray, platform::PackedEntry>> parts;
    QByteArray manifestSource;
    QList<std::pair<QString, QString>> manifestParts;
    QByteArray manifest;
};

OdfDocument OdfDocument::cloneContent() const
{
    // Without packed styles there is nothing to stand in for the tree, so the full clone is made.
    // Changes made to styles() after packParts do not reach a copy made below.
    if (!packed_ || !packed_->parts.contains(StylesPart))
        return clone();
    OdfDocument d;
    d.package_ = package_;
    d.content_ = content_.clone();
    d.kind_ = kind_;
    d.addedParts_ = addedParts_;
    d.packed_ = packed_;
    // A null styles_ alone would read as "no styles", and packageEntries would then leave the
    // package's original styles.xml in place, not the cleaned one. This flag sends it to the
    // packed bytes.
    d.packedStyles_ = true;
    return d;
}

QByteArray OdfDocument::manifestBytes(const OfficePackage& out) const
{
    // Empty bytes mean no manifest, or one that does not parse; packageEntries then leaves the
    // package's entry as it is.
    const std::optional<QByteArray> source = out.entry(ManifestPart);
    if (!source)
        return {};
    // The stored manifest holds only while both things it was made from are equal: the package's
    // own manifest and the list of added parts. A copy with one more picture misses here.
    if (packed_ && packed_->manifestSource == *source && packed_->manifestParts == addedParts_)
        return packed_->manifest;
    // The manifest names the document's type and no part that is gone.
    const XmlDocument manifest = XmlDocument::parseBytes(*source, nullptr, XmlBlankText::Drop);
    if (!manifest)
        return {};
    QList<XmlNode> gone;
    for (XmlNode entry : manifest.root().childElements()) {
        const QString path = entry.attributeByLocalName(QStringLiteral("full-path")).value_or(QString());
        // The entry "/" stands for the document itself, so its media type has to agree with the
        // "mimetype" entry.
        if (path == u"/") {
            for (const platform::XmlAttribute& a : entry.attributes())
                if (a.localName == u"media-type")
                    entry.setAttribute(a.name, documentMimeType());
        } else if (underMacroFolder(path)) {
            gone << entry;
        }
    }
    for (XmlNode& e : gone)
        e.remove();
    // Gathered after the removals. A part the manifest already names is not listed twice, and its
    // entry there keeps its media type.
    QSet<QString> listed;
    for (const XmlNode& entry : manifest.root().childElements())
        listed << entry.attributeByLocalName(QStringLiteral("full-path")).value_or(QString());
    // New entries take the root's own prefix: with "manifest" the name is "manifest:file-entry",
    // with none it is plain "file-entry".
    const QString prefix = manifest.root().prefix();
    const QString q = prefix.isEmpty() ? QString() : prefix + u':';
    for (const auto& [name, type] : addedParts_) {
        if (listed.contains(name))
            continue;
        XmlNode e = manifest.root().appendElement(q + QStringLiteral("file-entry"));
        e.setAttribute(q + QStringLiteral("full-path"), name);
        e.setAttribute(q + QStringLiteral("media-type"), type);
    }
    return manifest.toBytes();
}

QList<OfficePackage::Entry> OdfDocument::packageEntries() const
{
    // Works on a copy, so package_ keeps its original manifest. manifestBytes compares against
    // that one, and repeated writes start from the same state.
    OfficePackage out = package_;
    out.setEntry(QStringLiteral("mimetype"), documentMimeType().toUtf8());
    out.setEntry(ContentPart, content_.toBytes());
    if (packedStyles_)
        out.setEntry(StylesPart, packed_->parts.value(StylesPart).first);
    else if (!styles_.isNull())
        out.setEntry(StylesPart, styles_.toBytes());
    // The replacement goes in only after manifestBytes has read the original from `out`.
    if (const QByteArray manifest = manifestBytes(out); !manifest.isEmpty())
        out.setEntry(ManifestPart, manifest);
    // "mimetype" first, as OpenDocument requires.
    QList<OfficePackage::Entry> entries;
    for (const OfficePackage::Entry& e : out.entries())
        if (e.first == u"mimetype")
            entries.prepend(e);
        else
            entries.append(e);
    return entries;
}

void OdfDocument::packParts()
{
    // Built aside and assigned last, because packageEntries may still need the earlier packed_ for
    // the styles. Clones made before keep the set they had.
    auto packed = std::make_shared<PackedParts>();
    packed->manifestSource = package_.entry(ManifestPart).value_or(QByteArray());
    packed->manifestParts = addedParts_;
    for (const OfficePackage::Entry& e : packageEntries()) {
        packed->parts.insert(e.first, {e.second, platform::PackedEntry::pack(e.first, e.second)});
        if (e.first == ManifestPart)
            packed->manifest = e.second;
    }
    packed_ = std::move(packed);
}

QByteArray OdfDocument::toBytes() const
{
    QList<platform::PackedEntry> entries;
    for (const OfficePackage::Entry& e : packageEntries()) {
        // A part is reused only when its bytes equal those packed. For a copy that changed
        // content.xml alone, that part is packed again and the others are taken over; a picture
        // replaced under the same name differs and is packed anew.
        if (packed_)
            if (const auto kept = packed_->parts.constFind(e.first);
                kept != packed_->parts.cend() && kept->first == e.second) {
                entries << kept->second;
                continue;
            }
        entries << platform::PackedEntry::pack(e.first, e.second);
    }
    return platform::PackedEntry::archive(entries);
}

XmlNode odfChild(const XmlNode& parent, const QString& ns, const QString& localName)
{
    // Looks at direct children only, and compares the namespace as well, so an element of the same
    // local name from another vocabulary is passed over.
    for (const XmlNode& c : parent.childElements())
        if (c.localName() == localName && c.namespaceUri() == ns)
            return c;
    return {};
}

} // namespace kvx::printing
