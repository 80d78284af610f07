#include "printing/document_join.h"

#include "document/document.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/office_documents.h"
#include "platform/prompts.h"
#include "platform/work_folder.h"
#include "printing/document_commands.h"
#include "printing/odf_document.h"
#include "printing/print_dialogs.h"
#include "printing/printed_documents.h"
#include "project/project_file.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace kvx::printing {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
const QString BreakStyle = QStringLiteral("kvx_join_break");

XmlNode bodyText(const OdfDocument& d)
{
    return odfChild(odfChild(d.content().root(), OdfOfficeNamespace, QStringLiteral("body")), OdfOfficeNamespace,
                    QStringLiteral("text"));
}

template <typename F>
void forEachElement(XmlNode node, const F& visit)
{
    for (XmlNode c : node.childElements()) {
        visit(c);
        forEachElement(c, visit);
    }
}

// The name a style or a drawing definition goes by.
QString definitionName(const XmlNode& e)
{
    return e.attributeByLocalName(QStringLiteral("name")).value_or(QString());
}

QString mediaTypeOf(const QString& name, const QHash<QString, QString>& manifest)
{
    if (const auto it = manifest.find(name); it != manifest.end() && !it->isEmpty())
        return *it;
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == u"png" || ext == u"gif" || ext == u"bmp" || ext == u"tiff")
        return QStringLiteral("image/") + ext;
    if (ext == u"jpg" || ext == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (ext == u"svg")
        return QStringLiteral("image/svg+xml");
    if (ext == u"wmf" || ext == u"emf")
        return QStringLiteral("image/x-") + ext;
    return QStringLiteral("application/octet-stream");
}

QHash<QString, QString> manifestTypes(const OdfDocument& d)
{
    QHash<QString, QString> types;
    const std::optional<QByteArray> bytes = d.part(QStringLiteral("META-INF/manifest.xml"));
    const XmlDocument manifest = bytes ? XmlDocument::parseBytes(*bytes) : XmlDocument();
    if (!manifest.isNull())
        for (const XmlNode& e : manifest.root().childElements())
            types.insert(e.attributeByLocalName(QStringLiteral("full-path")).value_or(QString()),
                         e.attributeByLocalName(QStringLiteral("media-type")).value_or(QString()));
    return types;
}

// Appends one part's body to the joined document.
class Joiner {
public:
    explicit Joiner(OdfDocument& base) : base_(base), text_(bodyText(base))
    {
        // The paragraph that starts every further part on a new page, as low as a line can be.
        XmlNode autos = automaticStyles(base_.content());
        const XmlDocument style = XmlDocument::parse(
            QStringLiteral("<style:style xmlns:style=\"") + OdfStyleNamespace
            + QStringLiteral("\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                             "style:name=\"")
            + BreakStyle
            + QStringLiteral("\" style:family=\"paragraph\"><style:paragraph-properties fo:break-before=\"page\" "
                             "fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\" fo:line-height=\"0.01cm\"/>"
                             "<style:text-properties fo:font-size=\"1pt\"/></style:style>"));
        XmlNode node = style.root();
        if (autos)
            autos.appendMoved(node);
        if (const XmlNode common = commonStyles(base_))
            for (const XmlNode& e : common.childElements())
                commonNames_.insert(e.localName() + u'\n' + definitionName(e));
    }

    bool valid() const { return bool(text_) && bool(automaticStyles(base_.content())); }

