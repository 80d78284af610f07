/*
 * Compares the printed text of a record with its electronic fields and turns a disagreement into a
 * protocol warning. CheckPrintConsistency passes a record on to checkRecord, which picks the
 * comparison by the record's kind and the printed field's id. Both sides are read through
 * comparedText, so they are cleaned alike before they meet, and warnPrintDiffers fills the
 * captions into the chosen message. No result is returned: a difference shows only in the
 * protocol.
 */
#include "nested-editor/records/print_consistency.h"

#include "document/document.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "nested-editor/nested_record.h"

#include <QStringList>

namespace kvx::nested_editor::records {

namespace {
// Kept apart from the other sources of the library, which are compiled in one unit with it.
namespace print_checks {

// {P} stands for the printed field's caption, {T} for the section's and {E} for the electronic
// field's; a message about two fields uses {E1} and {E2} instead.
constexpr auto SnilsDiffers =
    u"Возможно, некорректно заполнено поле \"{P}\" в разделе \"{T}\". Значение реквизита печатного документа "
    u"\"{P}\" отличается от сведений, внесенных в поле электронного документа \"{E}\". Сведения о СНИЛС для "
    u"печатного и электронного документов должны совпадать";
constexpr auto AddressDocumentDiffer =
    u"Возможно, некорректно заполнено поле \"{P}\" в разделе \"{T}\". Значение реквизита печатного документа "
    u"\"{P}\" отличается от сведений, внесенных в поля электронного документа \"{E1}\" и \"{E2}\". Сведения об "
    u"адресе и документе заказчика для печатного и электронного документов должны совпадать";
constexpr auto NameDiffers =
    u"Возможно, некорректно заполнено поле \"{P}\" в разделе \"{T}\". Значение реквизита печатного документа "
    u"\"{P}\" отличается от сведений, внесенных в поле электронного документа \"{E}\". Сведения о наименовании для "
    u"печатного и электронного документов должны совпадать";

// The printed field of a record opened from a table row.
constexpr int PrintedField = 1;

// `present` keeps a missing field apart from an empty one: the first skips the check, the second
// is compared.
struct ComparedText {
    bool present = false;
    QString caption;
    QString text; // CleanCellText, a dash kept
};

ComparedText comparedText(NestedRecord& record, int row)
{
    ComparedText t;
    if (row < 0 || row >= record.sIM().size())
        return t;
    t.present = true;
    t.caption = record.sCM().value(row);
    t.text = frame::CleanCellText(record.Элемент(row).text(), false);
    return t;
}

ComparedText comparedText(NestedRecord& record, const char* id)
{
    return comparedText(record, record.НомерЗакладки(QString::fromUtf8(id)));
}

// An empty text occurs in every text but the empty one.
bool occursInPrinted(const QString& part, const QString& printed)
{
    // QString::contains finds an empty part even in an empty text, so without the first test two
    // empty fields would raise no warning.
    return !printed.isEmpty() && printed.contains(part, Qt::CaseSensitive);
}

// The digits of a text: a SNILS written "112-233-445 95" is the one of "11223344595".
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// A SNILS occurs in the printed text when its digits do, whatever separates them.
bool snilsInPrinted(const QString& snils, const QString& printed)
{
    // Digits of the whole printed text run together: "N 5, 112-233-445 95" gives "511223344595",
    // which still contains "11223344595".
    return !printed.isEmpty() && digitsOf(printed).contains(digitsOf(snils));
}

void warnPrintDiffers(const char16_t* text, const ComparedText& printed, const QStringList& electronic)
{
    QString m = QString::fromUtf16(text);
    m.replace(QStringLiteral("{P}"), printed.caption).replace(QStringLiteral("{T}"), frame::CurrentSectionCaption);
    // The number of captions must fit the message: one fills {E}, otherwise the first two fill
    // {E1} and {E2}.
    if (electronic.size() == 1)
        m.replace(QStringLiteral("{E}"), electronic.at(0));
    else
        m.replace(QStringLiteral("{E1}"), electronic.value(0)).replace(QStringLiteral("{E2}"), electronic.value(1));
    frame::ProtocolKind kind = frame::ProtocolKind::Derived;
    frame::WriteProtocol(false, m, frame::ProtocolFreeMessage, frame::ProtocolWarning, false, QString(), false, true,
                         false, -1, kind);
}

void checkRecord(NestedRecord& record)
{
    // A record without kind keys gives an empty kind here, which matches no branch below.
    const QString kind = record.kindKeys().value(0);
    const QString printedId = record.sIM().value(PrintedField);
    const ComparedText printed = comparedText(record, PrintedField);
    if (!printed.present || !printedId.startsWith(QLatin1String("NotXML_")))
        return;

    if (kind == u"GroupSnils") {
        const int box = record.НомерЗакладки(QStringLiteral("GroupSnils/XMLTextNode"));
        if (box < 0)
            return;
        // The box decides which facts the printed text must hold: ticked the SNILS, unticked the
        // address together with the document.
        if (record.Элемент(box).checked()) {
            const ComparedText snils = comparedText(record, "GroupSnils/SNILS");
            if (snils.present && !snilsInPrinted(snils.text, printed.text))
                warnPrintDiffers(SnilsDiffers, printed, {snils.caption});
        } else {
            const ComparedText address = comparedText(record, "GroupSnils/Address/XMLText");
            const ComparedText document = comparedText(record, "GroupSnils/Document/XMLText");
            // Both fields must exist for the check to run, and both texts must occur. An address
            // that is found and a document that is not still give one warning, which names both
            // captions.
            if (address.present && document.present
                && !(occursInPrinted(address.text, printed.text) && occursInPrinted(document.text, printed.text)))
                warnPrintDiffers(AddressDocumentDiffer, printed, {address.caption, document.caption});
        }
    } else if (kind == u"InputData/Documents/Document" && printedId == u"NotXML_ИДокНаим" && !record.ParentEditor) {
        // The name must equal the printed text exactly, so two empty texts agree here, unlike in
        // the containment checks above.
        const ComparedText name = comparedText(record, "InputData/Documents/Document/Name");
        if (name.present && name.text != printed.text)
            warnPrintDiffers(NameDiffers, printed, {name.caption});
    }
}

} // namespace print_checks
} // namespace

void CheckPrintConsistency(NestedRecord& record, bool electronicData)
{
    if (!record.settingsMode() && electronicData)
        print_checks::checkRecord(record);
}

} // namespace kvx::nested_editor::records
