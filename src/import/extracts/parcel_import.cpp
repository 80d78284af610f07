/*
 * Turns the geometry of one parcel into planned point writes. Both public functions enter the same
 * reader and differ only in the flag that selects the element and attribute names. The reader
 * builds a walk, runs it over the parcel's children and merges the outcome into the caller's plan
 * only if the walk was not cancelled. Points of the parcel, its contours and its parts share one
 * buffer, while united land use members go to a plan of their own. The choice settings inside the
 * reading steer the branches and also carry the part dialog's question and answer.
 */
#include "import/extracts/parcel_import.h"

#include "import/extracts/land_nodes.h"
#include "import/extracts/united_members.h"

#include <optional>

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

// The first of the attributes present, even when empty: presence decides, not content.
std::optional<QString> firstPresent(const XmlNode& node, const QStringList& names)
{
    for (const QString& n : names)
        if (auto v = node.attributeByLocalName(n))
            return v;
    return std::nullopt;
}

// One parcel's walk. The older, camel-case and lower-case names (`newer` clear) or the newer
// extracts' names (`newer` set); both read a spatial element under either spelling the offer
// accepts, so what is offered is also read.
class ParcelWalk {
public:
    ParcelWalk(const XmlNode& parcel, LandReading& reading, bool newer, LandImportPlan& plan)
        : parcel_(parcel), reading_(reading), g_(reading.choice), newer_(newer), plan_(plan)
    {
        // This number is the base of the contour and part designations, so it must be set before
        // the walk starts.
        if (reading.lowerCase())
            number_ = pathText(parcel, {"object", "common_data", "cad_number"});
        else
            number_ = attributeText(parcel, "CadastralNumber");
    }

    // False when the part choice was cancelled.
    bool run()
    {
        // Children are taken in document order, and a sub-parcel list met late can still cancel
        // the parcel. The buffer may therefore hold points when false is returned, and the caller
        // must drop it.
        for (const XmlNode& child : parcel_.childElements()) {
            const QString name = child.localName();
            if (name == u"SubParcels") {
                if (!readParts(child))
                    return false;
            } else if (name == u"Contours" || (!newer_ && name == u"contours_location")) {
                // "Contours" is itself the list, while "contours_location" wraps the list in its
                // first child. value(0) gives a default node for an empty wrapper where indexing
                // would fail.
                if (g_.ImportCoordinatesFlag)
                    readContours(name == u"Contours" ? child : child.childElements().value(0));
            } else if (isSpatialName(name)) {
                if (g_.ImportCoordinatesFlag)
                    read(child, number_);
            } else if (name == u"CompositionEZ" && !newer_ && !g_.SeparateTabsFlag) {
                // A cancelled member choice takes no member; the parcel's own geometry stays.
                ImportUnitedLandUseMembers(child, number_, reading_, &buffer_, plan_);
            }
        }
        return true;
    }

    ImportPointBuffer& buffer() { return buffer_; }

private:
    QStringList numberAttributes() const
    {
        return newer_ ? QStringList{QStringLiteral("Number_Record")}
                      : QStringList{QStringLiteral("Number_PP"), QStringLiteral("NumberRecord")};
    }

    void read(const XmlNode& spatial, const QString& designation)
    {
        if (spatial.isNull())
            return;
        // The lower-case vocabulary needs both a lower-case document and an element of that
        // spelling; another spelling in the same document is read as Spatial.
        const OrdinateVocabulary v = newer_ ? OrdinateVocabulary::Newer
                                     : reading_.lowerCase() && spatial.localName() == u"entity_spatial"
                                         ? OrdinateVocabulary::LowerCase
                                         : OrdinateVocabulary::Spatial;
        ReadOrdinates(spatial, designation, v, buffer_);
    }

    QString contourDesignation(const XmlNode& contour) const
    {
        // With parcel number 5:12 and a contour attribute of 2, the result outside lower-case
        // documents is 5:12(2). Without the attribute the contour carries the parcel number alone.
        if (reading_.lowerCase())
            return number_ + numberPpSuffix(contour);
        const std::optional<QString> n = firstPresent(contour, numberAttributes());
        return n ? number_ + u'(' + *n + u')' : number_;
    }

    void readContours(const XmlNode& list)
    {
        for (const XmlNode& contour : list.childElements())
            read(firstSpatialChild(contour, !newer_), contourDesignation(contour));
    }

