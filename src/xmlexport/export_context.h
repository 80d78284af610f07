#pragma once
// What an electronic document of the open project is about, decided once before it is
// written: the schema and its root, the object (premises or parking space), the package
// (a new object, an existing one, its parts only), the copies of "Характеристики" that
// become objects, and where the field paths of the definitions go in that document.

#include "document/document.h"
#include "platform/xml.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::xmlexport {

enum class ExportKind { Plan = 0, Act = 1 };

enum class PackageKind { New, Existing, Parts };

struct ExportContext {
    ExportKind kind = ExportKind::Plan;
    int schemaVersion = 6;
    int generation = 3;
    QString schemaName; // "TP_v06", "TP_v03", "STD_TP", "InspectionAct_v02", "InspectionAct_v01"
    QString rootName;   // "TP", "STD_TP", "InspectionAct"

    // The technical plan.
    QString object; // "Flat", "CarParkingSpace"
    PackageKind package = PackageKind::New;
    QString objectPath;       // "TP/Flat"
    QString packagePath;      // the element of one object: "TP/Flat/Package/NewFlats/NewFlat"
    QString codeType;         // the first generation: "023" new, "024" changes
    QList<int> objectCopies;  // copies of "Характеристики", one object element each
    QList<int> leftOutCopies; // copies of "Характеристики" of the other kind of object
    // The first generation: the branch of "Client" the customer takes ("Person",
    // "Organization", "Governance", "Foreign_Organization"); the paths of the other branches
    // are no path of this document. Empty: the first path of each field, as in the other
    // generations.
    QString clientBranch;

    // The inspection act: its copy of "Акт".
    int actCopy = 1;

    // One line for the protocol: the schema, the object, the package and the copies.
    QString description() const;

    // The path of a field or column in this document out of the paths of its definition (one
    // per document context, blank-separated): the one in this package, else one in this
    // object outside its package, else for a parking space a premises' path outside the
    // package, moved to the parking space ("TP/Flat/GeneralCadastralWorks/..."); never one
    // below a branch of "Client" other than `clientBranch`. `index` is the path's place in
    // the list, for its mandatory flag; empty when none fits.
    QString choosePath(const QString& paths, int* index = nullptr) const;
    // Whether a chosen path lies in the element of one object (below `packagePath`).
    bool isObjectPath(const QString& path) const;
    // The path below the object's element, or below the root element.
    QString relativePath(const QString& path) const;
};

// The context of a document of `kind` of the project, by the rules above: the object by
// "ХВидОбъекта" of the first added copy of "Характеристики" (a premises when there is none);
// the package new while "ТЛКадНомер" is empty, of an existing object when it is filled and a
// copy of "Характеристики" is added, of parts only otherwise; in the first generation new by
// "ТЛУчет", of an existing object by "ТЛИзменение" or "ТЛЧасти", which give the code type,
// and the customer's branch by the kind "ЗакТип" (psTipZakaz "1" to "4").
ExportContext exportContext(document::Document& doc, ExportKind kind, int actCopy = 1);

// The reading half of exportContext: the context a technical plan was written in, from its
// root element (of a schema version's document): the object the root holds, the package by
// the element under "Package", one copy of "Характеристики" per object element of the package
// (numbered from 1) and, in the first generation, the code type and the branch "Client"
// holds. An empty `object` when the
// root holds no premises or parking space.
ExportContext documentContext(const platform::XmlNode& root, int schemaVersion);
// The object elements of the package of such a context, in order: copy n is the n-th.
QList<platform::XmlNode> documentObjects(const platform::XmlNode& root, const ExportContext& context);
// The project's side of a context, the fields exportContext reads that the document holds in
// no element: the copies of "Характеристики" (one per object, none for parts only) with their
// kind of object and, in the first generation, the kind of registration. The copies are built.
void applyDocumentContext(document::Document& doc, const ExportContext& context);

// The copy of "Характеристики" a section copy's object field names ("Характеристики",
// "Характеристики (2)" ...); 0 when the text names none.
int characteristicsCopyNamed(const QString& objectName);

} // namespace kvx::xmlexport
