// The title page's customer (version 02) and engineer texts: details lines, full names and
// surnames with initials.

#include "calculated-fields/blocks.h"

#include "frame/text_normalisation.h"

#include <QStringList>

namespace kvx::calculated_fields {

using project::ProjectFields;

namespace {

const QString NaturalPerson = QStringLiteral("Физическое лицо");

// A present source, trimmed; "" for an absent one.
struct Sources {
    // Held by reference, so a Sources object must not outlive the fields it reads; each function
    // here builds its own on the stack.
    ProjectFields& f;
    bool present(const char16_t* id) const { return !isAbsent(f.raw(QString::fromUtf16(id))); }
    QString operator()(const char16_t* id) const
    {
        // Absent values become empty strings so that they can be joined freely. The dash is put in
        // only at the end, by orDash; otherwise it would turn up in the middle of a composed line.
        const QString raw = f.raw(QString::fromUtf16(id));
        return isAbsent(raw) ? QString() : frame::trimSpaces(raw);
    }
};

// An empty word would give a lone dot, which is why surnameWithInitials tests its words for
// emptiness before calling this.
QString initial(const QString& word)
{
    return word.left(1).toUpper() + u'.';
}

QString nameJoin(const Sources& s, const char16_t* surname, const char16_t* first, const char16_t* patronymic)
{
    // The blank is added together with each part, so an absent patronymic leaves none at the end.
    // With all three parts absent the result is the dash.
    QString r = s(surname);
    if (s.present(first))
        r += u' ' + s(first);
    if (s.present(patronymic))
        r += u' ' + s(patronymic);
    return orDash(r);
}

QString addressAndMail(const Sources& s, const char16_t* address, const char16_t* mail)
{
    QString r = s(address);
    // The comma appears only between two present parts: a mail address without a postal one stands
    // alone.
    if (s.present(mail))
        r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + s(mail);
    return orDash(r);
}

QString single(const Sources& s, const char16_t* id)
{
    return orDash(s(id));
}

// The surname with the initials of the full name's next two words; "_" without a name.
QString surnameWithInitials(const QString& fullName)
{
    // nameJoin returns the dash for an engineer without a name; it is caught here, before it could
    // be split as if it were a surname.
    if (isAbsent(fullName))
        return QStringLiteral("_");
    // Words count by position and only the first three are used: "Abc def ghi jkl" gives "Abc
    // D.G.".
    const QStringList words = fullName.split(u' ');
    QString r = words[0];
    if (words.size() > 1)
        r += u' ' + (words[1].isEmpty() ? QString() : initial(words[1]));
    if (words.size() > 2 && !words[2].isEmpty())
        r += initial(words[2]);
    return r;
}

} // namespace

void customerFields(ProjectFields& f)
{
    const Sources s{f};
    QString details = s(u"ЗакНаим");
    // The separator depends on what has been gathered so far, so a missing name does not leave a
    // comma in front: details "B" and country "C" alone give "B, C".
    for (const char16_t* id : {u"ЗакСНИЛС", u"ЗакСтрана"})
        if (s.present(id))
            details += (details.isEmpty() ? QString() : QStringLiteral(", ")) + s(id);
    f.write(QStringLiteral("ЗакКР"), 1, orDash(details));

    // These are the representative's fields. Surname "Abc", first name "def", patronymic "ghi" and
    // post "xyz" give "Abc D.G., xyz"; a post alone stands without the comma.
    QString name = s(u"ЗакФамилия");
    if (s.present(u"ЗакИмя"))
        name += u' ' + initial(s(u"ЗакИмя"));
    if (s.present(u"ЗакОтчество"))
        name += initial(s(u"ЗакОтчество"));
    if (s.present(u"ЗакДолжность"))
        name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + s(u"ЗакДолжность");
    // The dash has to be set before the next test, which recognises a missing representative by
    // it.
    name = orDash(name);
    // A person without a representative: the initials of the person's own full name.
    if (name == Dash && f.raw(QStringLiteral("ЗакТип")) == NaturalPerson) {
        const QStringList words = frame::trimSpaces(f.raw(QStringLiteral("ЗакНаим"))).split(u' ');
        name = frame::trimSpaces(words[0]);
        if (words.size() > 1)
            name += u' ' + initial(frame::trimSpaces(words[1]));
        if (words.size() > 2)
            name += initial(frame::trimSpaces(words[2]));
    }
    f.write(QStringLiteral("ЗакФамилияИО"), 1, name);

    // The person's own name for the document's Person/FIO: the full name's words as the
    // initials above take them (surname, first name, the rest as patronymic); an
    // organisation has none.
    QStringList words;
    // Empty parts are skipped, so a doubled blank in the full name does not push the first name
    // into the patronymic. For an organisation the list stays empty.
    if (f.raw(QStringLiteral("ЗакТип")) == NaturalPerson && s.present(u"ЗакНаим"))
        words = s(u"ЗакНаим").split(u' ', Qt::SkipEmptyParts);
    // All three fields are written in every case. With an empty list value() and mid() give empty
    // texts, which clears the names of an earlier natural person.
    f.write(QStringLiteral("ЗакФамилияР"), 1, words.value(0));
    f.write(QStringLiteral("ЗакИмяР"), 1, words.value(1));
    f.write(QStringLiteral("ЗакОтчествоР"), 1, words.mid(2).join(u' '));
}

// Writes two of the fields that engineerFieldsByKind also writes, but from other sources, so when
// both run on one project the later call decides their content.
void engineerFields(ProjectFields& f)
{
    const Sources s{f};
    f.write(QStringLiteral("КИФИО"), 1, nameJoin(s, u"КИФФам", u"КИФИмя", u"КИФОтч"));
    f.write(QStringLiteral("КИАдресПочта"), 1, addressAndMail(s, u"КИАдрес", u"КИЭлАдрес"));
}

void engineerFieldsByKind(ProjectFields& f)
{
    const Sources s{f};
    QString fullName;
    // Only the exact text of the natural person takes this branch; every other kind, an empty one
    // included, is read from the organisation's fields.
    if (f.raw(QStringLiteral("КИТип")) == NaturalPerson) {
        f.write(QStringLiteral("КИТелефонКИ"), 1, single(s, u"КИТелефонФиз"));
        f.write(QStringLiteral("КИАдресПочта"), 1, addressAndMail(s, u"КИАдресФиз", u"КИЭлПочтаФиз"));
        f.write(QStringLiteral("КИОргКИ"), 1, single(s, u"КИОргНаимФиз"));
        fullName = nameJoin(s, u"КИФамилия", u"КИИмя", u"КИОтчество");
        f.write(QStringLiteral("КИФИО"), 1, fullName);
        // Written without orDash: an absent certificate leaves this field empty, while the
        // organisation's branch puts a dash there.
        f.write(QStringLiteral("КИДокФЮ"), 1, s(u"КИАттестат"));
    } else {
        fullName = nameJoin(s, u"КИОргФамилия", u"КИОргИмя", u"КИОргОтчество");
        f.write(QStringLiteral("КИФИО"), 1, fullName);
        f.write(QStringLiteral("КИТелефонКИ"), 1, single(s, u"КИТелефон"));
        f.write(QStringLiteral("КИАдресПочта"), 1, addressAndMail(s, u"КИАдрес", u"КИЭлПочта"));
        f.write(QStringLiteral("КИОргКИ"), 1, single(s, u"КИОргНаим"));
        // Two sources share this field: the registration number first, then the accreditation,
        // with a comma only when both are present.
        QString document = s(u"КИОГРН");
        if (s.present(u"КИАккр"))
            document += (document.isEmpty() ? QString() : QStringLiteral(", ")) + s(u"КИАккр");
        f.write(QStringLiteral("КИДокФЮ"), 1, orDash(document));
    }
    // Both branches set the full name first, so the short form always matches the name just
    // written to the full-name field.
    f.write(QStringLiteral("КИФамилияИО"), 1, surnameWithInitials(fullName));
}

} // namespace kvx::calculated_fields
