/*
 * Works out which kind of cadastral number a text looks like and reports where it differs from the
 * kind a field requires. CheckCadastralNumber gets a short code from ClassifyCadastralNumber,
 * turns it into a Russian sentence through kindStatement and the name tables, and hands it to
 * WriteProtocol. The code is the digit of the kind, followed by 1 when a part has a wrong length,
 * so the classifier and kindStatement must change together. The section caption quoted in messages
 * is shared state and must be current when a check runs.
 */
#include "frame/cadastral_number.h"

#include "frame/protocol.h"
#include "frame/text_normalisation.h"

#include <QStringList>

#include <algorithm>

namespace kvx::frame {
namespace {

bool validKind(int kind)
{
    return kind >= CadastralDistrict && kind <= Premises;
}

// The kind's name after "формату " and after "Требуется: ".
QString formatName(int kind)
{
    // Indexed by kind, so the order must follow the constants 0 to 5; validKind keeps other values
    // from reading outside the array.
    static const char16_t* const names[] = {
        u"кадастрового района",
        u"кадастрового квартала",
        u"кадастрового номера земельного участка",
        u"обозначения образуемого земельного участка или части",
        u"кадастрового номера объекта недвижимости",
        u"кадастрового номера помещения",
    };
    return validKind(kind) ? QString::fromUtf16(names[kind]) : QString();
}

QString requiredName(int kind)
{
    // Same order as in formatName, but without the genitive that "формату" calls for.
    static const char16_t* const names[] = {
        u"кадастровый район",
        u"кадастровый квартал",
        u"кадастровый номер земельного участка",
        u"обозначение образуемого земельного участка или части",
        u"кадастровый номер объекта недвижимости",
        u"кадастровый номер помещения",
    };
    return validKind(kind) ? QString::fromUtf16(names[kind]) : QString();
}

// Counts characters, not digits, and spaces count too: the parts of "77: 01" are 2 and 3 long, so
// part 1 breaks the rule.
bool keepsLengthRule(int part, qsizetype length)
{
    if (part <= 1)
        return length == 2;
    if (part == 2)
        return length == 6 || length == 7;
    if (part <= 5)
        return length >= 1;
    return true;
}

// Looks at the characters without converting them, so a long number cannot overflow.
bool isWholeNumber(const QString& text)
{
    const QString t = trimSpaces(text);
    // An empty text has to be refused here, because all_of is true for an empty range.
    if (t.isEmpty())
        return false;
    return std::all_of(t.begin(), t.end(), isDigitChar);
}

QString q(const QString& s)
{
    return u'"' + s + u'"';
}

// The statement of a kind finding for the detected code; empty when the code makes none.
QString kindStatement(const QString& code, int requiredKind, const QString& working)
{
    const QString w = q(working);
    const QString need = QStringLiteral(". Требуется: ") + requiredName(requiredKind);
    // Where an object or premises is required, a well-formed parcel number (code "2") gives an
    // empty statement and so no kind finding. Code "21" still gives one, worded as an object's
    // number in parcel format.
    const bool objectOrPremises = requiredKind == RealEstateObject || requiredKind == Premises;
    if (code == u"0")
        return QStringLiteral("введен кадастровый район ") + w + need;
    if (code == u"1")
        return QStringLiteral("введен кадастровый квартал ") + w + need;
    if (code == u"2")
        return objectOrPremises ? QString() : QStringLiteral("введен кадастровый номер земельного участка ") + w + need;
    if (code == u"3")
        return QStringLiteral("введено обозначение образуемого земельного участка или части ") + w + need;
    if (code == u"4")
        return QStringLiteral("введен кадастровый номер объекта недвижимости ") + w + need;
    if (code == u"5")
        return QStringLiteral("введен кадастровый номер помещения ") + w + need;
    if (code == u"01")
        return QStringLiteral("введен кадастровый район, при этом значение ") + w
               + QStringLiteral(" не соответствует формату кадастрового района ХХ:ХХ") + need;
    if (code == u"11")
        return QStringLiteral("введен кадастровый квартал, при этом значение ") + w
               + QStringLiteral(" не соответствует формату кадастрового квартала ХХ:ХХ:ХХХХХХХ") + need;
    if (code == u"21")
        return (objectOrPremises ? QStringLiteral(
                    "введен кадастровый номер ОН в формате номера земельного участка, при этом значение ")
                                 : QStringLiteral("введен кадастровый номер земельного участка, при этом значение "))
               + w + QStringLiteral(" не соответствует формату кадастрового номера земельного участка ХХ:ХХ:ХХХХХХХ:N")
               + need;
    if (code == u"31")
        return QStringLiteral("введено обозначение образуемого земельного участка или части, при этом значение ") + w
               + QStringLiteral(" не соответствует формату ХХ:ХХ:ХХХХХХХ:N/Обозначение") + need;
    if (code == u"41")
        return QStringLiteral("введен кадастровый номер объекта недвижимости, при этом значение ") + w
               + QStringLiteral(" не соответствует формату ХХ:ХХ:ХХХХХХХ:N:NОН") + need;
    if (code == u"51")
        return QStringLiteral("введен кадастровый номер помещения, при этом значение ") + w
               + QStringLiteral(" не соответствует формату ХХ:ХХ:ХХХХХХХ:N:NОН:Nпом") + need;
    return QString();
}

const QString ObjectOnParcelNote =
    QStringLiteral(". Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером "
                   "здания, сооружения или объекта незавершенного строительства. Условные номера, номера, содержащие "
                   "буквы, номера помещений (например, квартир) не следует указывать в XML-документе. Эти номера можно "
                   "указать в заключении кадастрового инженера");

} // namespace

// A filter, not a check: letters and spaces are dropped, and the rest may still be malformed.
// "77:01:0001001:5а" gives "77:01:0001001:5".
QString KeepCadastralChars(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (isDigitChar(c) || c == u':' || c == u'/' || c == u'(' || c == u')')
            out += c;
    return out;
}

QString ClassifyCadastralNumber(const QString& value, int requiredKind)
{
    if (!value.contains(u':'))
        return QStringLiteral("-1");
    const qsizetype colons = value.count(u':');
    // A single colon with no digit, slash or bracket before it, as in ":ЗУ1", marks a bare
    // designation. It is settled here because the colon count below would make it a district.
    if (colons == 1 && KeepCadastralChars(value.left(value.indexOf(u':') + 1)) == u":")
        return QStringLiteral("3");

    const QStringList parts = value.split(u':');
    // The number of colons a value of the required kind has: one more than the kind up to
    // designations, the kind itself above that, so kinds 3 and 4 both expect four. An unknown kind
    // gives -1, which no count equals.
    const int expected = requiredKind >= CadastralDistrict && requiredKind <= ParcelDesignation ? requiredKind + 1
                         : requiredKind == RealEstateObject || requiredKind == Premises         ? requiredKind
                                                                                                : -1;
    // When the colon count fits, the required kind is taken first, which settles the four-colon
    // tie: "77:01:0001001:5:12" is 3 if a designation is required and 4 if an object is. With a
    // parcel required the count does not fit, and the numeric last part gives 4. Fewer than four
    // colons give the count less one, so "77:01:0001001" becomes 1, a block.
    int k;
    if (colons == expected)
        k = requiredKind;
    else if (colons == 4)
        k = isWholeNumber(parts.last()) ? RealEstateObject : ParcelDesignation; // a numeric last part is an object
    else if (colons < 4)
        k = int(colons) - 1;
    else
        k = int(colons);
    // A last part holding "зу" designates a parcel being formed, after three colons or four.
    if ((k == LandParcel || k == RealEstateObject) && parts.last().toLower().contains(u"зу"))
        k = ParcelDesignation;

    QString code = QString::number(k);
    // A district or block has its last part at index k + 1: "77:01" is kind 0 with parts 0 and 1.
    const int lastChecked = k <= CadastralBlock ? k + 1 : k;
    for (int i = 0; i <= lastChecked; ++i) {
        const qsizetype length = i < parts.size() ? parts.at(i).size() : 0;
        if (!keepsLengthRule(i, length)) {
            // The first broken part ends the loop, so the mark is added once at most:
            // "77:1:0001001:5" with a parcel required gives "21".
            code += u'1';
            break;
        }
    }
    return code;
}

// Classifies the value, builds at most one main message and writes it at the end. The warning
// about other characters is written separately on the way, so one value can yield two lines. With
// `write` off the findings are lost, as the result does not show them.
QString CheckCadastralNumber(const QString& value, int requiredKind, const QString& fieldCaption, int row,
                             const QString& tableCaption, bool saving, bool write, bool asError, int schemaVersionCode)
{
    auto writeFinding = [&](const QString& message, int severity) {
        ProtocolKind kind = ProtocolKind::Derived;
        WriteProtocol(false, message, ProtocolFreeMessage, severity, !saving, QString(), false, saving, false, -1,
                      kind);
    };
    const QString place = row == -1
                              ? QStringLiteral(" заполнено поле ") + q(fieldCaption) + QStringLiteral(" в разделе ")
                                    + q(CurrentSectionCaption) + QStringLiteral(", ")
                              : QStringLiteral(" заполнена таблица ") + q(tableCaption) + QStringLiteral(" в разделе ")
                                    + q(CurrentSectionCaption) + QStringLiteral(". В поле ") + q(fieldCaption)
                                    + QStringLiteral(" строки ") + QString::number(row) + u' ';
    const QString possibly = QStringLiteral("Возможно, некорректно") + place;

    const QString code = ClassifyCadastralNumber(value, requiredKind);
    // Without a colon, or with six colons or more, the value is no cadastral number at all.
    const bool formatError = code == u"-1" || value.count(u':') >= 6;
    QString message;
    // Tested before the code is interpreted: eleven colons can give the code "11", which
    // kindStatement would take for a block with a part of wrong length.
    if (formatError) {
        message = QStringLiteral("Некорректно") + place + QStringLiteral("введено значение ") + q(value)
                  + QStringLiteral(", не соответствующее формату ") + formatName(requiredKind);
    } else {
        QString working;
        if (code == u"3" || code == u"31") {
            // A designation may hold letters, so only the text up to the last colon is filtered.
            // "77:01:0001001:ЗУ1" stays whole, where the full filter would drop "ЗУ" and cause a
            // needless warning.
            const QString t = trimSpaces(value);
            const qsizetype p = t.lastIndexOf(u':');
            working = KeepCadastralChars(t.left(p + 1)) + t.mid(p + 1);
        } else {
            working = KeepCadastralChars(value);
        }
        // Spaces count as other characters too: "77:01 " is filtered to "77:01" and draws the
        // warning.
        if (working != value && write)
            writeFinding(possibly + QStringLiteral("введено значение ") + q(value)
                             + QStringLiteral(", где найдены символы, не являющиеся цифрами или знаком \":\". "
                                              "Сохраненное значение: ")
                             + value,
                         ProtocolWarning);
        // A code with the added 1 differs from the plain kind digit, so a wrong length is reported
        // even when the kind itself fits.
        if (code != QString::number(requiredKind)) {
            const QString statement = kindStatement(code, requiredKind, working);
            if (!statement.isEmpty())
                message = possibly + statement;
        }
    }
    if (message.isEmpty())
        return value;
    if (requiredKind == RealEstateObject && schemaVersionCode == 2)
        message += ObjectOnParcelNote;
    if (write) {
        // Drops the hedge, so "Возможно, некорректно" becomes "Некорректно". A format message has
        // no hedge and is an error either way.
        if (asError)
            writeFinding(message.replace(QStringLiteral("Возможно, н"), QStringLiteral("Н")), ProtocolError);
        else
            writeFinding(message, formatError ? ProtocolError : ProtocolWarning);
    }
    return value;
}

} // namespace kvx::frame
