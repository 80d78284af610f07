/*
 * Decides which object and which package element a document is about, and from that which of a
 * definition's alternative paths applies. The context is built either from the project's fields
 * (exportContext) or from the elements of a document being read (documentContext); both fill the
 * same paths, so path choice works alike in both directions. When reading, applyDocumentContext
 * then sets up the project's section copies and marks to match the document's context. Generation,
 * object and package path have to be settled in that order, since each is built on the one before.
 */
#include "xmlexport/export_context.h"

#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "project/project_fields.h"

namespace kvx::xmlexport {

namespace {

const QString& Characteristics = document::sections::Characteristics;
const QString ParkingSpace = QStringLiteral("Машино-место");

QString packageText(PackageKind p)
{
    switch (p) {
    case PackageKind::New: return QStringLiteral("новый объект");
    case PackageKind::Existing: return QStringLiteral("изменение сведений об объекте");
    case PackageKind::Parts: return QStringLiteral("образование частей объекта");
    }
    return {};
}

// The branches of the first generation's "Client", by the customer's kind (psTipZakaz).
const QStringList& clientBranches()
{
    static const QStringList branches = {QStringLiteral("Person"), QStringLiteral("Organization"),
                                         QStringLiteral("Governance"), QStringLiteral("Foreign_Organization")};
    return branches;
}

// Whether a path runs below a branch of "Client" other than `branch`.
bool inOtherClientBranch(const QString& path, const QString& branch)
{
    // With no customer branch settled, no path is ruled out.
    if (branch.isEmpty())
        return false;
    const QStringList steps = path.split(u'/');
    // A branch is recognised only directly after a "Client" step: "STD_TP/Flat/Client/Person/Name"
    // with the branch "Organization" gives true. The path of "Client" itself, or of another child
    // of it, belongs to no branch and is kept.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        if (steps[i] == u"Client" && clientBranches().contains(steps[i + 1]))
            return steps[i + 1] != branch;
    return false;
}

bool partsEntered(project::ProjectFields& f)
{
    // One filled grid in any present copy is enough; copies without the grid are passed over.
    for (int c : f.presentCopies(document::sections::Parts))
        if (const document::FlexGrid* g = f.grid(QStringLiteral("ОбразЧастиБ"), c); g && !document::IsGridEmpty(g))
            return true;
    return false;
}

} // namespace

// The bare section name means copy 1, and the name followed by " (3)" means copy 3. Other text, a
// bracket that holds no number, or a number outside 1 to MaxCopies gives 0, which stands for "no
// copy".
int characteristicsCopyNamed(const QString& objectName)
{
    const QString name = objectName.trimmed();
    if (name == Characteristics)
        return 1;
    const QString head = Characteristics + QStringLiteral(" (");
    if (!name.startsWith(head) || !name.endsWith(u')'))
        return 0;
    bool ok = false;
    const int n = name.mid(head.size(), name.size() - head.size() - 1).toInt(&ok);
    return ok && n >= 1 && n <= document::MaxCopies ? n : 0;
}

QString ExportContext::description() const
{
    if (kind == ExportKind::Act)
        return QStringLiteral("Акт обследования (раздел \"Акт\", экземпляр %1), схема %2").arg(actCopy).arg(schemaName);
    QStringList copies;
    for (int c : objectCopies)
        copies << QString::number(c);
    QString text = QStringLiteral("Технический план: %1, %2 (%3), схема %4")
                       .arg(object == u"CarParkingSpace" ? QStringLiteral("машино-место") : QStringLiteral("помещение"),
                            packageText(package), packagePath, schemaName);
    if (!codeType.isEmpty())
        text += QStringLiteral(", вид учета ") + codeType;
    if (!copies.isEmpty())
        text += QStringLiteral(", разделы \"Характеристики\": ") + copies.join(QStringLiteral(", "));
    return text;
}

// Picks one path from a space-separated list in three passes, nearest first: in the current
// package element, then elsewhere in the object, then borrowed from the premises for another
// object. The reported index is the position in the original list, so that flags kept in parallel
// can be looked up with it.
QString ExportContext::choosePath(const QString& paths, int* index) const
{
    const QStringList list = paths.split(u' ', Qt::SkipEmptyParts);
    auto found = [&](int i, const QString& p) {
        if (index)
            *index = i;
        return p;
    };
    auto other = [&](int i) { return inOtherClientBranch(list[i], clientBranch); };
    // The added slash keeps a longer sibling name from matching: "TP/Flat/Package/ExistFlat" must
    // not accept a path under an element whose name merely begins with "ExistFlat".
    for (int i = 0; i < list.size(); ++i)
        if (!other(i) && (list[i] == packagePath || list[i].startsWith(packagePath + u'/')))
            return found(i, list[i]);
    const QString inObject = objectPath + u'/';
    const QString objectPackage = objectPath + QStringLiteral("/Package");
    // Paths below "Package" that the first pass did not take belong to another kind of package, so
    // they are refused here instead of serving as a fallback.
    auto outsidePackage = [&](const QString& p, const QString& prefix, const QString& package) {
        return p.startsWith(prefix) && p != package && !p.startsWith(package + u'/');
    };
    for (int i = 0; i < list.size(); ++i)
        if (!other(i) && outsidePackage(list[i], inObject, objectPackage))
            return found(i, list[i]);
    if (object != u"Flat") {
        // The definitions give the branches a parking space shares with a premises once.
        const QString flat = rootName + QStringLiteral("/Flat");
        for (int i = 0; i < list.size(); ++i)
            if (outsidePackage(list[i], flat + u'/', flat + QStringLiteral("/Package")))
                return found(i, objectPath + list[i].mid(flat.size()));
    }
    if (index)
        *index = -1;
    return {};
}

bool ExportContext::isObjectPath(const QString& path) const
{
    // The size test has to come first: it accepts the package element itself and keeps the
    // character lookup inside the string.
    return path.startsWith(packagePath) && (path.size() == packagePath.size() || path[packagePath.size()] == u'/');
}

QString ExportContext::relativePath(const QString& path) const
{
    // An object path loses the package path and its slash, and the package element itself becomes
    // empty. Other paths lose just the root name: "TP/Flat/Address" becomes "Flat/Address".
    if (isObjectPath(path))
        return path.mid(packagePath.size() + 1);
    return path.mid(rootName.size() + 1);
}

ExportContext exportContext(document::Document& doc, ExportKind kind, int actCopy)
{
    project::ProjectFields f(doc);
    ExportContext c;
    c.kind = kind;
    c.schemaVersion = doc.definitions().SchemaVersionCode;
    c.generation = doc.definitions().activeGeneration();
    c.actCopy = actCopy;
    // An act has no object or package, so the context returns before any of those paths are built.
    if (kind == ExportKind::Act) {
        c.schemaName = c.generation == 3 ? QStringLiteral("InspectionAct_v02") : QStringLiteral("InspectionAct_v01");
        c.rootName = QStringLiteral("InspectionAct");
        return c;
    }
    c.schemaName = c.generation == 3   ? QStringLiteral("TP_v06")
                   : c.generation == 2 ? QStringLiteral("TP_v03")
                                       : QStringLiteral("STD_TP");
    c.rootName = c.generation == 1 ? QStringLiteral("STD_TP") : QStringLiteral("TP");

    const QList<int> copies = f.presentCopies(Characteristics);
    c.object = QStringLiteral("Flat");
    // The first present copy settles the object for the whole document. With no copies, or before
    // generation 3, it stays "Flat".
    if (c.generation == 3 && !copies.isEmpty()
        && f.clean(QStringLiteral("ХВидОбъекта"), copies.first()) == ParkingSpace)
        c.object = QStringLiteral("CarParkingSpace");
    c.objectPath = c.rootName + u'/' + c.object;
    for (int copy : copies) {
        const bool parking = c.generation == 3 && f.clean(QStringLiteral("ХВидОбъекта"), copy) == ParkingSpace;
        (parking == (c.object == u"CarParkingSpace") ? c.objectCopies : c.leftOutCopies) << copy;
    }

    if (c.generation == 1) {
        const bool changes = f.checked(QStringLiteral("ТЛИзменение")) || f.checked(QStringLiteral("ТЛЧасти"));
        c.package = changes ? PackageKind::Existing : PackageKind::New;
        c.codeType = changes ? QStringLiteral("024") : QStringLiteral("023");
        c.packagePath =
            c.objectPath + (changes ? QStringLiteral("/Package/Exist_Flat") : QStringLiteral("/Package/New_Flat"));
        // The package holds one premises.
        while (c.objectCopies.size() > 1)
            c.leftOutCopies << c.objectCopies.takeLast();
        const QString kind = doc.definitions().НайтиВКлассификаторе(f.clean(QStringLiteral("ЗакТип")),
                                                                    QStringLiteral("psTipZakaz"), false);
        bool known = false;
        const int branch = kind.toInt(&known);
        // The classifier code counts from 1 and the list from 0, so code "2" gives "Organization".
        // A code that is no number or is out of range leaves clientBranch empty, and choosePath
        // then filters nothing.
        if (known && branch >= 1 && branch <= clientBranches().size())
            c.clientBranch = clientBranches()[branch - 1];
        return c;
    }

    const bool parking = c.object == u"CarParkingSpace";
    // An empty cadastral number means new objects, and all matching copies stay, one element for
    // each. With a number, parts are chosen only when there is no characteristics copy and a parts
    // table is filled; otherwise it is a change to one existing object.
    if (f.clean(QStringLiteral("ТЛКадНомер")).isEmpty()) {
        c.package = PackageKind::New;
        c.packagePath = c.objectPath
                        + (parking ? QStringLiteral("/Package/NewCarParkingSpaces/NewCarParkingSpace")
                                   : QStringLiteral("/Package/NewFlats/NewFlat"));
    } else if (!c.objectCopies.isEmpty() || parking || !partsEntered(f)) {
        c.package = PackageKind::Existing;
        c.packagePath =
            c.objectPath
            + (parking ? QStringLiteral("/Package/ExistCarParkingSpace") : QStringLiteral("/Package/ExistFlat"));
        while (c.objectCopies.size() > 1)
            c.leftOutCopies << c.objectCopies.takeLast();
    } else {
        c.package = PackageKind::Parts;
        c.packagePath = c.objectPath + QStringLiteral("/Package/SubFlats");
    }
    return c;
}

ExportContext documentContext(const platform::XmlNode& root, int schemaVersion)
{
    ExportContext c;
    c.kind = ExportKind::Plan;
    c.schemaVersion = schemaVersion;
    c.generation = definitions::generationFor(schemaVersion);
    c.schemaName = c.generation == 3   ? QStringLiteral("TP_v06")
                   : c.generation == 2 ? QStringLiteral("TP_v03")
                                       : QStringLiteral("STD_TP");
    c.rootName = c.generation == 1 ? QStringLiteral("STD_TP") : QStringLiteral("TP");
    // Emptied first, so that an empty name after the loop means neither element was found.
    c.object.clear();
    for (const QString& object : {QStringLiteral("Flat"), QStringLiteral("CarParkingSpace")})
        if (!root.firstChildElement(object).isNull() && (object == u"Flat" || c.generation == 3)) {
            c.object = object;
            break;
        }
    // The names are set but the paths are not; documentObjects answers such a context with an
    // empty list.
    if (c.object.isEmpty())
        return c;
    c.objectPath = c.rootName + u'/' + c.object;
    const platform::XmlNode package = root.firstChildElement(c.object).firstChildElement(QStringLiteral("Package"));
    const bool parking = c.object == u"CarParkingSpace";
    if (c.generation == 1) {
        // "Exist_Flat" counts only when "New_Flat" is absent; a package with both or neither is
        // read as new.
        const bool changes = package.firstChildElement(QStringLiteral("New_Flat")).isNull()
                             && !package.firstChildElement(QStringLiteral("Exist_Flat")).isNull();
        c.package = changes ? PackageKind::Existing : PackageKind::New;
        c.codeType = changes ? QStringLiteral("024") : QStringLiteral("023");
        c.packagePath =
            c.objectPath + (changes ? QStringLiteral("/Package/Exist_Flat") : QStringLiteral("/Package/New_Flat"));
        for (const platform::XmlNode& e :
             root.firstChildElement(c.object).firstChildElement(QStringLiteral("Client")).childElements())
            if (clientBranches().contains(e.name())) {
                c.clientBranch = e.name();
                break;
            }
    } else if (!package
                    .firstChildElement(parking ? QStringLiteral("ExistCarParkingSpace") : QStringLiteral("ExistFlat"))
                    .isNull()) {
        c.package = PackageKind::Existing;
        c.packagePath =
            c.objectPath
            + (parking ? QStringLiteral("/Package/ExistCarParkingSpace") : QStringLiteral("/Package/ExistFlat"));
    } else if (!parking && !package.firstChildElement(QStringLiteral("SubFlats")).isNull()) {
        c.package = PackageKind::Parts;
        c.packagePath = c.objectPath + QStringLiteral("/Package/SubFlats");
    } else {
        // Also the fallback when the package holds none of the expected elements; the object list
        // below then comes out empty.
        c.package = PackageKind::New;
        c.packagePath = c.objectPath
                        + (parking ? QStringLiteral("/Package/NewCarParkingSpaces/NewCarParkingSpace")
                                   : QStringLiteral("/Package/NewFlats/NewFlat"));
    }
    // Copies are numbered 1, 2, 3 in document order, up to MaxCopies. The count uses packagePath,
    // so this has to follow the choice of package. A parts package has no object copies.
    if (c.package != PackageKind::Parts) {
        const qsizetype objects = documentObjects(root, c).size();
        for (int n = 1; n <= objects && n <= document::MaxCopies; ++n)
            c.objectCopies << n;
    }
    return c;
}

QList<platform::XmlNode> documentObjects(const platform::XmlNode& root, const ExportContext& context)
{
    if (context.object.isEmpty() || context.package == PackageKind::Parts)
        return {};
    // The root's own step is dropped because the walk starts there. For
    // "TP/Flat/Package/NewFlats/NewFlat" it goes down through the first "Flat", "Package" and
    // "NewFlats", then collects all "NewFlat" children, not just the first.
    const QStringList steps = context.packagePath.split(u'/').mid(1);
    platform::XmlNode holder = root;
    for (qsizetype i = 0; i + 1 < steps.size() && !holder.isNull(); ++i)
        holder = holder.firstChildElement(steps[i]);
    QList<platform::XmlNode> objects;
    for (const platform::XmlNode& e : holder.childElements())
        if (e.hasName(steps.last()))
            objects << e;
    return objects;
}

void applyDocumentContext(document::Document& doc, const ExportContext& context)
{
    project::ProjectFields f(doc);
    const definitions::DefinitionStore& defs = doc.definitions();
    const int s = defs.НомерРаздела(Characteristics);
    document::SectionCopyTables& sections = doc.sectionCopies();
    if (s >= 0) {
        // Runs over all possible copies, not just the wanted ones, so that copies the document
        // lacks are switched off too. The marks and the count are set before the copies are built
        // and written to.
        for (int c = 1; c <= document::MaxCopies; ++c)
            sections.setAdded(s, c, context.objectCopies.contains(c));
        sections.setCopyCount(s, int(context.objectCopies.size()));
        for (int c : context.objectCopies) {
            doc.buildCopy(s, c);
            // exportContext reads this field to tell a parking space from a premises, so writing
            // it lets the project lead back to the same object.
            if (context.generation == 3)
                f.write(QStringLiteral("ХВидОбъекта"), c,
                        context.object == u"CarParkingSpace" ? ParkingSpace : QStringLiteral("Помещение"));
        }
    }
    // The two marks are set as opposites. exportContext takes "ТЛИзменение" as a sign of the
    // "Exist_Flat" package, so the document's package kind carries over into the project.
    if (context.generation == 1) {
        const bool changes = context.package == PackageKind::Existing;
        for (const auto& [id, on] :
             {std::pair{QStringLiteral("ТЛУчет"), !changes}, std::pair{QStringLiteral("ТЛИзменение"), changes}})
            if (const document::ElementHandle h = f.element(id); h)
                h.setChecked(on);
    }
}

} // namespace kvx::xmlexport