    void append(OdfDocument& part, int number)
    {
        const QString prefix = QStringLiteral("kvx_j") + QString::number(number) + u'_';
        const XmlNode root = part.content().root();
        // Automatic styles: renamed, and so is every reference to them.
        QSet<QString> names;
        const XmlNode autos = automaticStyles(part.content());
        if (autos)
            for (const XmlNode& e : autos.childElements())
                if (const QString n = definitionName(e); !n.isEmpty())
                    names.insert(n);
        const QHash<QString, QString> types = manifestTypes(part);
        QHash<QString, QString> renamedParts;
        forEachElement(root, [&](XmlNode& e) {
            const bool definition = autos && e.parent() == autos;
            for (const platform::XmlAttribute& a : e.attributes()) {
                const QString& local = a.localName;
                QString value = a.value;
                if (definition && local == u"name" && a.namespaceUri == OdfStyleNamespace) {
                    value = prefix + a.value;
                } else if ((local.endsWith(QLatin1String("style-name")) || local == u"list-style-name")
                           && names.contains(a.value)) {
                    value = prefix + a.value;
                } else if (local == u"class-names") {
                    QStringList classes = a.value.split(u' ', Qt::SkipEmptyParts);
                    for (QString& c : classes)
                        if (names.contains(c))
                            c = prefix + c;
                    value = classes.join(u' ');
                } else if ((a.namespaceUri == XmlNamespace && local == u"id") || local == u"continue-list") {
                    value = prefix + a.value;
                } else if (a.namespaceUri == XlinkNamespace && local == u"href") {
                    value = pictureReference(part, a.value, prefix, types, renamedParts);
                }
                if (value != a.value)
                    e.setAttribute(a.name, value);
            }
        });
        XmlNode baseAutos = automaticStyles(base_.content());
        if (autos)
            for (const XmlNode& e : autos.childElements())
                baseAutos.appendCopy(e);
        carryCommonStyles(part);

        const XmlDocument breakParagraph =
            XmlDocument::parse(QStringLiteral("<text:p xmlns:text=\"") + OdfTextNamespace
                               + QStringLiteral("\" text:style-name=\"") + BreakStyle + QStringLiteral("\"/>"));
        XmlNode paragraph = breakParagraph.root();
        text_.appendMoved(paragraph);
        for (XmlNode c : bodyText(part).childElements()) {
            const QString local = c.localName();
            if (local.endsWith(QLatin1String("-decls")) || local == u"forms")
                continue;
            text_.appendCopy(c);
        }
    }

private:
    static XmlNode automaticStyles(const XmlDocument& content)
    {
        return odfChild(content.root(), OdfOfficeNamespace, QStringLiteral("automatic-styles"));
    }
    static XmlNode commonStyles(const OdfDocument& d)
    {
        return d.styles().isNull() ? XmlNode()
                                   : odfChild(d.styles().root(), OdfOfficeNamespace, QStringLiteral("styles"));
    }

    // A part of the package the reference names (a picture) is copied under a name of its own.
    QString pictureReference(const OdfDocument& part, const QString& href, const QString& prefix,
                             const QHash<QString, QString>& types, QHash<QString, QString>& renamed)
    {
        QString name = href;
        if (name.startsWith(QLatin1String("./")))
            name = name.mid(2);
        if (name.isEmpty() || name.contains(QLatin1String("://")) || name.startsWith(u'/') || name.startsWith(u'#'))
            return href;
        if (const auto it = renamed.find(name); it != renamed.end())
            return *it;
        const std::optional<QByteArray> bytes = part.part(name);
        if (!bytes)
            return href;
        const qsizetype slash = name.lastIndexOf(u'/');
        const QString target = name.left(slash + 1) + prefix + name.mid(slash + 1);
        base_.addPart(target, *bytes, mediaTypeOf(name, types));
        renamed.insert(name, target);
        return target;
    }

    // The named styles, dashes and markers of the part that the joined document lacks.
    void carryCommonStyles(const OdfDocument& part)
    {
        const XmlNode from = commonStyles(part);
        XmlNode to = commonStyles(base_);
        if (!from || !to)
            return;
        for (const XmlNode& e : from.childElements()) {
            const QString key = e.localName() + u'\n' + definitionName(e);
            if (definitionName(e).isEmpty() || commonNames_.contains(key))
                continue;
            to.appendCopy(e);
            commonNames_.insert(key);
        }
    }

    OdfDocument& base_;
    XmlNode text_;
    QSet<QString> commonNames_;
};

void warnJoin(const QString& text)
{
    platform::prompts().message(text, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
                                platform::Answer::Ok, frame::ApplicationTitle);
}

QString unreadableText(const QString& path)
{
    return QStringLiteral("Невозможно прочитать документ: ") + path + QStringLiteral(". Документы не были соединены.");
}

void join(bool isOO)
{
    document::Document& doc = document::document();
    const JoinRequest request{documentsFolder(doc),
                              frame::DisplayFileName(project::projectFileState().TextFile.trimmed()), isOO};
    JoinModel model = JoinModel::load(doc, request, JoinSelection());
    if (const QString refusal = model.refusal(); !refusal.isEmpty()) {
        warnJoin(refusal);
        return;
    }
    const PrintDialogServices& dialogs = printDialogServices();
    if (!dialogs.showJoin || !dialogs.showJoin(model) || !model.accept(JoinSelection()))
        return;
    const QString target = joinedDocumentPath(request.sdir, request.sfl, isOO);
    if (joinDocumentFiles(joinedDocumentPaths(model), target, isOO) && !platform::Desktop::openDocument(target))
        warnJoin(noViewerText(QStringLiteral("документ"), target));
}

} // namespace

