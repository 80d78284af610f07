#pragma once
// The schema model the schema analyser reads: one XSD file with what it includes or imports by
// a relative schemaLocation (local files only), each parsed through platform Xml, its global
// declarations indexed by namespace and name and every QName resolved in the scope it is
// written in.
//
// What the model gives follows the rules the analyser's tree relies on:
// - an element ref takes the declaration's name, type and fixed value with the ref's
//   occurrence, and the ref's annotation, else the declaration's; an attribute ref likewise
//   with the ref's use;
// - a group ref is its group's particle with the ref's occurrence;
// - an extension's content is the base's content then its own (one sequence holding both when
//   both have particles), its attributes those of the base, then its own;
// - xs:all is walked as a sequence, xs:any and xs:anyAttribute give nothing;
// - each type of a derivation chain reports the facets it declares itself; a built-in type has
//   no base type;
// - a complex type without element content has no content model.
// What cannot be read or resolved is left out and named in problems().

#include "platform/xml.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

namespace kvx::xmltools {

inline const QString XmlSchemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline constexpr int UnboundedOccurs = -1;

struct SchemaParticle;
struct SchemaAttribute;

// The facets a type declares itself; a numeric facet it does not declare is -1.
struct SchemaFacets {
    qint64 totalDigits = -1;
    qint64 fractionDigits = -1;
    qint64 minLength = -1;
    qint64 maxLength = -1;
    QStringList patterns;
};

struct SchemaType {
    QString name; // empty for an anonymous type
    QString namespaceUri;
    bool isComplex = false;
    bool isBuiltIn = false;
    // The type it is derived from (none for a built-in type, a list, a union, or a complex type
    // declared without a derivation).
    QList<const SchemaType*> baseTypes;
    SchemaFacets facets;
    // The enumeration values it declares; a restriction that declares none keeps its base's.
    QStringList enumerations;
    // A complex type's element content: a sequence or a choice; null when it has none.
    const SchemaParticle* contentModel = nullptr;
    QList<const SchemaAttribute*> attributes;
};

// What an element or attribute declaration has in common: the details the tree shows of it.
struct SchemaDeclaration {
    QString name;
    QString namespaceUri;
    const SchemaType* type = nullptr; // null when its type could not be resolved
    QString documentation;            // the text of its annotation's first child node
    QString fixedValue;
};

enum class ParticleKind { Element, Sequence, Choice };

struct SchemaParticle : SchemaDeclaration {
    ParticleKind kind = ParticleKind::Element;
    int minOccurs = 1;
    int maxOccurs = 1;                      // UnboundedOccurs
    QList<const SchemaParticle*> particles; // of a sequence or choice
};

struct SchemaAttribute : SchemaDeclaration {
    bool required = false;
};

// Something of the schema that could not be read or resolved.
struct SchemaProblem {
    QString file; // full path
    int line = 0;
    QString text;
    // "TP_v06.xsd, строка 12: " + text.
    QString toString() const;
};

// The XSD files read while one schema is shown, each parsed once.
class SchemaFiles {
public:
    // The parsed file; null when it cannot be read or does not parse (`errors` say why).
    platform::XmlDocument document(const QString& path, QList<platform::XmlError>* errors = nullptr);

private:
    struct Entry {
        platform::XmlDocument doc;
        QList<platform::XmlError> errors;
    };
    QHash<QString, Entry> files_;
};

class SchemaModel {
public:
    // Reads the schema file and everything it includes or imports.
    static std::shared_ptr<const SchemaModel> load(const QString& path, SchemaFiles& files);
    ~SchemaModel();

    // Whether the file was read as a schema; when it was not, mainErrors() says why.
    bool isLoaded() const { return loaded_; }
    // libxml2's errors of a main file that does not parse, or one problem of ours.
    const QList<platform::XmlError>& mainErrors() const { return mainErrors_; }
    // The "targetNamespace" of the file's root element.
    const QString& targetNamespace() const { return targetNamespace_; }
    // The global element declarations of the target namespace, in the order they were read.
    const QList<const SchemaParticle*>& globalElements() const { return globalElements_; }
    // The first of them with the name; null when there is none.
    const SchemaParticle* globalElement(const QString& name) const;
    const QList<SchemaProblem>& problems() const { return problems_; }

private:
    SchemaModel();
    friend class SchemaReader;

    bool loaded_ = false;
    QList<platform::XmlError> mainErrors_;
    QString targetNamespace_;
    QList<const SchemaParticle*> globalElements_;
    QList<SchemaProblem> problems_;
    std::deque<SchemaType> types_;
    std::deque<SchemaParticle> particles_;
    std::deque<SchemaAttribute> attributes_;
};

} // namespace kvx::xmltools
