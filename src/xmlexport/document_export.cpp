#include "xmlexport/document_export.h"

#include "calculated-fields/act_engineer.h"
#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/dependent_fields.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "frame/xml_node_path.h"
#include "platform/files.h"
#include "project/project_fields.h"
#include "project/record_text.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/cell_values.h"
#include "xmldoc/findings.h"
#include "xmldoc/namespace_declarations.h"
#include "xmldoc/ordered_writer.h"
#include "xmldoc/row_writer.h"
#include "xmldoc/xml_nodes.h"
#include "xmlexport/document_export_p.h"
#include "xmlexport/record_conform.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QUuid>

namespace kvx::xmlexport {

using namespace xmldoc;
using detail::Characteristics;
using detail::elementsNamed;
using detail::FileElements;
using detail::flagAt;
using detail::parentPath;
using detail::PseudoNodes;
using detail::splitAttribute;

using document::Document;
using document::FlexGrid;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The attached files whose schema type asks for a kind beside the name.
bool isKindedFile(const XmlNode& node)
{
    return node.hasLocalName(u"AppliedFile") || node.hasLocalName(u"AppliedFilePDF");
}

bool isPseudoNode(const XmlNode& element)
{
    return std::any_of(PseudoNodes.cbegin(), PseudoNodes.cend(),
                       [&](const QString& name) { return element.hasLocalName(name); });
}

// Whether an element holds nothing the finished document keeps: no value in it or below it,
// the editor's pseudo elements aside (finish() removes both).
bool carriesNothing(const XmlNode& element)
{
    if (isPseudoNode(element))
        return true;
    if (element.anyAttribute([](QByteArrayView value) { return !isBlankUtf8(value); }))
        return false;
    XmlNode c = element.firstChildElement();
    if (c.isNull()) {
        const std::optional<QByteArrayView> text = element.textBytes();
        return text ? isBlankUtf8(*text) : isBlankValue(element.text());
    }
    for (; !c.isNull(); c = c.nextSibling())
        if (c.isElement() && !carriesNothing(c))
            return false;
    return true;
}

// Whether the dependent-field rules disable the field: its value control, or the caption of a
// row that has none.
bool disabledByRules(const document::DependentFieldEffects& effects, int code)
{
    const std::optional<document::FieldAvailability> a = effects.find(code);
    if (!a)
        return false;
    const std::optional<bool> enabled = a->value ? a->value : a->caption;
    return enabled && !*enabled;
}

// The section caption the findings quote: the tab's caption, with the copy number after
// the first copy.
QString sectionCaption(const definitions::DefinitionStore& defs, int s, int copy)
{
    return document::withCopyNumber(defs.SectionTabCaptions.value(s), copy);
}

class DocumentWriter {
public:
    DocumentWriter(Document& doc, const ExportContext& ctx)
        : doc_(doc), defs_(doc.definitions()), fields_(doc), ctx_(ctx), act_(ctx.kind == ExportKind::Act),
          actOrder_(act_ ? actOrder() : XmlElementOrder()),
          writer_(act_ ? actOrder_ : XmlElementOrder::builtIn(ctx.schemaName), !act_)
    {
        // A classifier's rows are contiguous: its name goes in once, not once per row.
        const QString* last = nullptr;
        for (const QString& name : defs_.ClassifierName) {
            if (last && name == *last)
                continue;
            classifiers_.insert(name);
            last = &name;
        }
        replaceFullPaths_ = fields_.checked(QStringLiteral("XMLПутьЗаменить"));
        // The act's files lie in the folder of the act's own package.
        const QString folder = fields_.clean(act_ ? QStringLiteral("XMLВложПапкаАкт") : QStringLiteral("XMLВложПапка"));
        packagePrefix_ = (folder.isEmpty() ? QStringLiteral("Images") : folder) + u'\\';
    }

    BuiltDocument run();

private:
    XmlElementOrder actOrder() const
    {
        QStringList paths;
        for (int r = 0; r < defs_.fieldRowCount(); ++r)
            paths += defs_.ActXmlPath[r].split(u' ', Qt::SkipEmptyParts);
        return XmlElementOrder::fromPaths(paths);
    }

    const QString& pathsOf(int row) const { return act_ ? defs_.ActXmlPath[row] : defs_.XmlPath[row]; }
    const QString& flagsOf(int row) const { return act_ ? defs_.ActXmlMandatory[row] : defs_.XmlMandatory[row]; }
    // The path of a field row in this document and whether it is required there; the same for
    // every copy of a section, so worked out once.
    QString chosenPath(int row, bool* required)
    {
        auto it = chosen_.constFind(row);
        if (it == chosen_.cend()) {
            int at = -1;
            const QString path = choose(pathsOf(row), &at);
            it = chosen_.insert(row, {path, flagAt(flagsOf(row), at)});
        }
        *required = it->second;
        return it->first;
    }
    QString choose(const QString& paths, int* index) const
    {
        if (!act_)
            return ctx_.choosePath(paths, index);
        const QStringList list = paths.split(u' ', Qt::SkipEmptyParts);
        *index = list.isEmpty() ? -1 : 0;
        return list.value(0);
    }

