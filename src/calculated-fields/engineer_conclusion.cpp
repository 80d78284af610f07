// The default text of the cadastral engineer's conclusion, composed from the title page's
// purpose, the characteristics and the source objects, written as ordinary editable text.

#include "calculated-fields/declaration.h"

#include "calculated-fields/blocks.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"

namespace kvx::calculated_fields {

using project::ProjectFields;

namespace {

const QString Crlf = QStringLiteral("\r\n");
// The blank in front belongs to the constant, so phrases joined to it must not end in a blank of
// their own.
const QString Premises = QStringLiteral(" помещения");

// A table with at least one data cell; null for a field that is no table here.
const document::FlexGrid* usedTable(const ProjectFields& f, const QString& id)
{
    // A missing field and an empty table both give null, so callers can test and fetch in one
    // condition and skip the sentence in either case.
    const document::FlexGrid* g = f.grid(id);
    return g && !document::IsGridEmpty(g, 0) ? g : nullptr;
}

// Every data row on a line of its own: type, number and the date and organisation present.
QString numberList(const document::FlexGrid& g)
{
    QString s;
    // The break stands before each row, so the list starts on a new line below the colon of the
    // caller's sentence and ends without an empty line.
    for (int r = 1; r < g.rows(); ++r)
        s += Crlf + g.textMatrix(r, 1) + u' '
             + NumberWithDetails(g.textMatrix(r, 2), g.textMatrix(r, 3), g.textMatrix(r, 4));
    return s;
}

// The building's address from its Address form, as the printed address lines show it.
QString buildingAddress(ProjectFields& f)
{
    // An empty result means there is no address to print; the caller then leaves out the whole
    // sentence. A missing field value and an unreadable form both end that way.
    const QString value = f.raw(QStringLiteral("ЧАдресЗдСXML"));
    if (isAbsent(frame::trimSpaces(value)))
        return {};
    const platform::XmlDocument xml = platform::XmlDocument::parse(value);
    if (xml.isNull())
        return {};
    QString other, note;
    const QString s =
        ComposeAddressText(AddressFormParts(xml.root(), other, note), project::addressTextSettings(f.doc()));
    // The free part of the address follows the composed one after ", ", and stands alone without a
    // comma when nothing was composed.
    return isAbsent(other) ? s : (s.isEmpty() ? other : s + QStringLiteral(", ") + other);
}

QString conclusionText(ProjectFields& f)
{
    QString s = QStringLiteral("Настоящий технический план") + Premises + QStringLiteral(" подготовлен для ");
    // The opening words end in "для ", and each ticked purpose adds its own ending and full stop.
    // The three tests are independent, so more than one ending can follow.
    if (f.checked(QStringLiteral("ТЛУчет"))) {
        s += QStringLiteral("постановки на государственный кадастровый учет") + Premises;
        if (const document::FlexGrid* g = usedTable(f, QStringLiteral("ХРанееНомер")))
            s += QStringLiteral(" с ранее присвоенным с инвентарным / условным номером:") + numberList(*g);
        s += u'.';
    }
    if (f.checked(QStringLiteral("ТЛИзменение")))
        s += QStringLiteral("государственного кадастрового учета изменения") + Premises + u'.';
    if (f.checked(QStringLiteral("ТЛЧасти")))
        s += QStringLiteral("государственного кадастрового учета изменений") + Premises
             + QStringLiteral(" в связи с образованием части") + Premises + u'.';
    s += Crlf + Crlf + QStringLiteral("Кадастровым инженером были внесены следующие сведения:") + Crlf;

    // The definitions are asked first, so a field that this version lacks is never read and its
    // sentence is simply left out.
    const auto present = [&](const char16_t* id) {
        const QString id16 = QString::fromUtf16(id);
        return f.code(id16) >= 0 && !isAbsent(f.raw(id16));
    };
    if (present(u"ХАдресЗд"))
        s +=
            Crlf + QStringLiteral("Адрес") + Premises + QStringLiteral(": ") + f.raw(QStringLiteral("ХАдресЗд")) + u'.';
    // Set by either of the next two sentences. They do not exclude each other: a building with
    // both a cadastral and an earlier number gets both.
    bool building = false;
    if (present(u"ХКадНомерЗУ")) {
        s += Crlf + QStringLiteral("Помещение расположено в здании или сооружении с кадастровым номером ")
             + f.raw(QStringLiteral("ХКадНомерЗУ")) + u'.';
        building = true;
    }
    if (const document::FlexGrid* g = usedTable(f, QStringLiteral("ХКадНомерРанееЗУ"))) {
        s += Crlf
             + QStringLiteral("Помещение расположено в здании или сооружении с ранее присвоенным с инвентарным / "
                              "условным номером:")
             + numberList(*g) + u'.';
        building = true;
    }
    // The building's address only where no sentence named the building.
    if (!building)
        if (const QString a = buildingAddress(f); !a.isEmpty())
            s += Crlf + QStringLiteral("Адрес здания или сооружения: ") + a + u'.';

    if (const document::FlexGrid* g = usedTable(f, QStringLiteral("ИДпомещения"))) {
        // The heading is written together with the first number present, not before the loop, so a
        // table whose number cells are all absent yields no heading. With the cells A, absent, B
        // the text is the heading, then A and B on lines of their own.
        bool first = true;
        for (int r = 1; r < g->rows(); ++r) {
            const QString number = g->textMatrix(r, 1);
            if (isAbsent(number))
                continue;
            s += first ? Crlf + QStringLiteral("Помещение было образовано")
                             + QStringLiteral(" из объектов недвижимости с кадастровым номером (номерами):") + Crlf
                       : Crlf;
            s += number;
            first = false;
        }
    }
    return s;
}

} // namespace

void FillEngineerConclusion(document::Document& doc, int code, platform::Prompts& prompts)
{
    const document::ElementHandle h = doc.Элемент(code, 0);
    // Without a control for the field there is nothing to fill, so the user is not asked either.
    if (!h.isControl())
        return;
    // A field holding only blanks counts as empty and is filled without a question. Any answer
    // other than Yes keeps the present text.
    if (!frame::trimSpaces(h.text()).isEmpty()
        && prompts.question(ConclusionRefillQuestion, platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return;
    ProjectFields f(doc);
    // The field is emptied before conclusionText reads the project, so the old conclusion is
    // already gone while the new one is composed.
    h.setText(QString());
    h.setText(conclusionText(f));
}

} // namespace kvx::calculated_fields
