/*
 * Turns the address boxes into one apostrophe-separated list, fills them back from such a list,
 * and joins them into a line of readable text. Writing and reading the list share field positions
 * and the effective mode, which decides what field 16 holds and whether a room number follows, so
 * a change to one side needs its match in the other. The text ignores the mode and goes by which
 * boxes hold something.
 */
#include "address/address_boxes.h"

#include "address/address_form.h"
#include "frame/text_normalisation.h"

#include <QStringList>

namespace kvx::address {

namespace {

QString field(QString text)
{
    return frame::trimSpaces(text.replace(u'\'', u'"'));
}

// A free text that holds nothing but blanks and line breaks counts as empty.
bool blankFreeText(const QString& text)
{
    return frame::trimSpaces(text).remove(QStringLiteral("\r\n")).isEmpty();
}

QString freeText(const QString& text)
{
    if (blankFreeText(text))
        return {};
    return field(text);
}

bool isCiolkovsky(const AddressBoxes& b)
{
    // Compared untrimmed: with a trailing blank the name keeps its dot in both outputs.
    return b.Com[static_cast<size_t>(AddressLevel::City)] == u"Циолковский г.";
}

} // namespace

QString ComposeAddressFieldList(const AddressBoxes& b)
{
    const int mode = b.effectiveMode();
    // Starts as empty strings at full length, so a blank box still holds its position: 17 fields
    // give 16 separators.
    QStringList f(mode == 5 ? 18 : 17);
    f[KladrField] = field(b.Txt2);
    f[OkatoField] = field(b.Txt1);
    f[PostalCodeField] = field(b.Index1);
    for (size_t level = 0; level < b.Com.size(); ++level)
        f[FieldOfLevel[level]] = field(b.Com[level]);
    // Has to follow the loop, which has just written the dotted name here.
    if (isCiolkovsky(b))
        f[FieldOfLevel[static_cast<size_t>(AddressLevel::City)]] = QStringLiteral("Циолковский г");
    f[NoteField] = freeText(b.Note);
    f[OtherField] = freeText(b.Other);
    f[OktmoOrAssociationField] = mode == 0 ? freeText(b.Name_Cons) : field(b.txt3);
    // In other modes the list has no slot for this index.
    if (mode == 5)
        f[RoomNumberField] = field(b.txtNumberRoom);
    return f.join(u'\'');
}

void FillAddressBoxes(AddressBoxes& b, const QString& fieldList, bool openedFromMainWindow)
{
    const int mode = b.effectiveMode();
    // Returns before the mode rules, so even boxes that modes 2 and 4 would keep are emptied.
    if (fieldList.isEmpty()) {
        for (QString& level : b.Com)
            level.clear();
        for (QString* box : {&b.Name_Cons, &b.Txt2, &b.Txt1, &b.Index1, &b.Note, &b.Other, &b.txt3})
            box->clear();
        return;
    }
    const QStringList fields = fieldList.split(u'\'');
    // Past the end value() yields an empty string, so a two-field list is read without going out
    // of bounds.
    const auto at = [&](int i) { return frame::trimSpaces(fields.value(i)); };
    const bool short_ = mode == 2 || mode == 4;
    b.Txt2 = at(KladrField);
    b.Txt1 = at(OkatoField);
    b.Index1 = at(PostalCodeField);
    for (size_t level = 0; level < b.Com.size(); ++level)
        if (!short_ || level < static_cast<size_t>(AddressLevel::Street))
            b.Com[level] = at(FieldOfLevel[level]);
    if (!short_ && mode != 6)
        b.Note = at(NoteField);
    b.Other.clear();
    b.Name_Cons.clear();
    if (!short_) {
        b.Other = at(OtherField);
        // Without the flag the box stays empty, and composing again in mode 0 writes an empty
        // field 16.
        if (mode == 0 && openedFromMainWindow)
            b.Name_Cons = at(OktmoOrAssociationField);
    }
    if (mode != 0)
        b.txt3 = at(OktmoOrAssociationField);
    if (mode == 5)
        b.txtNumberRoom = at(RoomNumberField);
}

QString ComposeAddressText(const AddressBoxes& b)
{
    QString text;
    const auto part = [&text](const QString& box, bool blank) {
        if (!blank)
            text += box + QStringLiteral(", ");
    };
    for (size_t level = 0; level < b.Com.size(); ++level) {
        const QString& box = b.Com[level];
        if (level == static_cast<size_t>(AddressLevel::City) && isCiolkovsky(b))
            part(QStringLiteral("Циолковский г"), false);
        else
            part(box, frame::trimSpaces(box).isEmpty());
    }
    // A room number left from mode 5 still appears after the mode changes.
    part(b.txtNumberRoom, frame::trimSpaces(b.txtNumberRoom).isEmpty());
    for (const QString* box : {&b.Other, &b.Note, &b.Name_Cons})
        part(*box, blankFreeText(*box));
    // Comes last because only now is it known whether any box contributed.
    if (!text.isEmpty() && b.chkRFVisible && b.chkRF)
        text.prepend(RussianFederationText + QStringLiteral(", "));
    return text;
}

} // namespace kvx::address