    void writeRoot();
    void makeObjects();
    QList<PlacedElement> anchorsOf(int section, int copy, const QString& path);
    void writeField(int row, int copy, const QList<PlacedElement>& anchors, const QString& path, bool required);
    QString fieldValue(int row, int code, bool& refused);
    void writeValue(const PlacedElement& anchor, const QString& relative, const QString& value, int row);
    void writeRecord(int row, int code, const QList<PlacedElement>& anchors, const QString& relative, bool required);
    void writeAssignation(int row, int code, const QList<PlacedElement>& anchors, const QString& relative,
                          bool required);
    void writeAddressList(int row, const PlacedElement& target, const QString& value);
    void writeTable(int row, int copy, const QList<PlacedElement>& anchors, const QString& path, bool required);
    void writeActTable(int row, int copy, const PlacedElement& target);
    // The record of a table cell, conformed; null for an empty cell or, with a finding, one
    // that does not parse.
    XmlDocument cellRecord(int row, const FlexGrid& grid, int j, int i);
    // The record of a text, parsed and conformed, the files it names by their path in the ZIP
    // package when full paths are replaced; null when it does not parse. A table repeats its
    // records row by row, so each text is parsed once; the graft only reads it.
    XmlDocument parsedRecord(const QString& text);
    QString packagedName(const QString& name) const { return packagePrefix_ + platform::Files::fileName(name); }
    // A row whose element carries nothing: the finding names the table, the row and what the
    // row lacks.
    void rowLeftOut(int row, const FlexGrid& grid, int j, const QList<std::pair<int, QString>>& recordColumns,
                    const QList<int>& writtenColumns);
    void graftRecord(const XmlNode& record, const PlacedElement& target, int row, int gridRow);
    void finish();
    void finishElement(const PlacedElement& element, bool conform, bool prune);

    void requiredFinding(int row, const QString& section) const
    {
        QString text = quoted(defs_.Caption.value(row)) + QStringLiteral(" в разделе ") + quoted(section);
        // The act's engineer is the title page's: one command fills the act's fields.
        if (act_ && calculated_fields::actEngineerFields().contains(defs_.FieldId.value(row)))
            text += QStringLiteral(". Поле заполняется по сведениям о кадастровом инженере раздела \"Титульный\" "
                                   "командой \"Рассчитать\" (F9)");
        // A person's own name is worked out of the full name: the user is sent there.
        const QString id = defs_.FieldId.value(row);
        if (!act_ && (id == u"ЗакФамилияР" || id == u"ЗакИмяР" || id == u"ЗакОтчествоР"))
            text += QStringLiteral(". Поле заполняется командой \"Рассчитать\" (F9) по полю ")
                    + quoted(defs_.Caption.value(defs_.НомерЗакладки(QStringLiteral("ЗакНаим"))))
                    + QStringLiteral(": фамилия, имя и отчество через пробел");
        recordFinding(text, false, frame::ProtocolRequiredField);
    }
    void missingValue(int row, const QList<PlacedElement>& anchors, const QString& relative);
    // The act's flags say what its element needs; a field the page does not mark required
    // ("!") lies in an element the act may leave out (the engineer's organisation): it is
    // asked for once another field of that element holds a value.
    bool siblingFilled(int row, int copy, const QString& path);
    void reportMissingAlternatives();
    QString fieldPlace(int row) const
    {
        return QStringLiteral("поле ") + quoted(defs_.Caption.value(row)) + QStringLiteral(" в разделе ")
               + quoted(section_);
    }

