// The rule a nested record follows between the editor's text and the document's element, both
// ways in one file: conformRecord makes the editor's record the schema's element; the reading
// gives it back, on a copy of the document's element (unconformRecord, its files made paths)
// or, where it can, without a copy in the record's one writing (RecordEdits, writtenRecord).

#include "xmlexport/record_conform.h"

#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"
#include "platform/xml_write_edited.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/ordered_writer.h"
#include "xmldoc/row_writer.h"
#include "xmldoc/xml_nodes.h"
#include "xmlexport/document_export.h"
#include "xmlexport/document_export_p.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kvx::xmlexport {

using namespace xmldoc;
using detail::elementsNamed;
using detail::ExceptSteps;
using detail::PackageFileName;
using detail::PackageFileNames;
using detail::PseudoNodes;
using platform::XmlDocument;
using platform::XmlNode;

// A walk of the tree: an XPath evaluation per record costs more than the record.
QList<XmlNode> detail::elementsNamed(const XmlNode& root, const QStringList& names, bool withRoot)
{
    QList<XmlNode> found;
    if (!names.isEmpty() && !root.isNull()) {
        if (withRoot && root.isElement() && names.contains(root.localName()))
            found << root;
        found << root.descendantElements(names);
        return found;
    }
    std::function<void(const XmlNode&, bool)> visit = [&](const XmlNode& e, bool take) {
        if (take && (names.isEmpty() || names.contains(e.localName())))
            found << e;
        for (const XmlNode& c : e.childElements())
            visit(c, true);
    };
    if (!root.isNull())
        visit(root, withRoot);
    return found;
}

namespace {

void removeElements(const XmlNode& root, const QStringList& names)
{
    for (XmlNode n : elementsNamed(root, names, false))
        n.remove();
}

// Replaces an element by its children.
void unwrap(XmlNode element)
{
    for (const XmlNode& c : element.children())
        element.insertCopyBefore(c);
    element.remove();
}

} // namespace

void conformRecord(XmlNode root)
{
    if (root.isNull())
        return;
    auto flag = [](const XmlNode& holder) {
        const XmlNode node = holder.firstChildElement(QStringLiteral("XMLTextNode"));
        return node.isNull() ? std::optional<bool>() : std::optional<bool>(frame::TextToBool(node.text().toLower()));
    };
    auto drop = [](const XmlNode& holder, const QStringList& names) {
        for (const QString& name : names)
            for (XmlNode c : holder.childElements())
                if (c.localName() == name)
                    c.remove();
    };
    // From the root down, each element's children taken after its own drop: an element inside
    // a dropped part is gone and is never looked at.
    std::function<void(XmlNode)> visit = [&](XmlNode h) {
        const QString name = h.localName();
        if (const std::optional<bool> on = flag(h)) {
            if (name == u"PositionInObject")
                drop(h, *on ? QStringList{QStringLiteral("Levels"), QStringLiteral("Level")}
                            : QStringList{QStringLiteral("Position")});
            else if (name == u"GroupSnils")
                drop(h, *on ? QStringList{QStringLiteral("Address"), QStringLiteral("Document")}
                            : QStringList{QStringLiteral("SNILS")});
            else if (name == u"AdditionalMap" && !*on) {
                if (!(h == root)) {
                    h.remove();
                    return;
                }
                for (XmlNode c : h.childElements())
                    c.remove(); // the record itself stays, holding nothing
            }
        }
        for (const XmlNode& c : h.childElements())
            visit(c);
    };
    visit(root);
    // A customer organisation's element is named by its kind ("dClient").
    for (XmlNode organisation : elementsNamed(root, {QStringLiteral("Organization")})) {
        if (organisation.parent().isNull() || organisation.parent().localName() != u"Clients")
            continue;
        const QString kind = frame::trimSpaces(organisation.firstChildElement(QStringLiteral("XMLText")).text());
        if (kind == u"3") {
            organisation.rename(QStringLiteral("Governance"));
        } else if (kind == u"4") {
            organisation.rename(QStringLiteral("ForeignOrganization"));
            // Its address is the text the table showed.
            if (XmlNode location = organisation.firstChildElement(QStringLiteral("Location"))) {
                const QString text = location.firstChildElement(QStringLiteral("XMLTextAddr")).text();
                XmlNode address = location.insertElementBefore(QStringLiteral("Address"), text);
                Q_UNUSED(address);
                location.remove();
            }
        }
    }
    for (const XmlNode& snils : elementsNamed(root, {QStringLiteral("GroupSnils")}, false))
        unwrap(snils);
    removeElements(root, PseudoNodes);
    // A region is written as its code: "65!Сахалинская обл" and a name alike.
    for (XmlNode region : elementsNamed(root, {QStringLiteral("Region")})) {
        if (!region.childElements().isEmpty())
            continue;
        QString text = frame::trimSpaces(region.text());
        const qsizetype mark = text.indexOf(u'!');
        if (mark >= 0)
            text = text.left(mark);
        else if (!(text.size() == 2 && frame::FilterNumberChars(text, 2) == text))
            text = ExportRegionCode(text);
        region.setText(frame::trimSpaces(text));
    }
}

