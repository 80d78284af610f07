/*
 * Turns a schema model into a flat list of labelled tree nodes, and searches those nodes by text.
 * SchemaAnalyser::load first fills the prefix and classifier tables, then loads the model and
 * walks it from the root element: Узлы handles the particles of a content model and calls element
 * for each element, which calls Узлы again for its own content. Labels are built from the tables,
 * so the tables have to be filled before the walk. Nodes are linked through string keys, and a
 * parent has to be added before its children. SchemaSearchState keeps its text and position
 * between calls so that a search can be continued.
 */
#include "xmltools/schema_tree.h"

#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "xmlexport/xml_export.h"

namespace kvx::xmltools {

using platform::prompts;

qsizetype SchemaNodeList::add(const QString& key, const QString& parentKey, const QString& label, SchemaNodeKind kind)
{
    // Returns -1 without changing the list when it is full or the key is taken; an unknown parent
    // key below is refused likewise. A parent therefore has a lower index than its children.
    if (nodes_.size() >= MaxNodes || index_.contains(key))
        return -1;
    qsizetype parent = -1;
    if (!parentKey.isEmpty()) {
        parent = index_.value(parentKey, -1);
        if (parent < 0)
            return -1;
    }
    const qsizetype i = nodes_.size();
    // The new node's child list is appended before the reference below is taken, because growing
    // children_ may move its elements and leave that reference dangling.
    children_.append(QList<qsizetype>());
    QList<qsizetype>& siblings = parent < 0 ? tops_ : children_[parent];
    // The size of the sibling list before the append is the node's row under its parent: the first
    // child gets 0, the second 1.
    nodes_.append({key, parent, siblings.size(), label, kind});
    siblings.append(i);
    index_.insert(key, i);
    return i;
}

QString schemaLegendText()
{
    return QStringList{
        QStringLiteral("Условные обозначения:"),
        QStringLiteral("* О - обязательный элемент (заполнение строго обязательно, остальные необязательны)"),
        QStringLiteral("* М - множественный элемент (если есть цифра, например: М2 - повторяется не более чем 2 раза; "
                       "если обязательный, то не менее, чем 1 раз)"),
        QStringLiteral("* У -из нескольких соседних элементов надо заполнить только один (если необязательный, то "
                       "можно и ни одного)"),
        QStringLiteral("* А - атрибут (выделены курсивом)"),
        QStringLiteral("* / - до черты - наименование элемента, либо значение (указывается в XML-файле), после - "
                       "комментарий (не выводится в XML, не выводятся и обозначения О, М, У, А)"),
        QStringLiteral("* 01 - значения утвержденного справочника (нужно выбрать только одно значение, другие "
                       "значения недопустимы)"),
        QStringLiteral("* Количество символов - указывается максимальное количество символов, которое можно ввести "
                       "(больше символов не допускается)"),
    }
        .join(QStringLiteral("\r\n"));
}

QString SchemaNodeStep(const QString& label)
{
    if (frame::trimSpaces(label).isEmpty())
        return {};
    QString text = label;
    // Only the first slash counts, so slashes inside the comment do no harm. The trim is needed
    // because the space before the slash would otherwise be the last one and leave an empty name:
    // "O M ct:Address / text" becomes "O M ct:Address" and then "ct:Address".
    if (const qsizetype slash = text.indexOf(u'/'); slash >= 0)
        text = frame::trimSpaces(text.left(slash));
    if (const qsizetype space = text.lastIndexOf(u' '); space >= 0)
        text = text.mid(space + 1);
    // The test reads the original label, since the attribute mark has already been cut from text:
    // "AO Code / text" gives "@Code". The forms tested must match what AttributeLabel writes.
    if ((label.size() > 2 && label.startsWith(QLatin1String("A ")))
        || (label.size() > 3 && label.startsWith(QLatin1String("AO "))))
        text.prepend(u'@');
    return text;
}

namespace {

// Branches of the technical plan's object choice that other schemas show: left out of the tree.
const QStringList& hiddenAlternatives()
{
    // These are compared with the whole label, marks and documentation included, so a change in
    // how ParticleLabel builds a label, or in the schema's annotation, makes a branch visible
    // again.
    static const QStringList labels{
        QStringLiteral("У O Building / Технический план здания"),
        QStringLiteral("У O Construction / Технический план сооружения"),
        QStringLiteral("У O Uncompleted_Construction / Технический план объекта незавершенного строительства"),
        QStringLiteral("У O Construction / Технический план сооружения, расположенного на территории не более "
                       "одного кадастрового округа"),
        QStringLiteral("У O Uncompleted / Технический план объекта незавершенного строительства"),
        QStringLiteral("Building / Технический план здания"),
        QStringLiteral("Construction / Технический план сооружения"),
        QStringLiteral("Uncompleted_Construction / Технический план объекта незавершенного строительства"),
        QStringLiteral("Construction / Технический план сооружения, расположенного на территории не более одного "
                       "кадастрового округа"),
        QStringLiteral("Uncompleted / Технический план объекта незавершенного строительства"),
        QStringLiteral("UnifiedRealEstateComplex / Технический план единого недвижимого комплекса"),
    };
    return labels;
}

QString withComment(const QString& label, const QString& documentation)
{
    return documentation.isEmpty() ? label : label + QStringLiteral(" / ") + documentation;
}

// A label inside an optional choice whose element is itself required reads as one alternative.
QString withoutRequiredInOptionalChoice(const QString& label)
{
    // The mark is 6 characters long, so "У Н O Name" becomes "У Name". It is expected at the front
    // of the label, where the prefix from Узлы and the mark from ParticleLabel meet.
    return label.contains(QStringLiteral("У Н O ")) ? QStringLiteral("У ") + label.mid(6) : label;
}

bool hasElementContent(const SchemaParticle& p)
{
    // A content model with an empty particle list counts as no content, so such an element is
    // neither walked into nor hidden.
    return p.type && p.type->isComplex && p.type->contentModel && !p.type->contentModel->particles.isEmpty();
}

} // namespace

SchemaAnalyser::SchemaAnalyser(int choice_) : choice(choice_)
{
    if (const xmlexport::SchemaChoice* row = xmlexport::schemaChoice(choice)) {
        schemaPath = xmlexport::findSchemaFile(*row);
        // With no file found, the first candidate path is kept so that schemaPath still names a
        // file; the list of candidates must not be empty here.
        if (schemaPath.isEmpty())
            schemaPath = xmlexport::schemaFileCandidates(*row).first();
        rootName = row->rootName;
        captionSuffix = row->captionSuffix;
    }
}

QString SchemaAnalyser::caption() const
{
    return QStringLiteral("Просмотр схемы ") + rootName + captionSuffix;
}

void SchemaAnalyser::ЗагрузитьСправочники()
{
    // Cleared before the file test, so a missing schema does not leave the values of an earlier
    // load behind.
    values = ClassifierValueTable();
    if (schemaPath.isEmpty() || !platform::Files().fileExists(schemaPath)) {
        prompts().warning(QStringLiteral("Файл XSD-схемы не найден."));
        schemaMissing = true;
        return;
    }
    readClassifierSchemas(classifierBaseFolder(schemaPath, choice), files_, namespaces, values);
}

void SchemaAnalyser::load()
{
    // ЗагрузитьСправочники only ever sets this flag, so it has to be cleared before each load.
    schemaMissing = false;
    ЗагрузитьСправочники();
    if (!schemaMissing)
        ЗагрузитьСхемуВСЮ();
}

QString SchemaAnalyser::ParticleLabel(const SchemaParticle& p) const
{
    QString label = p.name;
    if (!p.namespaceUri.isEmpty()) {
        if (const QString prefix = NamespacePrefix(p.namespaceUri); !prefix.isEmpty())
            label = prefix + u':' + label;
    }
    // Marks are put in front one after another, so the last one added comes first: a name with
    // minOccurs 1 and maxOccurs 3 becomes "M3 Name" and then "O M3 Name". UnboundedOccurs is -1
    // and fails the test for more than 1, so just one of the two M forms can apply.
    if (p.maxOccurs == UnboundedOccurs)
        label = QStringLiteral("M ") + label;
    if (p.maxOccurs > 1)
        label = QStringLiteral("M%1 ").arg(p.maxOccurs) + label;
    if (p.minOccurs == 1)
        label = QStringLiteral("O ") + label;
    return withComment(label, p.documentation);
}

QString SchemaAnalyser::AttributeLabel(const SchemaAttribute& a) const
{
    return withComment(QStringLiteral("A") + (a.required ? QStringLiteral("O") : QString()) + u' ' + a.name,
                       a.documentation);
}

QString SchemaAnalyser::EnumerationLabel(const QString& value, const QString& typeName)
{
    // The look-up moves the table's remembered position, which is why this method is not const.
    // With an empty type name, as for an anonymous type, the value alone decides the match.
    const QString comment = frame::trimSpaces(values.ПолучитьКоммент(value, typeName));
    return withComment(value, comment);
}

QString SchemaAnalyser::typePrefix(const SchemaType& t) const
{
    if (t.namespaceUri.isEmpty())
        return {};
    const QString prefix = NamespacePrefix(t.namespaceUri);
    return prefix.isEmpty() ? QString() : prefix + u':';
}

bool SchemaAnalyser::full()
{
    if (tree.size() < SchemaNodeList::MaxNodes)
        return false;
    // The problem is recorded once, while each later call still returns true, so every nested Узлы
    // loop stops at its next particle.
    if (!cut_)
        problems.append(QStringLiteral("узлов больше %1, дерево показано не целиком").arg(SchemaNodeList::MaxNodes));
    cut_ = true;
    return true;
}

namespace {

// The facet and pattern lines every type of a chain shows; `suffix` is the depth of a base type.
template <typename AddLine>
void facetLines(const SchemaFacets& f, const QString& suffix, AddLine add)
{
    // An undeclared facet is -1 and gives no line. A 0 is shown for fractionDigits and minLength
    // but not for totalDigits and maxLength. With suffix "1" a maxLength of 50 reads "MaxLength1:
    // 50".
    if (f.totalDigits > 0)
        add(QStringLiteral("totalDigits") + suffix + QStringLiteral(": ") + QString::number(f.totalDigits));
    if (f.fractionDigits >= 0)
        add(QStringLiteral("fractionDigits") + suffix + QStringLiteral(": ") + QString::number(f.fractionDigits));
    if (f.minLength >= 0)
        add(QStringLiteral("MinLength") + suffix + QStringLiteral(": ") + QString::number(f.minLength));
    if (f.maxLength > 0)
        add(QStringLiteral("MaxLength") + suffix + QStringLiteral(": ") + QString::number(f.maxLength));
    for (qsizetype i = 0; i < f.patterns.size(); ++i)
        add(QStringLiteral("Patterns%1: ").arg(i + 1) + f.patterns[i]);
}

} // namespace

void SchemaAnalyser::DescribeFacets(const SchemaDeclaration& item, const QString& parentKey)
{
    auto add = [&](const QString& text) {
        ++facetCounter;
        tree.add(QStringLiteral("Type%1").arg(facetCounter), parentKey, text, SchemaNodeKind::Detail);
    };
    if (const SchemaType* t = item.type) {
        // Base types come before the type's own lines: a type T derived from B, which declares
        // maxLength 50, gives "baseType1: B", "MaxLength1: 50", "Type: T", with namespace prefixes
        // where known.
        for (const SchemaType* base : t->baseTypes) {
            ++facetCounter;
            DescribeBaseType(*base, parentKey, 1);
        }
        if (!t->name.isEmpty())
            add(QStringLiteral("Type: ") + typePrefix(*t) + t->name);
        facetLines(t->facets, QString(), add);
    }
    // Outside the type test, so a fixed value is shown even when the type could not be resolved.
    if (!item.fixedValue.isEmpty())
        add(QStringLiteral("fixedValue: ") + item.fixedValue);
}

void SchemaAnalyser::DescribeBaseType(const SchemaType& type, const QString& parentKey, qint16 depth)
{
    const QString d = QString::number(depth);
    auto add = [&](const QString& text) {
        ++baseCounter;
        // The letter b after the depth keeps these keys apart from the "Type" plus number keys of
        // DescribeFacets, and the counter is not restarted per element, so keys do not repeat
        // across the tree.
        tree.add(QStringLiteral("Type") + d + u'b' + QString::number(baseCounter), parentKey, text,
                 SchemaNodeKind::Detail);
    };
    // Recursing first puts the most distant ancestor on top, so "baseType2" lines precede
    // "baseType1" lines. It ends at a type without base types.
    for (const SchemaType* base : type.baseTypes) {
        ++baseCounter;
        DescribeBaseType(*base, parentKey, qint16(depth + 1));
    }
    if (!type.name.isEmpty())
        add(QStringLiteral("baseType") + d + QStringLiteral(": ") + typePrefix(type) + type.name);
    facetLines(type.facets, d, add);
}

void SchemaAnalyser::ДобавитьПеречисления(const SchemaDeclaration& item, const QString& parentKey)
{
    if (!item.type)
        return;
    const QString typeName = item.type->name;
    for (const QString& value : item.type->enumerations) {
        ++valueCounter;
        // The running counter keeps the keys distinct even when a type lists the same value twice.
        tree.add(parentKey + u'E' + QString::number(valueCounter), parentKey, EnumerationLabel(value, typeName),
                 SchemaNodeKind::Value);
    }
}

void SchemaAnalyser::ЗагрузитьСхемуВСЮ()
{
    // The analyser keeps the model because the types and particles walked below are pointers into
    // it. Sharing files_ with the classifier tables means a file they have read is not parsed
    // again.
    model_ = SchemaModel::load(schemaPath, files_);
    targetNamespace = model_->targetNamespace();
    for (const SchemaProblem& p : model_->problems())
        problems.append(p.toString());
    const SchemaParticle* root = model_->isLoaded() ? model_->globalElement(rootName) : nullptr;
    if (!root) {
        QString text = QStringLiteral("Не найден корневой элемент схемы: ") + rootName;
        // The parse error is added only when there is one; a schema that loaded but lacks the root
        // element gets the plain message.
        if (!model_->mainErrors().isEmpty()) {
            const platform::XmlError& e = model_->mainErrors().first();
            text += QStringLiteral("\n") + platform::Files::fileName(schemaPath);
            if (e.line > 0)
                text += QStringLiteral(", строка ") + QString::number(e.line);
            text += QStringLiteral(": ") + platform::xmlParseErrorReason(e);
        }
        prompts().warning(text);
        return;
    }
    // The root does not pass through element: its label carries no marks, and its name serves as
    // the key that its children refer to.
    tree.add(rootName, {}, rootName, SchemaNodeKind::Element);
    const SchemaType* type = root->type;
    if (!type)
        return;
    if (const SchemaParticle* content = type->contentModel) {
        // The root's type goes on the stack too, so a descendant of the same type is recognised as
        // recursion.
        walking_.append(type);
        Узлы(content->particles, rootName, 1, content->kind == ParticleKind::Choice ? QStringLiteral("У ") : QString());
        walking_.removeLast();
    }
    qint32 n = 0;
    for (const SchemaAttribute* a : type->attributes) {
        const QString key = QStringLiteral("ChAN%1").arg(++n);
        tree.add(key, rootName, AttributeLabel(*a), SchemaNodeKind::Attribute);
        DescribeFacets(*a, key);
        ДобавитьПеречисления(*a, key);
    }
}

void SchemaAnalyser::Узлы(const QList<const SchemaParticle*>& particles, const QString& parentKey, qint32 level,
                          const QString& prefix)
{
    for (const SchemaParticle* p : particles) {
        if (full())
            return;
        switch (p->kind) {
        case ParticleKind::Choice:
            // A choice adds no node of its own; its members go straight under the current parent,
            // each marked as an alternative, with "У Н " when the choice may be left out.
            Узлы(p->particles, parentKey, level, p->minOccurs != 0 ? QStringLiteral("У ") : QStringLiteral("У Н "));
            break;
        case ParticleKind::Sequence:
            // A sequence that is optional or repeated needs its own node to show that. With
            // minOccurs 0 and maxOccurs 3 the label is "МН (Последовательность узлов)M3 ", the
            // last part coming from ParticleLabel with an empty name.
            if (p->name.isEmpty() && (p->minOccurs != 1 || p->maxOccurs != 1)) {
                QString mark;
                if (p->maxOccurs > 1)
                    mark += QStringLiteral("М");
                if (p->minOccurs == 0)
                    mark += QStringLiteral("Н");
                const QString key = nextKey(level);
                tree.add(key, parentKey, mark + QStringLiteral(" (Последовательность узлов)") + ParticleLabel(*p),
                         SchemaNodeKind::Group);
                Узлы(p->particles, key, level + 1, {});
            } else if (!prefix.isEmpty()) {
                // A sequence that is one alternative of a choice is grouped, so that its members
                // are read together as that alternative; they get no prefix themselves.
                const QString key = nextKey(level);
                tree.add(key, parentKey, prefix + QStringLiteral("(Последовательность узлов)"), SchemaNodeKind::Group);
                Узлы(p->particles, key, level + 1, {});
            } else {
                // A plain sequence, occurring exactly once and not an alternative, is left out of
                // the tree and its members take its place.
                Узлы(p->particles, parentKey, level, {});
            }
            break;
        case ParticleKind::Element: element(*p, parentKey, level, prefix); break;
        }
    }
}

void SchemaAnalyser::element(const SchemaParticle& p, const QString& parentKey, qint32 level, const QString& prefix)
{
    const QString label = prefix + ParticleLabel(p);
    const bool content = hasElementContent(p);
    // Tested on the full label before withoutRequiredInOptionalChoice shortens it and before a key
    // is drawn; the return drops the whole branch, attributes included.
    if (content && hiddenAlternatives().contains(label))
        return;
    const QString key = nextKey(level);
    tree.add(key, parentKey, withoutRequiredInOptionalChoice(label), SchemaNodeKind::Element);
    DescribeFacets(p, key);
    if (content) {
        const SchemaParticle& model = *p.type->contentModel;
        const QString contentPrefix = model.kind == ParticleKind::Choice ? QStringLiteral("У ") : QString();
        // The level is only handed on to nextKey; a node's place in the tree comes from the parent
        // key. With a target namespace, an optional content model at level 3 continues at 5,
        // otherwise at 4.
        const qint32 next =
            targetNamespace.isEmpty() || (model.minOccurs == 1 && model.maxOccurs == 1) ? level + 1 : level + 2;
        // walking_ holds the types open on the path from the root. A type that contains itself
        // would be walked without end, so it gets a single recursion node instead. Because a type
        // is removed once its content is done, siblings of the same type are each shown in full.
        if (walking_.contains(p.type)) {
            tree.add(nextKey(next), key, RecursionNodeLabel, SchemaNodeKind::Detail);
        } else {
            walking_.append(p.type);
            Узлы(model.particles, key, next, contentPrefix);
            walking_.removeLast();
        }
    }
    if (p.type) {
        for (const SchemaAttribute* a : p.type->attributes) {
            const QString attributeKey = nextKey(level);
            tree.add(attributeKey, key, AttributeLabel(*a), SchemaNodeKind::Attribute);
            DescribeFacets(*a, attributeKey);
            ДобавитьПеречисления(*a, attributeKey);
        }
    }
    ДобавитьПеречисления(p, key);
}

QString SchemaAnalyser::SchemaNodePath(qsizetype node) const
{
    QString path;
    for (qsizetype i = node; i >= 0 && i < tree.size(); i = tree.at(i).parent)
        if (tree.at(i).kind != SchemaNodeKind::Group)
            path = u'/' + SchemaNodeStep(tree.at(i).label) + path;
    return path.mid(1);
}

QString SchemaAnalyser::readyText() const
{
    if (problems.isEmpty())
        return QStringLiteral("Готово.");
    // The problem text is substituted last, so a percent sign in it is not taken for a
    // placeholder.
    return QStringLiteral("Готово. Дерево схемы неполное (ошибок: %1), первая: %2")
        .arg(problems.size())
        .arg(problems.first());
}

qsizetype SchemaSearchState::searchFrom(qsizetype first)
{
    const qsizetype count = tree ? tree->size() : 0;
    // Positions count from 1 and node indexes from 0, so position 1 is node 0. After a failed
    // search the position is one past the end, 11 for 10 nodes.
    for (qsizetype i = first; i <= count; ++i) {
        if (tree->at(i - 1).label.contains(text, Qt::CaseInsensitive)) {
            position = qint32(i);
            return i - 1;
        }
    }
    position = qint32(count + 1);
    prompts().information(QStringLiteral("Совпадений не обнаружено: ") + text);
    return -1;
}

qsizetype SchemaSearchState::FindNodeText(const SchemaNodeList& nodes)
{
    // No answer leaves the text empty, and FindNextNodeText then returns -1. The node list is held
    // by pointer and must outlive later searches.
    text = prompts().input(QStringLiteral("Искать текст:"), {}, text).value_or(QString());
    tree = &nodes;
    return searchFrom(1);
}

qsizetype SchemaSearchState::FindNextNodeText()
{
    if (text.isEmpty() || position < 1 || !tree)
        return -1;
    if (position >= tree->size()) {
        const platform::Answer a =
            prompts().question(QStringLiteral("Начать поиск с начала?"), platform::MessageButtons::YesNo);
        // Answering no searches an empty range, which shows the message that nothing was found and
        // returns -1.
        return searchFrom(a == platform::Answer::Yes ? 1 : position + 1);
    }
    return searchFrom(position + 1);
}

} // namespace kvx::xmltools