JoinedDocument joinOdfDocuments(const QList<QByteArray>& documents)
{
    JoinedDocument out;
    if (documents.isEmpty())
        return out;
    std::optional<OdfDocument> base = OdfDocument::fromBytes(documents.first());
    if (!base || base->kind() != OdfKind::Text) {
        out.failedIndex = 0;
        return out;
    }
    Joiner joiner(*base);
    if (!joiner.valid()) {
        out.failedIndex = 0;
        return out;
    }
    for (qsizetype i = 1; i < documents.size(); ++i) {
        std::optional<OdfDocument> part = OdfDocument::fromBytes(documents[i]);
        if (!part || part->kind() != OdfKind::Text || !bodyText(*part)) {
            out.failedIndex = int(i);
            return out;
        }
        joiner.append(*part, int(i));
    }
    QByteArray bytes = base->toBytes();
    if (!platform::OfficePackage::read(bytes))
        out.tooLarge = true;
    else
        out.bytes = std::move(bytes);
    return out;
}

QString joinedDocumentPath(const QString& sdir, const QString& sfl, bool isOO)
{
    return platform::Files::join(sdir, (sfl.isEmpty() ? QStringLiteral("Документ") : sfl)
                                           + (isOO ? QStringLiteral(".odt") : QStringLiteral(".doc")));
}

bool joinDocumentFiles(const QStringList& paths, const QString& target, bool isOO)
{
    if (paths.isEmpty())
        return false;
    const platform::Files files;
    QList<QByteArray> documents;
    if (isOO) {
        for (const QString& path : paths) {
            const std::optional<QByteArray> bytes = files.readBytes(path);
            if (!bytes) {
                warnJoin(unreadableText(path));
                return false;
            }
            documents << *bytes;
        }
    } else {
        if (platform::OfficeDocuments::converterProgram().isEmpty()) {
            warnJoin(QStringLiteral("Для соединения документов Microsoft Word (*.doc) нужна программа LibreOffice "
                                    "Writer. Установите пакет libreoffice-writer-nogui и повторите команду."));
            return false;
        }
        frame::programWindow().showStatus(QStringLiteral("Идет соединение документов..."));
        const platform::OfficeConversion c =
            platform::OfficeDocuments::convert(paths, QStringLiteral("odt"), conversionTimeLimit(paths.size()));
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (!c.ran() || !c.outputs.value(i)) {
                warnJoin(unreadableText(paths[i]) + (c.ran() ? QString() : QStringLiteral(" Ошибка: ") + c.failure));
                return false;
            }
            documents << *c.outputs[i];
        }
    }
    const JoinedDocument joined = joinOdfDocuments(documents);
    if (joined.tooLarge) {
        warnJoin(QStringLiteral("Документ не сохранен: ") + target
                 + QStringLiteral(". Соединенный документ больше допустимого размера."));
        return false;
    }
    if (!joined.bytes) {
        warnJoin(unreadableText(paths.value(joined.failedIndex)));
        return false;
    }
    QByteArray bytes = *joined.bytes;
    if (!isOO) {
        platform::WorkFolder work;
        const QString odt = work.filePath(QStringLiteral("joined.odt"));
        const platform::OfficeConversion c =
            work.isValid() && files.writeBytesAtomically(odt, bytes)
                ? platform::OfficeDocuments::convert({odt}, QStringLiteral("doc"), conversionTimeLimit(1))
                : platform::OfficeConversion{{}, QStringLiteral("временная папка")};
        if (!c.ran() || !c.outputs.value(0)) {
            warnJoin(QStringLiteral("Не удалось сохранить документ: ") + target + QStringLiteral(". Ошибка: ")
                     + (c.ran() ? QStringLiteral("LibreOffice не преобразовал документ") : c.failure));
            return false;
        }
        bytes = *c.outputs[0];
    }
    QString error;
    if (!files.createFolder(QFileInfo(target).path())
        || !files.writeBytesAtomically(target, bytes, {}, &error, platform::FileAccess::OwnerOnly)) {
        warnJoin(QStringLiteral("Не удалось сохранить документ: ") + target + QStringLiteral(". Ошибка: ") + error);
        return false;
    }
    frame::programWindow().showStatus(QStringLiteral("Документ сохранен: ") + target);
    return true;
}

void ВОдинДокументWord()
{
    join(false);
}

void ВОдинДокументWriter()
{
    join(true);
}

} // namespace kvx::printing