// The plan's reading writes most records without a copy, making these changes on the way
// (RecordEdits, below): a change here is made there too.
void detail::unconformRecord(XmlNode root)
{
    if (root.isNull())
        return;
    // The elements each step below looks for, found in one walk: a step whose element the
    // record does not hold is passed over (no step makes an element another one looks for).
    const QList<XmlNode> named =
        elementsNamed(root, {QStringLiteral("Client"), QStringLiteral("Person"), QStringLiteral("PositionInObject"),
                             QStringLiteral("AdditionalMap"), QStringLiteral("Region")});
    auto holds = [&](QStringView name) {
        return std::any_of(named.cbegin(), named.cend(), [&](const XmlNode& e) { return e.hasLocalName(name); });
    };
    if (named.isEmpty() && !root.hasLocalName(u"Clients"))
        return;
    // Customers: each "Client" gives its element back, an organisation named by its kind again.
    for (const XmlNode& client : holds(u"Client") ? elementsNamed(root, {QStringLiteral("Client")}) : QList<XmlNode>{})
        if (!client.parent().isNull() && client.parent().localName() == u"Clients")
            unwrap(client);
    for (XmlNode customer : root.localName() == u"Clients" ? root.childElements() : QList<XmlNode>{}) {
        const QString name = customer.localName();
        // The kind by "dClient": a Russian organisation, a public authority, a foreign one.
        const QString kind = name == u"Organization"          ? QStringLiteral("2")
                             : name == u"Governance"          ? QStringLiteral("3")
                             : name == u"ForeignOrganization" ? QStringLiteral("4")
                                                              : QString();
        if (kind.isEmpty() || !customer.firstChildElement(QStringLiteral("XMLText")).isNull())
            continue;
        customer.rename(QStringLiteral("Organization"));
        PrependElement(customer, QStringLiteral("XMLText"), kind);
        // A foreign organisation's address is the text the table shows.
        if (XmlNode address = customer.firstChildElement(QStringLiteral("Address"));
            kind == u"4" && address && address.childElements().isEmpty()) {
            XmlNode location = address.insertElementBefore(QStringLiteral("Location"));
            location.appendElement(QStringLiteral("XMLTextAddr"), address.text());
            address.remove();
        }
    }
    // A person's insurance number, or else the address and document, in their group.
    for (XmlNode person : holds(u"Person") ? elementsNamed(root, {QStringLiteral("Person")}) : QList<XmlNode>{}) {
        if (person.parent().isNull() || person.parent().localName() != u"Clients")
            continue;
        const bool snils = !person.firstChildElement(QStringLiteral("SNILS")).isNull();
        const QStringList members = snils ? QStringList{QStringLiteral("SNILS")}
                                          : QStringList{QStringLiteral("Address"), QStringLiteral("Document")};
        XmlNode group;
        for (XmlNode c : person.childElements()) {
            if (!members.contains(c.localName()))
                continue;
            if (group.isNull()) {
                group = c.insertElementBefore(QStringLiteral("GroupSnils"));
                group.appendElement(QStringLiteral("XMLTextNode"),
                                    snils ? QStringLiteral("Да") : QStringLiteral("Нет"));
            }
            group.appendCopy(c);
            c.remove();
        }
    }
    // The check boxes of the position (floors or not) and of the map details.
    for (const XmlNode& position :
         holds(u"PositionInObject") ? elementsNamed(root, {QStringLiteral("PositionInObject")}) : QList<XmlNode>{})
        RestorePositionFlag(position);
    for (XmlNode map :
         holds(u"AdditionalMap") ? elementsNamed(root, {QStringLiteral("AdditionalMap")}) : QList<XmlNode>{})
        if (map.firstChildElement(QStringLiteral("XMLTextNode")).isNull())
            PrependElement(map, QStringLiteral("XMLTextNode"), QStringLiteral("Да"));
    // A region's code with its name, as the address dialog keeps it: "65!Сахалинская область".
    for (XmlNode region : holds(u"Region") ? elementsNamed(root, {QStringLiteral("Region")}) : QList<XmlNode>{}) {
        const QString code = frame::trimSpaces(region.text());
        if (!region.childElements().isEmpty() || code.size() != 2 || frame::FilterNumberChars(code, 2) != code)
            continue;
        const QString name = definitions::definitions().НайтиВКлассификатореТекст(code, QStringLiteral("dRegionsRF"));
        if (!name.isEmpty())
            region.setText(code + u'!' + name);
    }
}

