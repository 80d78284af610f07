/*
 * Finds a region's code by scanning an ordered word table, and turns the outcome into the string a
 * form stores. LookUpRegionCode searches without user interaction; regionAnswer, shared by both
 * public forms, maps its result and puts a Yes/No question when no code was found.
 */
#include "address/region_codes.h"

#include "address/type_words.h"

#include <QList>

namespace kvx::address {

namespace {

struct Entry {
    QString code;
    QString word; // lower case
};

const QList<Entry>& entries()
{
    // Split once, on the first call, and shared by all later look-ups.
    static const QList<Entry> all = [] {
        QList<Entry> r;
        const QStringList parts = QString::fromUtf16(RegionCodeTable).split(u'\'');
        // Codes sit at even positions and words at odd ones; the bound drops a last part that has
        // no partner. Words are lowered here because the look-up searches in lowered text.
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            r.append({parts[i], parts[i + 1].toLower()});
        return r;
    }();
    return all;
}

} // namespace

RegionCode LookUpRegionCode(const QString& text)
{
    const QString lower = text.toLower();
    if (lower.isEmpty() || lower == u"-")
        return {RegionCode::Absent, {}};
    for (const Entry& e : entries())
        if (lower.contains(e.word) || e.code == text)
            return {RegionCode::Found, e.code};
    return {RegionCode::NotFound, {}};
}

namespace {

// Both forms ask the same two questions; they differ in the field's caption, two capitals
// and the answers they store.
QString regionAnswer(const QString& text, bool addressForm)
{
    const RegionCode r = LookUpRegionCode(text);
    if (r.result == RegionCode::Found)
        return addressForm ? r.code + u'!' + text : r.code;
    const QString field = addressForm ? QStringLiteral("\"! Регион\"") : QStringLiteral("\"Регион\"");
    const QString store = QStringLiteral("\"Да\" - сохранить значение - \"");
    const QString cancel = QStringLiteral("\", \"Нет\" - отменить сохранение.");
    if (r.result == RegionCode::Absent) {
        const QString absent =
            addressForm ? QStringLiteral("99 - Значение отсутствует") : QStringLiteral("99 - значение отсутствует");
        // The address form adds no "!" here, as there is no region name to keep.
        return AddressQuestion(QStringLiteral("Значение в поле ") + field + QStringLiteral(" отсутствует. ") + store
                               + absent + cancel)
                   ? QStringLiteral("99")
                   : AddressRefused;
    }
    const QString undetermined =
        addressForm ? QStringLiteral("98 - Неопределено") : QStringLiteral("98 - неопределено");
    if (!AddressQuestion(QStringLiteral("Значение в поле ") + field
                         + QStringLiteral(" не соответствует ни одному из списка. ") + store + undetermined + cancel))
        return AddressRefused;
    // The address form keeps the unrecognised name behind the code; the plain form stores the code
    // alone.
    return addressForm ? QStringLiteral("98!") + text : QStringLiteral("98");
}

} // namespace

QString RegionCod(const QString& text)
{
    return regionAnswer(text, false);
}

QString RegionCod2(const QString& text)
{
    return regionAnswer(text, true);
}

} // namespace kvx::address