    // The part's designation with its number k; `caption` gives the offer's form, where a
    // member entry without a number shows the parcel number alone.
    QString partDesignation(const XmlNode& part, int k, bool caption) const
    {
        // For parcel 5:12, a part numbered 7 becomes 5:12/7 and an unnumbered third part
        // 5:12/чзу3. In a united land use, the number of the part's entry replaces the whole
        // designation.
        const QString fallback = number_ + QStringLiteral("/чзу") + QString::number(k);
        if (g_.UnitedLandUseFlag) {
            if (const XmlNode entry = childByLocalName(part, QStringLiteral("Object_Entry")); !entry.isNull()) {
                const QString n = attributeText(entry, "CadastralNumber");
                return !n.isEmpty() ? n : caption ? number_ : fallback;
            }
        }
        const std::optional<QString> n = firstPresent(part, numberAttributes());
        return n && !n->isEmpty() ? number_ + u'/' + *n : fallback;
    }

    void readPart(const XmlNode& part, int k) { read(firstSpatialChild(part, false), partDesignation(part, k, false)); }

    bool readParts(const XmlNode& subParcels)
    {
        // Skipping the parts returns true, since false is reserved for a cancelled choice and
        // would discard the whole parcel.
        if (g_.PartOption == 2)
            return true;
        if (!newer_ && g_.UnitedLandUseFlag && (reading_.otherExtract() || g_.SeparateTabsFlag))
            return true;
        const QList<XmlNode> parts = subParcels.childElements();
        if (g_.PartOption != 1) {
            // The fallback number counts the children from 1, including those that turn out to
            // have no geometry.
            for (int i = 0; i < parts.size(); ++i)
                readPart(parts[i], i + 1);
            return true;
        }
        QList<XmlNode> offered;
        g_.PartChoiceList.clear();
        for (const XmlNode& part : parts) {
            if (!HasEntitySpatial(part))
                continue;
            // The offered nodes and the captions grow together, so a position ticked in the dialog
            // is also an index into this list.
            offered.append(part);
            const int k = int(offered.size());
            g_.PartChoiceList.append(QString::number(k) + QStringLiteral(" (") + partDesignation(part, k, true) + u')');
        }
        if (offered.isEmpty())
            return true;
        // The answer fields are cleared first, so an absent dialog, or one that leaves them alone,
        // counts as a cancellation and not as an earlier OK.
        g_.DialogAccepted = false;
        g_.PartChoicePositions.clear();
        g_.ChoiceSubject = number_;
        g_.PartChoiceMode = true;
        g_.MemberChoiceMode = false;
        if (choiceDialogHook())
            choiceDialogHook()(g_);
        // The mode is switched off before the answer is tested, so it does not stay set after a
        // cancellation.
        g_.PartChoiceMode = false;
        if (!g_.DialogAccepted)
            return false;
        // Positions outside the offer are ignored. p + 1 restores the number used in the caption:
        // position 0 is read as part 1.
        for (int p : g_.PartChoicePositions)
            if (p >= 0 && p < offered.size())
                readPart(offered[p], p + 1);
        return true;
    }

    const XmlNode& parcel_;
    LandReading& reading_;
    ParcelChoiceGlobals& g_;
    const bool newer_;
    LandImportPlan& plan_;
    QString number_;
    // Moved out into the plan at the end, so the walk must not be used for reading after that.
    ImportPointBuffer buffer_;
};

bool readParcel(const XmlNode& parcel, LandReading& reading, bool newer, WriteCopy copy, LandImportPlan& plan)
{
    // Read apart first: a part choice cancelled after the members were read plans nothing.
    LandImportPlan own;
    ParcelWalk walk(parcel, reading, newer, own);
    if (!walk.run())
        return false;
    // The caller's plan is first touched here, after the last point at which the parcel can be
    // cancelled. The parcel counts as read even when it gave no points.
    ++plan.objectsRead;
    plan.objectsRead += own.objectsRead;
    plan.objectsWithoutPoints += own.objectsWithoutPoints;
    if (walk.buffer().DrawingPointArray.empty())
        ++plan.objectsWithoutPoints;
    else
        plan.writes.append({copy, std::move(walk.buffer())});
    // The members' writes follow the parcel's own, which keeps the parcel first in the plan.
    plan.writes.append(own.writes);
    return true;
}

} // namespace

bool ReadParcelSpatial(const XmlNode& parcel, LandReading& reading, WriteCopy copy, LandImportPlan& plan)
{
    return readParcel(parcel, reading, false, copy, plan);
}

bool ReadParcelContours(const XmlNode& parcel, LandReading& reading, WriteCopy copy, LandImportPlan& plan)
{
    return readParcel(parcel, reading, true, copy, plan);
}

} // namespace kvx::import_extracts