    Document& doc_;
    definitions::DefinitionStore& defs_;
    project::ProjectFields fields_;
    const ExportContext& ctx_;
    bool act_;
    XmlElementOrder actOrder_;
    OrderedWriter writer_;
    QSet<QString> classifiers_;
    XmlDocument xml_;
    PlacedElement root_;
    QMap<int, PlacedElement> objects_; // by copy of "Характеристики"; 0 for the one without
    QString guid_;
    QString section_;
    bool replaceFullPaths_ = true;
    QString packagePrefix_;
    // Required values missing below an alternative of a choice, told only when the document
    // took that alternative (or none of the choice).
    struct PendingMissing {
        int row = 0;
        QString section;
        PlacedElement from; // the anchor, and the path from it to the element of the choice
        QString holderPath;
        QString alternative;
        int choice = 0;
    };
    QList<PendingMissing> pendingMissing_;
    QHash<QString, XmlDocument> records_;
    // What a record gave grafted into an empty element of a type, by the record's root.
    struct GraftedRecord {
        const XmlTypeRule* rule = nullptr;
        ValueMark textMark = ValueMark::None;
        XmlDocument content; // the element as the graft left it
        QStringList dropped; // the paths told as left out, in order
    };
    QHash<XmlNode, QList<GraftedRecord>> grafted_;
    QHash<int, std::pair<QString, bool>> chosen_;
    QHash<std::pair<int, int>, detail::TableLayout> layouts_;
};

BuiltDocument DocumentWriter::run()
{
    const QStringList prefixes = act_ ? namespacePrefixes(ctx_.generation == 3 ? frame::NamespacePrefixSet::Documents7
                                                                               : frame::NamespacePrefixSet::Documents1)
                                      : QStringList();
    root_ = writer_.createRoot(xml_, prefixes);
    if (root_.isNull())
        return {};
    writeRoot();
    makeObjects();

    for (int copy : ctx_.leftOutCopies)
        recordFinding(QStringLiteral("Возможно, некорректно заполнен раздел ")
                          + quoted(sectionCaption(defs_, defs_.НомерРаздела(Characteristics), copy))
                          + QStringLiteral(". Сведения раздела не выгружены в электронный документ: он описывает "
                                           "объект другого вида или второй объект там, где схема допускает один"),
                      true);

    for (int s = 0; s < defs_.sectionCount(); ++s) {
        const QString key = defs_.SectionKeys[s];
        if (act_ && key != document::sections::Act)
            continue;
        QList<int> copies = fields_.presentCopies(key);
        if (act_)
            copies = copies.contains(ctx_.actCopy) ? QList<int>{ctx_.actCopy} : QList<int>{};
        const int first = defs_.SectionFirstFieldRow[s];
        const int end = defs_.SectionFirstFieldRow[s + 1];
        for (int copy : copies) {
            section_ = sectionCaption(defs_, s, copy);
            frame::CurrentSectionCaption = section_;
            // What the page greys is not asked for: a person's fields of an organisation.
            const document::DependentFieldEffects availability =
                document::dependentFieldEffects(doc_, 0, document::ShownCopy{key, copy});
            // The tables first: a field may fill every row of one.
            for (const bool tables : {true, false})
                for (int row = first; row < end; ++row) {
                    if ((defs_.FieldKind[row] == document::kinds::Table) != tables)
                        continue;
                    bool required = false;
                    const QString path = chosenPath(row, &required);
                    if (path.isEmpty())
                        continue;
                    const QList<PlacedElement> anchors = anchorsOf(s, copy, path);
                    if (anchors.isEmpty())
                        continue;
                    if (required && disabledByRules(availability, document::elementCode(copy, row)))
                        required = false;
                    if (required && act_ && !defs_.Caption[row].startsWith(u'!'))
                        required = siblingFilled(row, copy, path);
                    writeField(row, copy, anchors, path, required);
                }
        }
    }
    finish();
    // The schema requires the plan's appendix: without its section the user is told which.
    const QString& appendix = document::sections::Appendix;
    if (!act_ && ctx_.generation == 3 && defs_.НомерРаздела(appendix) >= 0 && fields_.presentCopies(appendix).isEmpty()
        && elementsNamed(root_.node, {QStringLiteral("Appendix")}).isEmpty())
        recordFinding(QStringLiteral("Не добавлен раздел \"Приложение\": в электронном документе нет обязательных "
                                     "сведений о приложениях (элемент Appendix). Добавьте раздел и заполните таблицу "
                                     "\"Приложения\""),
                      false);
    // The version-02 schema lists every kind of object as required together, so its check
    // stops at the root and never says that the premises are missing: the user is told here.
    const QString& characteristics = document::sections::Characteristics;
    if (!act_ && ctx_.schemaName == u"STD_TP" && elementsNamed(root_.node, {QStringLiteral("Package")}).isEmpty())
        recordFinding((fields_.presentCopies(characteristics).isEmpty()
                           ? QStringLiteral("Не добавлен раздел \"Характеристики\"")
                           : QStringLiteral("Не заполнен раздел \"Характеристики\""))
                          + QStringLiteral(": в электронном документе нет обязательных сведений о помещении (элемент "
                                           "Package). Добавьте раздел и заполните его"),
                      false);
    return {xml_, guid_};
}

void DocumentWriter::writeRoot()
{
    if (act_ || !root_.rule)
        return;
    guid_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    XmlNode root = root_.node;
    for (const XmlAttributeRule& a : root_.rule->attributes) {
        QString v = a.fixed;
        if (a.name == u"GUID")
            v = guid_;
        else if (a.name == u"NameSoftware")
            v = frame::ApplicationTitle;
        else if (a.name == u"VersionSoftware")
            v = frame::versionText();
        else if (a.name == u"CodeType")
            v = ctx_.codeType;
        if (!v.isEmpty())
            root.setAttribute(a.name, v);
    }
}

void DocumentWriter::makeObjects()
{
    if (act_)
        return;
    const QString relative = ctx_.packagePath.mid(ctx_.rootName.size() + 1);
    const bool several = ctx_.package == PackageKind::New;
    if (ctx_.objectCopies.isEmpty()) {
        objects_.insert(0, writer_.walk(root_, relative, several));
        return;
    }
    for (int copy : ctx_.objectCopies)
        objects_.insert(copy, writer_.walk(root_, relative, several));
}

QList<PlacedElement> DocumentWriter::anchorsOf(int section, int copy, const QString& path)
{
    return detail::anchorsFor(ctx_, fields_, root_, objects_, defs_.SectionKeys.value(section), copy, path);
}

void DocumentWriter::writeField(int row, int copy, const QList<PlacedElement>& anchors, const QString& path,
                                bool required)
{
    const QString& kind = defs_.FieldKind[row];
    const int code = document::elementCode(copy, row);
    const QString relative = act_ ? path.mid(ctx_.rootName.size() + 1) : ctx_.relativePath(path);
    if (kind == document::kinds::Table) {
        writeTable(row, copy, anchors, path, required);
        return;
    }
    if (kind == document::kinds::Record) {
        writeRecord(row, code, anchors, relative, required);
        return;
    }
    if (kind == document::kinds::Separator || kind == document::kinds::Label)
        return;
    if (defs_.FieldId[row] == u"ХНазнЗд" && !act_ && ctx_.generation >= 2) {
        writeAssignation(row, code, anchors, relative, required);
        return;
    }
    bool refused = false;
    const QString value = fieldValue(row, code, refused);
    if (value.isEmpty()) {
        if (required && !refused)
            missingValue(row, anchors, relative);
        return;
    }
    for (const PlacedElement& anchor : anchors)
        writeValue(anchor, relative, value, row);
}

QString DocumentWriter::fieldValue(int row, int code, bool& refused)
{
    const QString& kind = defs_.FieldKind[row];
    const document::ElementHandle handle = doc_.Элемент(code);
    QString v;
    if (kind == document::kinds::Calculated)
        v = doc_.calculatedValues().text(code);
    else if (kind == document::kinds::CheckYes || kind == document::kinds::CheckNo)
        return handle.checked() ? QStringLiteral("Да") : QStringLiteral("Нет");
    else
        v = handle.text();
    v = frame::CleanCellText(v, true);
    if (v.isEmpty())
        return v;
    const QString& list = defs_.ListName[row];
    if (kind == document::kinds::Combo && !list.isEmpty() && classifiers_.contains(list)) {
        const QString code12 = defs_.НайтиВКлассификаторе(v, list, false);
        if (code12.isEmpty()) {
            recordFinding(QStringLiteral("Некорректно заполнено ") + fieldPlace(row) + QStringLiteral(". Значение ")
                              + quoted(v) + QStringLiteral(" не найдено в классификаторе ") + quoted(list)
                              + QStringLiteral(" и не сохранено в электронный документ"),
                          false);
            refused = true;
        }
        return code12;
    }
    if (kind == document::kinds::Date || kind == document::kinds::TextDate) {
        if (act_) {
            const QString date = frame::NormalizeDate(v);
            if (date.isEmpty()) {
                recordFinding(QStringLiteral("Некорректно заполнено ") + fieldPlace(row) + QStringLiteral(". Значение ")
                                  + quoted(v) + QStringLiteral(" не соответствует формату даты"),
                              false);
                refused = true;
            }
            return date;
        }
        return v;
    }
    return CheckCellValue(row, v, false, 0, defs_);
}

void DocumentWriter::writeValue(const PlacedElement& anchor, const QString& relative, const QString& value, int row)
{
    const auto [elementPart, attribute] = splitAttribute(relative);
    if (detail::isNumberListPath(elementPart)) {
        // One field holds the numbers, the schema one element each.
        const PlacedElement list = writer_.walk(anchor, parentPath(elementPart));
        for (const QString& part : value.split(u',')) {
            const QString number = frame::trimSpaces(part);
            if (!number.isEmpty())
                writer_.setValue(writer_.child(list, QStringLiteral("CadastralNumber"), true), {}, number);
        }
        return;
    }
    QString v = value;
    if (act_ && (defs_.FieldKind[row] == document::kinds::CheckYes || defs_.FieldKind[row] == document::kinds::CheckNo))
        v = value == u"Да" ? QStringLiteral("true") : QStringLiteral("false");
    ValueFault fault = ValueFault::None;
    for (const PlacedElement& element : writer_.reach(anchor, elementPart))
        if (const ValueFault f = writer_.setValue(element, attribute, v); f != ValueFault::None)
            fault = f;
    if (fault != ValueFault::None)
        recordFinding(
            QStringLiteral("Некорректно заполнено ") + fieldPlace(row) + QStringLiteral(". Значение ") + quoted(value)
                + (fault == ValueFault::NotADate ? QStringLiteral(" не соответствует формату даты")
                                                 : QStringLiteral(" не является логическим значением (да или нет)")),
            false);
}

// The schema wants the assignation's code, which the calculation keeps in "XAsignCode";
// until it has run, the purpose tells it: a dwelling, or a premises that is none. The common
// property of a block of flats and an auxiliary premises are marks beside it.
void DocumentWriter::writeAssignation(int row, int code, const QList<PlacedElement>& anchors, const QString& relative,
                                      bool required)
{
    const QString purpose = frame::CleanCellText(doc_.Элемент(code).text(), true);
    QString assignation = doc_.calculatedValues().text(
        document::elementCode(document::copyOf(code), defs_.НомерЗакладки(QStringLiteral("XAsignCode"))));
    const detail::Assignation byPurpose = detail::assignationOf(purpose);
    if (assignation.size() != 12 || frame::FilterNumberChars(assignation, 2) != assignation)
        assignation = byPurpose.code;
    if (assignation.isEmpty()) {
        if (required)
            missingValue(row, anchors, relative);
        return;
    }
    const QString& mark = byPurpose.mark;
    for (const PlacedElement& anchor : anchors) {
        writeValue(anchor, relative, assignation, row);
        if (!mark.isEmpty())
            writer_.setValue(writer_.walk(anchor, parentPath(relative) + u'/' + mark), {}, QStringLiteral("true"));
    }
}

void DocumentWriter::writeRecord(int row, int code, const QList<PlacedElement>& anchors, const QString& relative,
                                 bool required)
{
    const QString text = frame::trimSpaces(doc_.Элемент(code).text());
    if (text.isEmpty() || text == u"-") {
        if (required)
            missingValue(row, anchors, relative);
        return;
    }
    if (!text.startsWith(u'<') && text.contains(u'\'')) {
        // An address kept as a field list, as the first generation holds it.
        for (const PlacedElement& anchor : anchors)
            for (const PlacedElement& target : writer_.reach(anchor, relative))
                writeAddressList(row, target, text);
        return;
    }
    const XmlDocument record = parsedRecord(text);
    if (record.isNull()) {
        recordFinding(
            QStringLiteral("Некорректно заполнено ") + fieldPlace(row)
                + QStringLiteral(". Некорректная структура сведений. Сведения не выгружены в электронный документ"),
            false);
        return;
    }
    for (const PlacedElement& anchor : anchors)
        for (const PlacedElement& target : writer_.reach(anchor, relative))
            graftRecord(record.root(), target, row, 0);
}

void DocumentWriter::graftRecord(const XmlNode& record, const PlacedElement& target, int row, int gridRow)
{
    const QString where = gridRow > 0 ? QStringLiteral(" в строке ") + QString::number(gridRow) : QString();
    // Files the record names go by their path in the ZIP package, as the row writer's do: the
    // names were replaced when the record was parsed; kept, they are told.
    if (!replaceFullPaths_)
        for (const XmlNode& file : elementsNamed(record, FileElements)) {
            if (!file.hasAttribute(QStringLiteral("Name")))
                continue;
            const QString name = frame::trimSpaces(file.attribute(QStringLiteral("Name")).value_or(QString()));
            if (name.isEmpty())
                continue;
            if (QString(name).toLower().replace(u'/', u'\\') != packagedName(name).toLower())
                recordFinding(
                    QStringLiteral("Возможно, некорректно заполнено ") + fieldPlace(row) + where
                        + QStringLiteral(". При выгрузке электронного документа рекомендуется заменять полные пути к "
                                         "файлам на пути, построенные от корневой папки ZIP-архива. Значение ")
                        + quoted(name) + QStringLiteral(" не соответствует данным рекомендациям"),
                    true);
        }
    const auto told = [&](const QString& path) {
        recordFinding(QStringLiteral("Возможно, некорректно заполнено ") + fieldPlace(row) + where
                          + QStringLiteral(". Сведения ") + quoted(path)
                          + QStringLiteral(" не предусмотрены XML-схемой и не сохранены в электронный документ"),
                      true);
    };
    // A record grafted into an empty element of one type always gives the same content: a
    // table repeats its records row by row, so the first graft's outcome is kept and copied.
    // The act's prefixed names are grafted each time.
    if (act_ || target.isNull() || target.node.hasChildNodes() || target.node.hasAttributes()) {
        writer_.graft(record, target, told);
        return;
    }
    QList<GraftedRecord>& outcomes = grafted_[record];
    for (const GraftedRecord& g : outcomes) {
        if (g.rule != target.rule || g.textMark != target.textMark)
            continue;
        XmlNode into = target.node;
        const XmlNode kept = g.content.root();
        for (const platform::XmlAttribute& a : kept.attributes())
            into.setAttribute(a.name, a.value);
        for (const XmlNode& c : kept.children())
            into.appendCopy(c);
        for (const QString& path : g.dropped)
            told(path);
        return;
    }
    GraftedRecord g{target.rule, target.textMark, XmlDocument::create(), {}};
    writer_.graft(record, target, [&](const QString& path) {
        g.dropped << path;
        told(path);
    });
    g.content.node().appendCopy(target.node);
    outcomes.append(g);
}

void DocumentWriter::writeAddressList(int row, const PlacedElement& target, const QString& value)
{
    if (target.isNull() || !target.rule)
        return;
    // The template of the old Location layout, as the schema orders its children.
    XmlNode element = target.node;
    for (const XmlChildRule& c : target.rule->children) {
        const PlacedElement child = writer_.child(target, c.name, true);
        if (const XmlTypeRule* t = writer_.order().type(c.type))
            for (const XmlAttributeRule& a : t->attributes) {
                XmlNode n = child.node;
                n.setAttribute(a.name, QString());
            }
    }
    const QStringList parts = value.split(u'\'');
    if (parts.size() >= 15) {
        const QString region = frame::trimSpaces(parts[3]);
        const QString code = ExportRegionCode(region);
        if (code == u"98" || code == u"99")
            recordFinding(QStringLiteral("Возможно, некорректно заполнено ") + fieldPlace(row)
                              + QStringLiteral(". Субъект Российской Федерации ") + quoted(region)
                              + QStringLiteral(" не найден, в электронный документ записан код ") + quoted(code),
                          true);
    }
    // An address of nothing goes alone: its parent is the object, which other fields fill.
    if (!CleanAddressNodes(element, parts, false))
        element.remove();
}

void DocumentWriter::writeTable(int row, int copy, const QList<PlacedElement>& anchors, const QString& stroka,
                                bool required)
{
    const FlexGrid* grid = doc_.Элемент(document::elementCode(copy, row)).grid();
    const bool empty = !grid || grid->rows() < 2 || document::IsGridEmpty(grid);
    if (empty) {
        if (required)
            missingValue(row, anchors, act_ ? stroka.mid(ctx_.rootName.size() + 1) : ctx_.relativePath(stroka));
        return;
    }
    if (act_) {
        writeActTable(row, copy, writer_.walk(root_, stroka.mid(ctx_.rootName.size() + 1)));
        return;
    }

    // The columns holding a record are copied in after the row writer's.
    // A table's layout depends on its row and its number of columns only: made once.
    const std::pair<int, int> layoutKey{row, grid->cols()};
    auto known = layouts_.constFind(layoutKey);
    if (known == layouts_.cend())
        known = layouts_.insert(layoutKey, detail::tableLayout(defs_, ctx_, row, *grid, stroka));
    const detail::TableLayout layout = *known;
    if (layout.isEmpty())
        return;
    ExportValues values = layout.values;
    values.CurrentSectionCaption = section_;
    values.ExportSectionKey = defs_.SectionKeys.value(doc_.sectionOfRow(row));
    values.ReplaceFullPaths = replaceFullPaths_;
    values.PackageFolderPrefix = packagePrefix_;
    values.DateColumns = DateColumns(*grid);
    const QStringList& columnPaths = layout.columnPaths;
    const QStringList& columnAttributes = layout.columnAttributes;
    const QString& rowPath = layout.rowPath;
    const QString& rowName = layout.rowName;
    const QString& containerPath = layout.containerPath;

    const QString relativeContainer = ctx_.relativePath(containerPath);
    for (const PlacedElement& anchor : anchors) {
        // The rows' container stays the element the walk found until a row writer removes it
        // (it then clears elemMain), so it is looked for again only then.
        PlacedElement container;
        for (int j = 1; j < grid->rows(); ++j) {
            if (document::IsGridRowEmpty(*grid, j))
                continue;
            if (container.isNull())
                container = writer_.walk(anchor, relativeContainer);
            if (container.isNull())
                break;
            // The row's template: every column's element, empty, where the schema orders it.
            const PlacedElement rowElement = writer_.child(container, rowName, true);
            if (rowElement.isNull())
                break;
            // The row writer finds an attribute's element by the attribute, so it is there, empty.
            for (qsizetype c = 0; c < columnPaths.size(); ++c) {
                PlacedElement at = rowElement;
                for (const QString& step : layout.columnSteps[c]) {
                    if (at.isNull())
                        break;
                    at = writer_.child(at, step);
                }
                XmlNode cellElement = at.node;
                if (!columnAttributes[c].isEmpty() && !cellElement.isNull()
                    && !cellElement.hasAttribute(columnAttributes[c]))
                    cellElement.setAttribute(columnAttributes[c], QString());
            }
            const qint32 vsego = qint32(rowElement.node.elementIndex()) + 1;
            XmlNode elemMain = container.node;
            AddStroka(stroka, *grid, j, rowName, elemMain, vsego, row, values, defs_);
            if (elemMain.isNull()) {
                container = {};
                continue;
            }
            const XmlNode written = elemMain.childElementAt(vsego - 1);
            if (written.isNull() || !written.hasName(rowName))
                continue;
            const PlacedElement placedRow = written == rowElement.node ? rowElement : writer_.placed(root_, written);
            if (placedRow.rule && placedRow.rule->child(QStringLiteral("NumberAppendix")))
                writer_.setValue(writer_.child(placedRow, QStringLiteral("NumberAppendix")), {}, QString::number(j));
            for (const auto& [i, p] : layout.recordColumns) {
                const XmlDocument record = cellRecord(row, *grid, j, i);
                if (record.isNull())
                    continue;
                graftRecord(record.root(), writer_.walk(placedRow, p.mid(rowPath.size() + 1)), row, j);
            }
            if (carriesNothing(placedRow.node))
                rowLeftOut(row, *grid, j, layout.recordColumns, layout.writtenColumns);
        }
    }
}

void DocumentWriter::rowLeftOut(int row, const FlexGrid& grid, int j,
                                const QList<std::pair<int, QString>>& recordColumns, const QList<int>& writtenColumns)
{
    // What the row lacks: its record (edited by the button in its cell), else any cell the
    // row's element takes.
    QStringList missing;
    const auto lacks = [&](int i) {
        const int k = FindColumnDescriptor(row, i, defs_);
        const QString text = frame::trimSpaces(grid.textMatrix(j, i));
        if (k >= 0 && (text.isEmpty() || text == u"-") && !missing.contains(quoted(defs_.ColumnCaption[k])))
            missing << quoted(defs_.ColumnCaption[k]);
    };
    for (const auto& [i, p] : recordColumns)
        lacks(i);
    if (missing.isEmpty())
        for (int i : writtenColumns)
            lacks(i);
    QString text = QStringLiteral("Некорректно заполнена таблица ") + quoted(defs_.Caption[row])
                   + QStringLiteral(" в разделе ") + quoted(section_) + QStringLiteral(". В строке ")
                   + QString::number(j);
    if (!missing.isEmpty())
        text += QStringLiteral(" не заполнено: ") + missing.join(QStringLiteral(", ")) + u'.';
    text += QStringLiteral(" Сведения строки не выгружены в электронный документ");
    recordFinding(text, false);
}

XmlDocument DocumentWriter::cellRecord(int row, const FlexGrid& grid, int j, int i)
{
    const QString text = frame::trimSpaces(grid.textMatrix(j, i));
    if (text.isEmpty() || text == u"-")
        return {};
    XmlDocument record = parsedRecord(text);
    if (record.isNull())
        recordFinding(QStringLiteral("Некорректно заполнена таблица ") + quoted(defs_.Caption[row])
                          + QStringLiteral(" в разделе ") + quoted(section_)
                          + QStringLiteral(". Некорректная структура в строке ") + QString::number(j)
                          + QStringLiteral(". Сведения не выгружены в электронный документ"),
                      false);
    return record;
}

XmlDocument DocumentWriter::parsedRecord(const QString& text)
{
    auto it = records_.constFind(text);
    if (it == records_.cend()) {
        XmlDocument record = parseRecordText(text);
        if (!record.isNull()) {
            conformRecord(record.root());
            if (replaceFullPaths_)
                for (XmlNode file : elementsNamed(record.root(), FileElements)) {
                    const std::optional<QString> name = file.attribute(QStringLiteral("Name"));
                    if (name && !frame::trimSpaces(*name).isEmpty())
                        file.setAttribute(QStringLiteral("Name"), packagedName(frame::trimSpaces(*name)));
                }
        }
        it = records_.insert(text, record);
    }
    return *it;
}

void DocumentWriter::writeActTable(int row, int copy, const PlacedElement& target)
{
    const FlexGrid* grid = doc_.Элемент(document::elementCode(copy, row)).grid();
    const QString tableId = defs_.FieldId[row];
    for (int i = 1; i < grid->cols(); ++i) {
        const int k = FindColumnDescriptor(row, i, defs_);
        const QStringList held = defs_.ColumnListName.value(k).split(u' ', Qt::SkipEmptyParts);
        if (held.isEmpty() || !std::all_of(held.cbegin(), held.cend(), [&](const QString& id) {
                return defs_.НомерГрафы(tableId, id) > 0;
            }))
            continue;
        for (int j = 1; j < grid->rows(); ++j) {
            const XmlDocument record = cellRecord(row, *grid, j, i);
            if (record.isNull())
                continue;
            graftRecord(record.root(), writer_.child(target, record.root().name(), true), row, j);
        }
    }
}

bool DocumentWriter::siblingFilled(int row, int copy, const QString& path)
{
    const QString parent = parentPath(path);
    const int s = doc_.sectionOfRow(row);
    for (int r = defs_.SectionFirstFieldRow[s]; r < defs_.SectionFirstFieldRow[s + 1]; ++r) {
        bool unused = false;
        if (r != row && parentPath(chosenPath(r, &unused)) == parent
            && !frame::CleanCellText(doc_.Элемент(document::elementCode(copy, r)).text(), true).isEmpty())
            return true;
    }
    return false;
}

void DocumentWriter::missingValue(int row, const QList<PlacedElement>& anchors, const QString& relative)
{
    bool told = false;
    for (const PlacedElement& anchor : anchors) {
        // The first step that is an alternative of a choice.
        const XmlTypeRule* t = anchor.rule;
        const QList<QStringView> steps = QStringView(relative).split(u'/', Qt::SkipEmptyParts);
        qsizetype i = 0;
        const XmlChildRule* alternative = nullptr;
        for (; i < steps.size() && t; ++i) {
            const QString name = steps[i].startsWith(u'@') ? QString() : steps[i].toString();
            const XmlChildRule* c = name.isEmpty() ? nullptr : t->child(name);
            if (c && c->choice != 0) {
                alternative = c;
                break;
            }
            t = c ? writer_.order().type(c->type) : nullptr;
        }
        if (!alternative) {
            if (!told)
                requiredFinding(row, section_);
            told = true;
            continue;
        }
        PendingMissing p;
        p.row = row;
        p.section = section_;
        p.from = anchor;
        QStringList holder;
        for (qsizetype k = 0; k < i; ++k)
            holder << steps[k].toString();
        p.holderPath = holder.join(u'/');
        p.alternative = alternative->name;
        p.choice = alternative->choice;
        pendingMissing_.append(p);
    }
}

void DocumentWriter::reportMissingAlternatives()
{
    QSet<std::pair<int, QString>> told;
    for (const PendingMissing& p : pendingMissing_) {
        XmlNode holder = p.from.node;
        const XmlTypeRule* t = p.from.rule;
        for (const QString& step : p.holderPath.split(u'/', Qt::SkipEmptyParts)) {
            holder = holder.isNull() ? XmlNode() : holder.firstChildElement(step);
            t = writer_.order().childType(t, step);
        }
        bool taken = true;
        if (!holder.isNull() && t && holder.firstChildElement(p.alternative).isNull())
            for (const XmlChildRule& c : t->children)
                if (c.choice == p.choice && !holder.firstChildElement(c.name).isNull())
                    taken = false;
        if (taken && !told.contains({p.row, p.section})) {
            told.insert({p.row, p.section});
            requiredFinding(p.row, p.section);
        }
    }
}

void DocumentWriter::finish()
{
    reportMissingAlternatives();
    finishElement(root_, !act_, false);
    if (act_) {
        // The placeholders of the act's prefixes become the authority's namespaces.
        // Both sets: a record made for the other generation must still give a well-formed file
        // (only the prefixes the text uses are declared; the schema check then names it).
        QString text = xml_.toString();
        const bool seven = ctx_.generation == 3;
        AddNamespaceDeclarations(text,
                                 seven ? frame::NamespacePrefixSet::Documents7 : frame::NamespacePrefixSet::Documents1);
        AddNamespaceDeclarations(text,
                                 seven ? frame::NamespacePrefixSet::Documents1 : frame::NamespacePrefixSet::Documents7);
        const XmlDocument declared = XmlDocument::parse(text);
        if (!declared.isNull())
            xml_ = declared;
    }
}

// What the row writer copied in raw goes first, at every element: the editor's display texts
// and check boxes. Then, in the plan's documents, an appended file without a kind gets the
// kind of its name; dates and booleans are written as the schema types them, whoever wrote
// them (with `conform`); and with `prune`, empty attributes and elements go, from the leaves
// up. One walk: each step sees the element as it would after the earlier steps over the
// whole document.
void DocumentWriter::finishElement(const PlacedElement& element, bool conform, bool prune)
{
    XmlNode node = element.node;
    for (XmlNode c = node.firstChildElement(); !c.isNull();) {
        XmlNode next = c.nextSibling();
        if (c.isElement() && isPseudoNode(c))
            c.remove();
        c = std::move(next);
    }
    // The elements an XPath ".//AppliedFile[@Name]" names: no namespace, a name.
    if (!act_ && isKindedFile(node) && node.namespaceUri().isEmpty() && node.hasAttribute(QStringLiteral("Name"))
        && (!node.hasAttribute(QStringLiteral("Kind"))
            || isBlankValue(node.attribute(QStringLiteral("Kind")).value_or(QString()))))
        node.setAttribute(QStringLiteral("Kind"),
                          detail::appliedFileKind(node.attribute(QStringLiteral("Name")).value_or(QString())));
    if (conform && element.rule) {
        for (const XmlAttributeRule& a : element.rule->attributes) {
            if (a.mark == ValueMark::None)
                continue;
            if (const std::optional<QString> v = node.attribute(a.name); v && !isBlankValue(*v))
                writer_.setValue(element, a.name, *v);
        }
    }
    XmlNode c = node.firstChildElement();
    if (c.isNull() && conform && element.textMark != ValueMark::None) {
        if (const QString text = node.text(); !isBlankValue(text))
            writer_.setValue(element, {}, text);
    }
    while (!c.isNull()) {
        XmlNode next = c.nextSibling();
        if (c.isElement())
            finishElement(writer_.placedChild(element, c), conform, true);
        c = std::move(next);
    }
    if (!prune)
        return;
    node.removeAttributesIf(isBlankUtf8);
    if (!node.firstChildElement().isNull() || node.hasAttributes())
        return;
    const std::optional<QByteArrayView> text = node.textBytes();
    if (text ? isBlankUtf8(*text) : isBlankValue(node.text()))
        node.remove();
}

} // namespace

XmlDocument parseRecordText(const QString& text)
{
    return project::Fragment::parse(text, true).document();
}

BuiltDocument BuildElectronicDocument(Document& project, const ExportContext& context)
{
    return DocumentWriter(project, context).run();
}

const QStringList& FileNamingElements()
{
    static const QStringList names{QStringLiteral("Image"),
                                   QStringLiteral("Plan"),
                                   QStringLiteral("AppliedFile"),
                                   QStringLiteral("AppliedFilePDF"),
                                   QStringLiteral("AppliedFileConditionalPart"),
                                   QStringLiteral("SchemeGeodesicPlotting"),
                                   QStringLiteral("SchemeDisposition"),
                                   QStringLiteral("DiagramContour")};
    return names;
}

} // namespace kvx::xmlexport