void detail::recordFilesFromPackage(XmlNode root, const QString& documentFolder,
                                    const std::function<void(const QString&)>& file)
{
    for (XmlNode named : elementsNamed(root, FileElements)) {
        const std::optional<QString> name = named.attribute(QStringLiteral("Name"));
        if (!name || frame::trimSpaces(*name).isEmpty())
            continue;
        // The kind the writer gives every appended file by its name.
        if (named.attribute(QStringLiteral("Kind")) == appliedFileKind(*name))
            named.removeAttribute(QStringLiteral("Kind"));
        const QString path = FileOfPackagePath(*name, documentFolder);
        named.setAttribute(QStringLiteral("Name"), path);
        if (file)
            file(path);
    }
}

ExceptSteps detail::exceptSteps(const QStringList& except)
{
    ExceptSteps r;
    for (const QString& p : except) {
        std::vector<QByteArray> steps;
        const QStringList parts = p.split(u'/');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& step = parts[i];
            const bool attribute = step.startsWith(u'@');
            const QStringView name = attribute ? QStringView(step).sliced(1) : QStringView(step);
            bool plain = !name.isEmpty() && (attribute ? i == parts.size() - 1 : true);
            for (qsizetype k = 0; plain && k < name.size(); ++k) {
                const char16_t c = name[k].unicode();
                plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'
                        || (k > 0 && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'));
            }
            if (!plain) {
                r.usable = false;
                return r;
            }
            steps.push_back(step.toUtf8());
        }
        r.paths.push_back(std::move(steps));
    }
    return r;
}

namespace {

// What ungraft (its read marks too), unconformRecord and recordFilesFromPackage make of a record's copy, told to
// the record's one writing as it walks the document's element: the paths other fields hold
// left out, the check boxes of positions and maps, a region's code given its name, the
// appended files' names made paths. Customers, which unconformRecord rebuilds, refuse: the
// copy's road. Keep this in step with unconformRecord above.
class RecordEdits : public platform::XmlWriteEdits {
public:
    RecordEdits(const ExceptSteps& except, const QString& folder, ReadMarks& marks, PackageFileNames* names)
        : except_(except), folder_(folder), marks_(marks), names_(names ? *names : ownNames_)
    {}

