#include "xmlexport/document_import.h"

#include "definitions/definition_store.h"
#include "document/grid_utilities.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "project/address_text.h"
#include "project/derived_fields.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/cell_values.h"
#include "xmldoc/document_codes.h"
#include "xmldoc/findings.h"
#include "xmldoc/read_marks.h"
#include "xmlexport/document_export_p.h"
#include "xmlexport/record_conform.h"

#include <QDate>
#include <QSet>

#include <map>
#include <tuple>
#include <vector>

namespace kvx::xmlexport {

using namespace xmldoc;
using detail::Characteristics;
using detail::exceptSteps;
using detail::ExceptSteps;
using detail::PackageFileNames;
using detail::splitAttribute;
using detail::writtenRecord;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Which kind of document a root names, for the refusal.
struct RootKind {
    const char16_t* root;
    const char16_t* what;
};
constexpr RootKind OtherKinds[] = {
    {u"InspectionAct", u"акт обследования"},
    {u"StatementGKN", u"заявление о кадастровом учете"},
    {u"Requests_GZK_Realty", u"заявление (запрос) в орган кадастрового учета"},
    {u"KPOKS", u"кадастровый паспорт объекта недвижимости"},
    {u"KP_OKS", u"кадастровый паспорт объекта недвижимости"},
    {u"KVOKS", u"кадастровую выписку об объекте недвижимости"},
    {u"KV_OKS", u"кадастровую выписку об объекте недвижимости"},
    {u"KVZU", u"кадастровую выписку о земельном участке"},
    {u"Region_Cadastr_Vidimus_KV", u"кадастровую выписку о земельном участке"},
    {u"KPZU", u"кадастровый паспорт земельного участка"},
    {u"Region_Cadastr_Vidimus_KP", u"кадастровый паспорт земельного участка"},
    {u"KPT", u"кадастровый план территории"},
    {u"Region_Cadastr", u"кадастровый план территории"},
    {u"extract_cadastral_plan_territory", u"выписку из ЕГРН о кадастровом плане территории"},
};
// The objects of a technical plan the program does not prepare.
constexpr RootKind OtherObjects[] = {
    {u"Building", u"технический план здания"},
    {u"Construction", u"технический план сооружения"},
    {u"Uncompleted", u"технический план объекта незавершенного строительства"},
    {u"Uncompleted_Construction", u"технический план объекта незавершенного строительства"},
    {u"UnifiedRealEstateComplex", u"технический план единого недвижимого комплекса"},
};

const QString OnlyPlans = QStringLiteral("Открыть можно только электронный документ технического плана помещения или "
                                         "машино-места (XML-схемы TP_v06, TP_v03 и STD_TP версии 02).");

PlanDocumentKind kindRefused(const QString& what)
{
    return {0, QStringLiteral("Файл содержит ") + what + QStringLiteral(". ") + OnlyPlans};
}

bool isIsoDate(const QString& v)
{
    return v.size() == 10 && QDate::fromString(v, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString pageDate(const QString& v)
{
    return QDate::fromString(v, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd.MM.yyyy"));
}

class DocumentReader {
public:
    DocumentReader(document::Document& doc, const XmlDocument& xml, int version, const QString& path)
        : doc_(doc), defs_(doc.definitions()), fields_(doc), xml_(xml), ctx_(documentContext(xml.root(), version)),
          order_(XmlElementOrder::builtIn(ctx_.schemaName)), writer_(order_, true),
          folder_(platform::Files::parentFolder(path)), path_(path)
    {
        for (const QString& name : defs_.ClassifierName)
            classifiers_.insert(name);
        reading_.documentFolder = folder_;
        reading_.marks = &marks_;
        reading_.fault = [this](const XmlNode& e, const QString& a, const QString& v, const QString& why) {
            notCarried(e, a, v, why);
        };
        reading_.file = [this](const QString& f) { addFile(f); };
    }

    PlanReading run();

private:
    // A value that reached no field, or not as it stands.
    void notCarried(const XmlNode& e, const QString& attribute, const QString& value, const QString& reason)
    {
        out_.notCarried.append({placeOf(e, attribute), value, reason});
    }
    // The node's place for the protocol: "/TP/Flat/.../NewFlat[2]/Area", a position where the
    // element has siblings of its name. The steps of a parent's children are made at once, so
    // that many lines under one parent cost no more than one.
    QString placeOf(const XmlNode& element, const QString& attribute)
    {
        QStringList steps;
        for (XmlNode e = element; e.isElement(); e = e.parent()) {
            auto it = steps_.constFind(e);
            if (it == steps_.cend()) {
                const QList<XmlNode> siblings = e.parent().childElements();
                QHash<QString, int> count;
                for (const XmlNode& s : siblings)
                    ++count[s.name()];
                QHash<QString, int> seen;
                for (const XmlNode& s : siblings) {
                    const QString name = s.name();
                    steps_.insert(s, count.value(name) > 1 ? name + u'[' + QString::number(++seen[name]) + u']' : name);
                }
                it = steps_.constFind(e);
            }
            steps.prepend(*it);
        }
        QString path = u'/' + steps.join(u'/');
        if (!attribute.isEmpty())
            path += QStringLiteral("/@") + attribute;
        return path;
    }
    void addFile(const QString& path)
    {
        if (!path.isEmpty() && !fileSet_.contains(path)) {
            fileSet_.insert(path);
            files_ << path;
        }
    }
    PlacedElement placed(const XmlNode& e);
    // The elements a field of the copy is read below (detail::anchorsFor). They are the same for
    // every field of the copy but where its section's copies name their object, which a field
    // of the copy read before may change: those are asked each time.
    QList<PlacedElement> anchorsOf(int section, int copy, const QString& path)
    {
        const QString& key = defs_.SectionKeys[section];
        const bool object = ctx_.isObjectPath(path);
        if (object && ctx_.kind != ExportKind::Act && key != detail::Characteristics)
            return detail::anchorsFor(ctx_, fields_, root_, objects_, key, copy, path);
        if (anchorsSection_ != section || anchorsCopy_ != copy) {
            anchorsSection_ = section;
            anchorsCopy_ = copy;
            anchors_[0].reset();
            anchors_[1].reset();
        }
        std::optional<QList<PlacedElement>>& kept = anchors_[object ? 1 : 0];
        if (!kept)
            kept = detail::anchorsFor(ctx_, fields_, root_, objects_, key, copy, path);
        return *kept;
    }
    int anchorsSection_ = -1;
    int anchorsCopy_ = -1;
    std::optional<QList<PlacedElement>> anchors_[2]; // of the copy's other paths and its object paths
    // The path a field row writes in this context; empty for none.
    const QString& fieldPath(int row) const { return fieldPaths_[size_t(row)].path; }
    // Its parts below the object, the same for every copy.
    struct FieldPath {
        QString path;
        QString relative;
        QString elementPart;
        QString attribute;
    };
    const FieldPath& fieldParts(int row) const { return fieldPaths_[size_t(row)]; }

    void makeObjects();
    QList<int> copiesToRead(int section);
    bool holdsAnything(int section, int copy);
    void readSection(int section, int copy);
    void readField(int row, int copy, const QList<PlacedElement>& anchors);
    void setFieldValue(int row, int code, const XmlNode& element, const QString& attribute, QString value);
    void readNumberList(int code, const QList<PlacedElement>& anchors, const QString& elementPart);
    void readAssignation(int row, int code, const QList<PlacedElement>& anchors, const QString& relative);
    void readRecord(int row, int code, const QList<PlacedElement>& anchors, const QString& path);
    QString recordText(const XmlNode& element, const QString& path, XmlDocument* made = nullptr);
    void readTable(int row, int copy, const QList<PlacedElement>& anchors, const QString& stroka);
    void readPackageFields();
    void reportUnread();
    // Each export gives an appended file its kind by the extension: read with the file, once the
    // package's files were.
    bool kindOfFile(const XmlNode& element, const platform::XmlAttribute& a) const
    {
        return !ctx_.object.isEmpty() && a.name == u"Kind"
               && (element.hasLocalName(u"AppliedFile") || element.hasLocalName(u"AppliedFilePDF"))
               && a.value == detail::appliedFileKind(element.attribute(QStringLiteral("Name")).value_or(QString()));
    }
    void fillDisplayFields();

    document::Document& doc_;
    definitions::DefinitionStore& defs_;
    project::ProjectFields fields_;
    XmlDocument xml_;
    ExportContext ctx_;
    const XmlElementOrder& order_;
    OrderedWriter writer_;
    QString folder_;
    QString path_;
    QSet<QString> classifiers_;
    PlacedElement root_;
    QMap<int, PlacedElement> objects_; // by copy of "Характеристики"; 0 for the one without
    QStringList claimed_;              // every path a field or column of this context writes
    ReadMarks marks_{platform::XmlNodeMarks()}; // on the tree: every node is asked of
    RowReading reading_;
    QStringList files_;
    QSet<QString> fileSet_;
    // By a record's path, what other fields hold below it.
    struct Except {
        QStringList paths;
        ExceptSteps steps;
    };
    QHash<QString, Except> except_;
    PackageFileNames fileNames_;
    QHash<XmlNode, QString> steps_;      // the protocol's step of each element named there
    std::vector<FieldPath> fieldPaths_;  // by field row
    // The layouts of the tables by field row and column count: the same for every copy.
    std::map<std::pair<int, int>, detail::TableLayout> layouts_;
    // Whether a type has a child of an element's name, and the child's type, by the name's bytes
    // as the tree holds them (the parser keeps one copy of each name).
    std::pair<bool, const XmlTypeRule*> childRule(const XmlTypeRule* rule, const platform::XmlElementView& child)
    {
        const QByteArrayView plain = child.plainName();
        const std::pair<const void*, const void*> key{rule, plain.data()};
        if (!plain.isEmpty())
            if (auto it = childRules_.constFind(key); it != childRules_.cend())
                return *it;
        const QString name = child.node().name();
        const bool known = rule->child(name) != nullptr;
        const std::pair<bool, const XmlTypeRule*> found{known, known ? order_.childType(rule, name) : nullptr};
        if (!plain.isEmpty())
            childRules_.insert(key, found);
        return found;
    }

    PlanReading out_;
    QHash<std::pair<const void*, const void*>, std::pair<bool, const XmlTypeRule*>> childRules_;
    QHash<QString, XmlDocument> addresses_;           // the copies of the address records, by their text
    QHash<const void*, PlacedElement> placedParents_; // placed(), kept for the elements holding others
};

// The writer's placed(root_, e), each parent's placed form found once: many values share one.
PlacedElement DocumentReader::placed(const XmlNode& e)
{
    if (e == root_.node)
        return root_;
    if (e.isNull() || !e.isElement())
        return {};
    const XmlNode parent = e.parent();
    auto it = placedParents_.constFind(parent.key());
    if (it == placedParents_.cend())
        it = placedParents_.insert(parent.key(), placed(parent));
    return it->isNull() ? PlacedElement() : writer_.placedChild(*it, e);
}

PlanReading DocumentReader::run()
{
    const XmlNode root = xml_.root();
    root_ = {root, order_.rootType(), ValueMark::None};
    // The root's attributes are the program's, made anew by every export.
    for (const char* a : {"GUID", "Version", "NameSoftware", "VersionSoftware", "CodeType"})
        marks_.attribute(root, QString::fromLatin1(a));
    if (!ctx_.object.isEmpty()) {
        applyDocumentContext(doc_, ctx_);
        makeObjects();
        // The paths every field and column writes here: a record leaves them to their fields.
        fieldPaths_.resize(size_t(defs_.fieldRowCount()));
        for (int r = 0; r < defs_.fieldRowCount(); ++r) {
            FieldPath& f = fieldPaths_[size_t(r)];
            f.path = ctx_.choosePath(defs_.XmlPath[r]);
            if (f.path.isEmpty())
                continue;
            f.relative = ctx_.relativePath(f.path);
            std::tie(f.elementPart, f.attribute) = splitAttribute(f.relative);
            if (defs_.FieldKind[r] != document::kinds::Table)
                claimed_ << f.path;
        }
        for (int k = 0; k < defs_.columnRowCount(); ++k)
            if (const QString p = ctx_.choosePath(defs_.ColumnXmlPath[k]); !p.isEmpty())
                claimed_ << p;
        for (int s = 0; s < defs_.sectionCount(); ++s)
            for (int copy : copiesToRead(s))
                readSection(s, copy);
        readPackageFields();
        fillDisplayFields();
        if (ctx_.generation == 1) {
            ReadContractorAndClientFromXml(root, doc_);
            ApplyPurposeCode(doc_);
        }
    }
    reportUnread();
    out_.cadastralNumber = fields_.clean(QStringLiteral("ТЛКадНомер"));
    return out_;
}

void DocumentReader::makeObjects()
{
    const QList<XmlNode> objects = documentObjects(xml_.root(), ctx_);
    for (int copy : ctx_.objectCopies)
        objects_.insert(copy, placed(objects.value(copy - 1)));
    if (ctx_.package == PackageKind::Parts) {
        const QList<XmlNode> parts = xml_.root().elementsAtPath(ctx_.packagePath.mid(ctx_.rootName.size() + 1));
        if (!parts.isEmpty())
            objects_.insert(0, placed(parts.first()));
    }
}

// The copies of a section the document fills: those of "Характеристики" are its objects; a
// copy of "Части" or "Местоположение" for each object with anything of theirs, naming it; of
// any other section copy 1, added when the document holds anything of its fields.
QList<int> DocumentReader::copiesToRead(int section)
{
    const QString key = defs_.SectionKeys[section];
    document::SectionCopyTables& sections = doc_.sectionCopies();
    if (key == Characteristics)
        return ctx_.objectCopies;
    const QString objectField = detail::objectFieldOf(key);
    if (objectField.isEmpty()) {
        if (!sections.added(section, 1) && holdsAnything(section, 1)) {
            sections.setAdded(section, 1, true);
            sections.setCopyCount(section, std::max(1, sections.copyCount(section)));
            doc_.buildCopy(section, 1);
        }
        return sections.added(section, 1) && doc_.hasCopy(section, 1) ? QList<int>{1} : QList<int>{};
    }
    QList<int> copies;
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it) {
        const int copy = int(copies.size()) + 1;
        if (copy > 1 && !defs_.SectionMultiCopy.value(section))
            break;
        const bool present = sections.added(section, copy);
        const int count = sections.copyCount(section);
        if (!present) {
            sections.setAdded(section, copy, true);
            sections.setCopyCount(section, std::max(copy, count));
            doc_.buildCopy(section, copy);
        }
        const int object = std::max(1, it.key());
        fields_.write(objectField, copy,
                      object == 1 ? Characteristics : Characteristics + QStringLiteral(" (%1)").arg(object));
        if (holdsAnything(section, copy)) {
            copies << copy;
            continue;
        }
        // Nothing of this object's: the copy is left as the new project had it.
        fields_.write(objectField, copy, QString());
        if (!present) {
            sections.setAdded(section, copy, false);
            sections.setCopyCount(section, count);
        }
    }
    return copies;
}

bool DocumentReader::holdsAnything(int section, int copy)
{
    for (int row = defs_.SectionFirstFieldRow[section]; row < defs_.SectionFirstFieldRow[section + 1]; ++row) {
        const FieldPath& f = fieldParts(row);
        if (f.path.isEmpty())
            continue;
        for (const PlacedElement& anchor : anchorsOf(section, copy, f.path))
            for (const XmlNode& e : anchor.node.elementsAtPath(f.elementPart))
                if (f.attribute.isEmpty() ? e.hasChildNodes() || e.hasAttributes() : e.hasAttribute(f.attribute))
                    return true;
    }
    return false;
}

void DocumentReader::readSection(int section, int copy)
{
    const int first = defs_.SectionFirstFieldRow[section];
    const int end = defs_.SectionFirstFieldRow[section + 1];
    // The tables first, as the writer: a field may fill every row of one.
    for (const bool tables : {true, false})
        for (int row = first; row < end; ++row) {
            if ((defs_.FieldKind[row] == document::kinds::Table) != tables)
                continue;
            const QString& path = fieldPath(row);
            if (path.isEmpty())
                continue;
            readField(row, copy, anchorsOf(section, copy, path));
        }
}

void DocumentReader::readField(int row, int copy, const QList<PlacedElement>& anchors)
{
    const QString& kind = defs_.FieldKind[row];
    const int code = document::elementCode(copy, row);
    const auto& [path, relative, elementPart, attribute] = fieldParts(row);
    if (kind == document::kinds::Table) {
        readTable(row, copy, anchors, path);
        return;
    }
    if (kind == document::kinds::Record) {
        readRecord(row, code, anchors, path);
        return;
    }
    if (kind == document::kinds::Separator || kind == document::kinds::Label)
        return;
    if (defs_.FieldId[row] == u"ХНазнЗд" && ctx_.generation >= 2) {
        readAssignation(row, code, anchors, relative);
        return;
    }
    if (detail::isNumberListPath(elementPart)) {
        readNumberList(code, anchors, elementPart);
        return;
    }
    // The first value the path reaches; the field holds one value for every place it goes.
    XmlNode source;
    QString value;
    bool found = false;
    for (const PlacedElement& anchor : anchors)
        for (const XmlNode& e : anchor.node.elementsAtPath(elementPart)) {
            std::optional<QString> v =
                attribute.isEmpty() ? (e.hasChildElements() ? std::nullopt : std::optional<QString>(e.text()))
                                    : e.attribute(attribute);
            if (!v)
                continue;
            if (attribute.isEmpty())
                marks_.text(e);
            else
                marks_.attribute(e, attribute);
            if (!found) {
                source = e;
                value = *v;
                found = true;
            } else if (frame::trimSpaces(*v) != frame::trimSpaces(value)) {
                notCarried(e, attribute, *v,
                           QStringLiteral("поле ") + quoted(defs_.Caption.value(row))
                               + QStringLiteral(" проекта хранит одно значение для всех объектов, в проект записано ")
                               + quoted(value));
            }
        }
    setFieldValue(row, code, source, attribute, found ? frame::trimSpaces(value) : QString());
}

// The reading half of the writer's fieldValue and setValue: the page's form of a value.
void DocumentReader::setFieldValue(int row, int code, const XmlNode& element, const QString& attribute, QString v)
{
    const QString& kind = defs_.FieldKind[row];
    const document::ElementHandle h = doc_.Элемент(code);
    auto fault = [&](const QString& why) { notCarried(element, attribute, v, why); };
    if (kind == document::kinds::Calculated) {
        doc_.calculatedValues().setText(code, v);
        if (defs_.FieldId[row] == u"ЗИПолный") {
            // The conclusion and its СРО details, which the calculation joins into it.
            const auto [conclusion, sro] = project::SplitSroDetails(v);
            fields_.write(QStringLiteral("ЗИ"), document::copyOf(code), conclusion);
            fields_.write(QStringLiteral("ЗИСРО"), document::copyOf(code), sro);
        }
        return;
    }
    if (v.isEmpty()) {
        // A field the document does not fill is empty, whatever the new project put there.
        if (h.family() == document::ControlFamily::Ch)
            h.setChecked(false);
        else if (kind != document::kinds::Date && kind != document::kinds::Time)
            h.setText(QString());
        return;
    }
    ValueMark mark = ValueMark::None;
    if (const PlacedElement p = placed(element); !p.isNull()) {
        mark = p.textMark;
        if (!attribute.isEmpty()) {
            const XmlAttributeRule* a = p.rule ? p.rule->attribute(attribute) : nullptr;
            mark = a ? a->mark : ValueMark::None;
        }
    }
    if (h.family() == document::ControlFamily::Ch) {
        const QString t = v.toLower();
        if (t == u"true" || t == u"1" || t == u"да")
            h.setChecked(true);
        else if (t == u"false" || t == u"0" || t == u"нет")
            h.setChecked(false);
        else
            fault(QStringLiteral("значение не является логическим (true или false)"));
        return;
    }
    const QString& list = defs_.ListName[row];
    if (kind == document::kinds::Combo && !list.isEmpty() && classifiers_.contains(list)) {
        const QString text = defs_.НайтиВКлассификатореТекст(v, list);
        if (text.isEmpty())
            fault(QStringLiteral("кода нет в классификаторе ") + quoted(list) + QStringLiteral(", в поле записан код"));
        h.setText(text.isEmpty() ? v : text);
        return;
    }
    if (kind == document::kinds::Date || kind == document::kinds::TextDate || mark == ValueMark::Date) {
        if (isIsoDate(v)) {
            h.setText(kind == document::kinds::Date ? v : pageDate(v));
            return;
        }
        if (mark == ValueMark::Date || !h.setText(v)) {
            fault(QStringLiteral("значение не является датой"));
            if (kind != document::kinds::Date)
                h.setText(v);
        }
        return;
    }
    if (mark == ValueMark::Boolean)
        v = v == u"true" ? QStringLiteral("Да") : v == u"false" ? QStringLiteral("Нет") : v;
    QString why;
    const QString text = PageCellValue(row, v, false, &why, defs_);
    if (!why.isEmpty())
        fault(why);
    h.setText(text);
}

void DocumentReader::readNumberList(int code, const QList<PlacedElement>& anchors, const QString& elementPart)
{
    QStringList numbers;
    for (const PlacedElement& anchor : anchors) {
        QStringList here;
        for (const XmlNode& e : anchor.node.elementsAtPath(elementPart)) {
            marks_.text(e);
            if (const QString n = frame::trimSpaces(e.text()); !n.isEmpty())
                here << n;
        }
        if (numbers.isEmpty())
            numbers = here;
    }
    doc_.Элемент(code).setText(detail::joinNumberList(numbers));
}

// The reading half of writeAssignation: the purpose by the assignation's code and the marks
// beside it.
void DocumentReader::readAssignation(int row, int code, const QList<PlacedElement>& anchors, const QString& relative)
{
    const document::ElementHandle h = doc_.Элемент(code);
    for (const PlacedElement& anchor : anchors) {
        const XmlNode e = anchor.node.elementsAtPath(relative).value(0);
        if (e.isNull())
            continue;
        marks_.text(e);
        QStringList marksSet;
        for (const QString& mark : detail::AssignationMarks)
            if (const XmlNode m = e.parent().firstChildElement(mark); !m.isNull()) {
                marks_.text(m);
                if (frame::trimSpaces(m.text()) == u"true")
                    marksSet << mark;
            }
        const QString value = frame::trimSpaces(e.text());
        const QString purpose = detail::purposeOf(value, marksSet);
        if (purpose.isEmpty() && !value.isEmpty())
            notCarried(e, {}, value,
                       QStringLiteral("назначение с этим кодом не соответствует ни одному значению поля ")
                           + quoted(defs_.Caption.value(row)));
        h.setText(purpose);
        return;
    }
    h.setText(QString());
}

void DocumentReader::readRecord(int row, int code, const QList<PlacedElement>& anchors, const QString& path)
{
    const QString& relative = fieldParts(row).relative;
    QString text;
    bool found = false;
    for (const PlacedElement& anchor : anchors)
        for (const XmlNode& e : anchor.node.elementsAtPath(relative)) {
            // The first generation keeps an address as the parts of the old Location layout.
            // An address record's tree, kept for the text shown beside it where the record was
            // written from a copy; one written in the walk is parsed again from its text.
            XmlDocument record;
            const bool address = defs_.ListName.value(row) == u"Location";
            const QString t =
                ctx_.generation == 1 ? ReadAddressNodes(e, marks_) : recordText(e, path, address ? &record : nullptr);
            if (!record.isNull())
                addresses_.insert(t, record);
            if (!found) {
                text = t;
                found = true;
            } else if (t != text) {
                notCarried(
                    e, {}, t,
                    QStringLiteral("поле ") + quoted(defs_.Caption.value(row))
                        + QStringLiteral(" проекта хранит одни сведения для всех объектов, в проект записаны первые"));
            }
        }
    doc_.Элемент(code).setText(text);
}

// A record of the document as the nested-record editor keeps it, without what other fields hold.
QString DocumentReader::recordText(const XmlNode& element, const QString& path, XmlDocument* made)
{
    auto it = except_.constFind(path);
    if (it == except_.cend()) {
        QStringList except;
        const QString head = path + u'/';
        for (const QString& p : claimed_)
            if (p.startsWith(head))
                except << p.mid(head.size());
        it = except_.insert(path, {except, exceptSteps(except)});
    }
    return writtenRecord(
        element, it->paths, it->steps, marks_, folder_, [this](const QString& f) { addFile(f); }, made, &fileNames_);
}

// The reading half of writeTable: one grid row for each row element, NumberAppendix choosing
// the row where it names one.
void DocumentReader::readTable(int row, int copy, const QList<PlacedElement>& anchors, const QString& stroka)
{
    document::FlexGrid* grid = doc_.Элемент(document::elementCode(copy, row)).grid();
    if (!grid)
        return;
    doc_.ОчиститьТаблицу(grid);
    auto cached = layouts_.find({row, grid->cols()});
    if (cached == layouts_.end())
        cached =
            layouts_.emplace(std::pair{row, grid->cols()}, detail::tableLayout(defs_, ctx_, row, *grid, stroka)).first;
    const detail::TableLayout& layout = cached->second;
    if (layout.isEmpty())
        return;
    QList<XmlNode> rows;
    for (const PlacedElement& anchor : anchors)
        for (const XmlNode& container : anchor.node.elementsAtPath(ctx_.relativePath(layout.containerPath)))
            for (const XmlNode& e : container.childElements())
                if (e.name() == layout.rowName)
                    rows << e;
    if (rows.isEmpty())
        return;
    // The rows the grid gets: NumberAppendix, where the row type has one, is the grid row.
    QList<int> at;
    int next = 1;
    for (const XmlNode& e : rows) {
        int j = next;
        if (const XmlNode n = e.firstChildElement(QStringLiteral("NumberAppendix")); !n.isNull()) {
            marks_.text(n);
            bool whole = false;
            const int number = frame::trimSpaces(n.text()).toInt(&whole);
            if (whole && number >= next && number < next + 1000)
                j = number;
            else
                notCarried(n, {}, n.text(),
                           QStringLiteral("приложения нумеруются по порядку, номер приложения ")
                               + QString::number(next));
        }
        if (j >= document::FlexGrid::MaxRows) {
            notCarried(e, {}, QString(), QStringLiteral("в таблице больше строк, чем программа может загрузить"));
            j = -1;
        } else {
            next = j + 1;
        }
        at << j;
    }
    grid->setRows(next);
    // Of each column holding a record, the path below the row and the columns showing it.
    struct RecordColumn {
        QString below;
        QStringList shown;
    };
    std::vector<RecordColumn> recordColumns;
    for (const auto& [i, p] : layout.recordColumns)
        recordColumns.push_back({p == layout.rowPath ? QString() : p.mid(layout.rowPath.size() + 1),
                                 defs_.ColumnListName.value(FindColumnDescriptor(row, i, defs_)).split(u' ')});
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (at[r] < 0)
            continue;
        const XmlNode& e = rows[r];
        ReadStroka(stroka, *grid, at[r], e, layout.rowPath, row, layout.values, reading_, defs_);
        for (qsizetype c = 0; c < layout.recordColumns.size(); ++c) {
            const auto& [i, p] = layout.recordColumns[c];
            const auto& [rel, shown] = recordColumns[size_t(c)];
            const XmlNode cell = rel.isEmpty() ? e : e.elementsAtPath(rel).value(0);
            if (cell.isNull())
                continue;
            grid->setTextMatrix(at[r], i, recordText(cell, p));
            // A document's name and details in the columns that show the record.
            if (shown.size() == 2 && cell.hasName(u"Document")) {
                const auto [name, details] = DocumentRecordTexts(cell);
                const int nameColumn = defs_.НомерГрафы(defs_.FieldId[row], shown[0]);
                const int detailsColumn = defs_.НомерГрафы(defs_.FieldId[row], shown[1]);
                if (nameColumn > 0 && detailsColumn > 0) {
                    grid->setTextMatrix(at[r], nameColumn, name);
                    grid->setTextMatrix(at[r], detailsColumn, details);
                }
            }
        }
    }
}

// What the package side of the project holds: the document's file, the files it names (to go
// into the ZIP package, as the packing reads them) and the package folder.
void DocumentReader::readPackageFields()
{
    fields_.write(QStringLiteral("XMLПутьКФайлу"), 1, path_);
    QString folder;
    bool full = false;
    for (const QString& f : files_) {
        const QString relative = QString(f).mid(folder_.size() + 1);
        if (!f.startsWith(folder_ + u'/') || folder_.isEmpty()) {
            full = true;
            continue;
        }
        if (folder.isEmpty() && relative.contains(u'/'))
            folder = relative.section(u'/', 0, 0);
    }
    // Full paths in the document: the writer was told to keep them.
    if (const document::ElementHandle replace = fields_.element(QStringLiteral("XMLПутьЗаменить"));
        replace && !files_.isEmpty())
        replace.setChecked(!full);
    if (!folder.isEmpty() && folder != u"Images")
        fields_.write(QStringLiteral("XMLВложПапка"), 1, folder);
    document::FlexGrid* grid = fields_.grid(QStringLiteral("XMLДопФайлы"));
    if (!grid || files_.isEmpty())
        return;
    const int path = fields_.column(QStringLiteral("XMLДопФайлы"), QStringLiteral("XMLФайлик"));
    const int kind = fields_.column(QStringLiteral("XMLДопФайлы"), QStringLiteral("XMLФайликВид"));
    doc_.ОчиститьТаблицу(grid);
    grid->setRows(int(std::min<qsizetype>(files_.size(), document::FlexGrid::MaxRows - 1)) + 1);
    for (int r = 1; r < grid->rows(); ++r) {
        grid->setTextMatrix(r, path > 0 ? path : 1, files_[r - 1]);
        if (kind > 0)
            grid->setTextMatrix(r, kind, QStringLiteral("техническому плану"));
    }
}

// Everything of the document no field took, one line each. The walk is on the tree's own
// nodes: a handle is made only of an element with something unread.
void DocumentReader::reportUnread()
{
    static const QString noField = QStringLiteral("сведения не переносятся ни в одно поле проекта");
    const QString notInSchema = QStringLiteral("не предусмотрено XML-схемой ") + ctx_.schemaName;
    struct Known {
        bool known;
        const XmlTypeRule* rule;
    };
    std::vector<Known> above; // by depth, the element's place in the schema
    const XmlTypeRule* rootType = order_.rootType();
    xml_.root().walkElements([&](const platform::XmlElementView& e, int depth) {
        Known own{true, rootType};
        if (depth > 0) {
            const Known& parent = above[size_t(depth) - 1];
            if (parent.known && parent.rule) {
                const auto [known, rule] = childRule(parent.rule, e);
                own = {known, rule};
            } else {
                own = {false, nullptr};
            }
        }
        if (above.size() <= size_t(depth))
            above.resize(size_t(depth) + 1);
        above[size_t(depth)] = own;
        bool unread = false;
        e.forEachAttribute([&](QByteArrayView, const void* key) { unread = unread || !marks_.hasAttributeKey(key); });
        if (unread) {
            const XmlNode element = e.node();
            for (const platform::XmlAttribute& a :
                 element.attributesWhere([this](const void* key) { return !marks_.hasAttributeKey(key); }))
                if (!isBlankValue(a.value) && !kindOfFile(element, a))
                    notCarried(element, a.name, a.value,
                               own.known && own.rule && own.rule->attribute(a.name) ? noField : notInSchema);
        }
        if (e.hasChildElements())
            return true;
        if (!marks_.hasTextOf(e.key()))
            if (const XmlNode element = e.node(); !isBlankValue(element.text()))
                notCarried(element, {}, element.text(), own.known ? noField : notInSchema);
        return false;
    });
}

// The one-line texts the pages show beside an address record, each record's text read once:
// copies often share an address.
void DocumentReader::fillDisplayFields()
{
    QHash<QString, std::pair<QString, QString>> shown; // a record's text: its own and "Other"
    for (int row = 0; row < defs_.fieldRowCount(); ++row) {
        if (defs_.ActionCode[row] != u"1")
            continue;
        const int recordRow = defs_.НомерЗакладки(defs_.ListName[row]);
        if (recordRow < 0 || defs_.ListName.value(recordRow) != u"Location" || ctx_.generation == 1)
            continue;
        const int s = doc_.sectionOfRow(row);
        for (int copy : doc_.sectionCopies().copiesWithPage(s)) {
            const QString record = doc_.Элемент(document::elementCode(copy, recordRow)).text();
            if (record.isEmpty())
                continue;
            auto it = shown.constFind(record);
            if (it == shown.cend()) {
                QString other;
                const auto kept = addresses_.constFind(record);
                const QString text = project::AddressXmlToText(
                    doc_, kept != addresses_.cend() ? *kept : XmlDocument::parse(record), other);
                it = shown.insert(record, {text, other});
            }
            doc_.Элемент(document::elementCode(copy, row)).setText(it->first.isEmpty() ? it->second : it->first);
        }
    }
}

} // namespace

PlanDocumentKind recognisePlanDocument(const XmlDocument& xml)
{
    const XmlNode root = xml.root();
    if (root.isNull())
        return kindRefused(QStringLiteral("XML-документ без корневого элемента"));
    const QString name = root.localName();
    const QString version = root.attribute(QStringLiteral("Version")).value_or(QString()).trimmed();
    if ((name == u"TP" || name == u"STD_TP") && root.namespaceUri().isEmpty()) {
        int code = 0;
        if (name == u"TP" && (version == u"06" || version == u"03"))
            code = version.toInt();
        else if (name == u"STD_TP" && version == u"02")
            code = 2;
        if (code == 0)
            return kindRefused(QStringLiteral("технический план версии ") + quoted(version)
                               + QStringLiteral(" XML-схемы ") + name);
        for (const XmlNode& object : root.childElements()) {
            const QString o = object.name();
            if (o == u"Flat" || (o == u"CarParkingSpace" && code == 6))
                return {code, {}};
            for (const RootKind& k : OtherObjects)
                if (o == k.root)
                    return kindRefused(QString::fromUtf16(k.what));
        }
        return kindRefused(QStringLiteral("технический план без сведений о помещении или машино-месте"));
    }
    for (const RootKind& k : OtherKinds)
        if (name == k.root)
            return kindRefused(QString::fromUtf16(k.what));
    if (name.startsWith(QStringLiteral("extract_")))
        return kindRefused(QStringLiteral("выписку из ЕГРН"));
    return kindRefused(QStringLiteral("XML-документ неизвестного вида (корневой элемент ") + quoted(root.name())
                       + u')');
}

PlanReading ReadPlanDocument(document::Document& project, const XmlDocument& xml, int schemaVersion,
                             const QString& documentPath)
{
    return DocumentReader(project, xml, schemaVersion, documentPath).run();
}

} // namespace kvx::xmlexport
