// Random texts in the address fields (both forms), the customer, engineer, declaration and
// document fields of a small project, then the full computation: it never crashes or hangs,
// and the only ordinary fields it changes are the few hidden ones it is meant to set.
#include "address/address_type_lists.h"
#include "calculated-fields/calculated_fields.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "project/derived_fields.h"

#include <QSet>
#include <QStringList>

#include "fuzz_check.h"
#include "fuzz_project.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kvx;

namespace {

// The fields the input fills, in turn; table ids take the text into their cells.
const char16_t* const Inputs[] = {
    u"ЧАдресXML",
    u"ЧАдресЗдСXML",
    u"ХКадНетЗдания",
    u"ХКадНомерЗУ",
    u"ХКадНомерРанееЗУ",
    u"ХРанееНомер",
    u"ХНазнЗд",
    u"ХВидЖилПом",
    u"АктВидЗак",
    u"АктФЛФам",
    u"АктФЛИмя",
    u"АктФЛОтч",
    u"АктЗакОргНаим",
    u"АктЗакКР",
    u"АктКИФИО",
    u"АктКИАдресПочта",
    u"ДАдресМОТип",
    u"ДАдресМО",
    u"ДРФ",
    u"ДРФИмя",
    u"ДНазначПом",
    u"ФизЛицо",
    u"ЗакТип",
    u"ЗакНаим",
    u"ЗакФамилия",
    u"ЗакИмя",
    u"ЗакДолжность",
    u"КИТип",
    u"КИФФам",
    u"КИФИмя",
    u"КИАдрес",
    u"КИФамилия",
    u"КИОргФамилия",
    u"КИОГРН",
    u"ТЛКадНомер",
    u"ИДДокументы",
    u"ИДГеоОснова",
    u"ИДСистемыКоординат",
    u"ИДСредстваИзмерений",
    u"МПАдресБезПреф",
    u"МПАдресПреф",
};

// The ordinary fields the computation's own steps set.
const char16_t* const Targets[] = {
    u"КИТип",      u"КИФамилия",    u"КИИмя",        u"КИОтчество",    u"КИАттестат",  u"КИТелефонФиз",
    u"КИАдресФиз", u"КИЭлПочтаФиз", u"КИОргНаимФиз", u"КИАдресОргФиз", u"ХКадНомер",   u"ИДСистемаКоординат",
    u"ЗакКР",      u"КИТелефонКИ",  u"КИОргКИ",      u"КИДокФЮ",       u"КИФамилияИО", u"ТитулВидОН",
};

struct State : FuzzProject {
    // The FuzzProject base is built before this body runs, and the word lists are filled once per
    // process, not for each input.
    State() { address::FillAddressTypeWords(); }
};

State& state()
{
    // Made on the first input and kept for all later ones, so the document outlives an input; what
    // an input needs anew has to be set up after start().
    static State s;
    return s;
}

// Every ordinary field's text in the copies 1 and 2, by code.
QHash<int, QString> ordinaryTexts(document::Document& doc)
{
    QHash<int, QString> texts;
    for (int row = 0; row < doc.fieldRowCount(); ++row)
        for (int copy : {1, 2}) {
            const int code = document::elementCode(copy, row);
            const document::ElementHandle h = doc.Элемент(code);
            // Codes without a control get no entry, so the comparison below covers only rows that
            // have one.
            if (h.isControl())
                texts.insert(code, h.text());
        }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    State& s = state();
    document::Document& doc = *s.doc;
    static const int versions[] = {2, 3, 6, 33};
    // Byte 0 picks the version by its remainder: 7 % 4 is 3, which gives 33.
    s.start(versions[data[0] % 4]);
    for (const char16_t* key : {u"Характеристики", u"Акт", u"Декларация"})
        for (int copy : {1, 2})
            s.addCopy(QString::fromUtf16(key), copy);

    // U+001F parts the texts. Empty parts are kept, so a one-byte input still gives one empty
    // text, which goes to the first field.
    const QStringList texts =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(u'\x1f');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString id = QString::fromUtf16(Inputs[i % std::size(Inputs)]);
        // An id the definitions don't have loses its text but still uses up its turn, so the texts
        // after it keep their fields.
        const int row = s.defs.НомерЗакладки(id);
        if (row < 0)
            continue;
        // The list has 41 ids: texts 0 to 40 go to copy 1, 41 to 81 to copy 2, and text 82 is back
        // at the first field of copy 1, over what text 0 put there.
        const document::ElementHandle h = doc.Элемент(document::elementCode(1 + int(i / std::size(Inputs)) % 2, row));
        if (document::FlexGrid* g = h.grid()) {
            const QStringList cells = texts[i].split(u'\t');
            // At least two rows, so the modulo by rows() - 1 below is never by zero; ten cells
            // give 10 / 4 + 2 = 4 rows.
            g->setRows(int(std::min<qsizetype>(cells.size() / 4 + 2, 8)));
            // Cells run row by row from row 1, column 1, leaving row 0 and column 0 alone. With
            // five columns and four rows, cell 5 lands in row 2, column 2, and cell 12 wraps round
            // to row 1, over cell 0.
            for (qsizetype c = 0; c < cells.size() && c < 64; ++c)
                g->setTextMatrix(1 + int(c / std::max(1, g->cols() - 1)) % (g->rows() - 1),
                                 1 + int(c % std::max(1, g->cols() - 1)), cells[c]);
        } else if (h.family() == document::ControlFamily::Ch) {
            // An odd text length ticks the box, an even one clears it.
            h.setChecked(texts[i].size() % 2 == 1);
        } else {
            h.setText(texts[i]);
        }
    }

    // Taken after the input is in place and before anything is computed, so the input's own texts
    // don't count as changes.
    const QHash<int, QString> before = ordinaryTexts(doc);
    // What the project's derived fields set (the first step) is theirs to set.
    project::DeriveDocumentFields(doc, false, false, 0);
    QSet<int> allowed;
    // This has to run before the computation: a field that differs later would otherwise be
    // excused as a derived one. A field let through here is not compared again, whatever the later
    // steps do to it.
    for (const auto& [code, text] : ordinaryTexts(doc).asKeyValueRange())
        if (before.value(code) != text)
            allowed << code;
    calculated_fields::ComputeAllCalculatedFields(doc);
    // Both runs come before the second snapshot, so one comparison covers the two.
    calculated_fields::ComputeCalculatedFields(doc, {false, true, 3});
    // Allowed in both copies, whichever one the computation wrote; ids without a row are passed
    // over.
    for (const char16_t* id : Targets)
        if (const int row = s.defs.НомерЗакладки(QString::fromUtf16(id)); row >= 0)
            allowed << document::elementCode(1, row) << document::elementCode(2, row);
    const QHash<int, QString> after = ordinaryTexts(doc);
    // The computation may neither add nor remove controls in the two copies.
    CHECK(after.size() == before.size());
    // The comma puts the abort under the same condition as the message, so the run stops at the
    // first field changed without leave. The copy is worked back from the code: 1005 / 1000 + 1 is
    // copy 2.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!allowed.contains(it.key()) && after.value(it.key()) != it.value())
            std::fprintf(stderr, "changed %s of copy %d\n",
                         qPrintable(s.defs.FieldId.value(document::fieldRowOf(it.key()))), it.key() / 1000 + 1),
                std::abort();
    // Eight is also the most rows the filling above sets, so a computation that grows a table past
    // that limit fails here.
    doc.forEachGrid([](int, document::FlexGrid& g) { CHECK(g.cols() <= 40 && g.rows() <= 8); });
    return 0;
}