    void enter(const platform::XmlElementView& e, int depth, platform::XmlElementEdit& edit) override
    {
        using Step = platform::XmlElementEdit::Step;
        if (active_.size() <= size_t(depth))
            active_.resize(size_t(depth) + 1);
        std::vector<int>& here = active_[size_t(depth)];
        here.clear();
        const QByteArrayView name = e.name();
        if (depth == 0) {
            for (int i = 0; i < int(except_.paths.size()); ++i)
                here.push_back(i);
        } else {
            for (int i : active_[size_t(depth) - 1]) {
                const std::vector<QByteArray>& steps = except_.paths[size_t(i)];
                if (steps[size_t(depth) - 1] != name)
                    continue;
                if (steps.size() == size_t(depth)) {
                    edit.step = Step::Skip;
                    return;
                }
                here.push_back(i);
            }
        }
        for (int i : here)
            if (const std::vector<QByteArray>& steps = except_.paths[size_t(i)];
                steps.size() == size_t(depth) + 1 && steps.back().startsWith('@'))
                edit.droppedAttributes << QByteArrayView(steps.back()).sliced(1);
        // Read, as ReadMarks::subtree marks it.
        e.forEachAttribute([&](QByteArrayView attribute, const void* key) {
            if (!edit.droppedAttributes.contains(attribute))
                marks_.attributeOf(key);
        });
        if (!e.hasChildElements())
            marks_.textOf(e.key());
        if (name == "Client" || name == "Person" || (depth == 0 && name == "Clients")) {
            edit.step = Step::Refuse;
            return;
        }
        if (name == "PositionInObject" || name == "AdditionalMap") {
            // The check box, when the record has none: floors or not, the map's details shown.
            QList<QByteArrayView> children = e.childElementNames();
            children.removeIf([&](QByteArrayView c) { return skipped(here, depth + 1, c); });
            if (!children.contains("XMLTextNode")) {
                const bool levels =
                    name == "PositionInObject" && (children.contains("Levels") || children.contains("Level"));
                static const QByteArray textNode = QByteArrayLiteral("XMLTextNode");
                static const QByteArray no = QByteArrayLiteral("Нет");
                static const QByteArray yes = QByteArrayLiteral("Да");
                edit.prepended = std::pair{textNode, levels ? no : yes};
            }
        } else if (name == "Region") {
            if (e.hasChildElements()) {
                edit.step = Step::Refuse;
                return;
            }
            const QString code = frame::trimSpaces(e.text());
            if (code.size() == 2 && frame::FilterNumberChars(code, 2) == code)
                if (const QString region =
                        definitions::definitions().НайтиВКлассификатореТекст(code, QStringLiteral("dRegionsRF"));
                    !region.isEmpty())
                    edit.text = code + u'!' + region;
        } else if (name == "Plan" || name == "AppliedFile" || name == "AppliedFilePDF") {
            const std::optional<QByteArrayView> file = kept(e, edit, "Name");
            if (!file)
                return;
            const PackageFileName& f = fileName(*file);
            if (f.blank)
                return;
            if (const std::optional<QByteArrayView> kind = kept(e, edit, "Kind"); kind && *kind == f.kind)
                edit.droppedAttributes << QByteArrayView("Kind");
            edit.replacedAttributes.append({QByteArrayView("Name"), f.pathUtf8});
            files << f.path;
        }
    }

    QStringList files; // in the order the copy's walk names them

private:
    // Whether a child of that name, at that depth, is another field's.
    bool skipped(const std::vector<int>& parentPaths, int depth, QByteArrayView name) const
    {
        for (int i : parentPaths)
            if (const std::vector<QByteArray>& steps = except_.paths[size_t(i)];
                steps.size() == size_t(depth) && steps.back() == name)
                return true;
        return false;
    }
    static std::optional<QByteArrayView> kept(const platform::XmlElementView& e, const platform::XmlElementEdit& edit,
                                              QByteArrayView name)
    {
        return edit.droppedAttributes.contains(name) ? std::nullopt : e.attribute(name);
    }
    const PackageFileName& fileName(QByteArrayView name)
    {
        const QByteArray key = name.toByteArray();
        if (auto it = names_.constFind(key); it != names_.cend())
            return *it;
        PackageFileName f;
        const QString n = QString::fromUtf8(name);
        f.blank = frame::trimSpaces(n).isEmpty();
        if (!f.blank) {
            f.kind = detail::appliedFileKind(n).toUtf8();
            f.path = FileOfPackagePath(n, folder_);
            f.pathUtf8 = platform::xmlCharactersUtf8(f.path);
        }
        return *names_.insert(key, std::move(f));
    }

    const ExceptSteps& except_;
    const QString& folder_;
    ReadMarks& marks_;
    PackageFileNames ownNames_;
    PackageFileNames& names_;
    std::vector<std::vector<int>> active_; // by depth, the paths the element's names follow so far
};

} // namespace

QString detail::writtenRecord(const XmlNode& element, const QStringList& except, const ExceptSteps& steps,
                              ReadMarks& marks, const QString& folder, const std::function<void(const QString&)>& file,
                              XmlDocument* made, PackageFileNames* names)
{
    if (steps.usable) {
        RecordEdits edits(steps, folder, marks, names);
        if (std::optional<QString> text = element.writeEdited(edits, true)) {
            if (file)
                for (const QString& f : std::as_const(edits.files))
                    file(f);
            return *text;
        }
    }
    XmlDocument record = ungraft(element, element.name(), except, marks);
    detail::unconformRecord(record.root());
    detail::recordFilesFromPackage(record.root(), folder, file);
    if (made)
        *made = record;
    return record.root().toString();
}

QString detail::readRecordText(const XmlNode& element, const QStringList& except, ReadMarks& marks,
                               const QString& documentFolder, const std::function<void(const QString&)>& file,
                               XmlDocument* made)
{
    return writtenRecord(element, except, exceptSteps(except), marks, documentFolder, file, made);
}

} // namespace kvx::xmlexport
