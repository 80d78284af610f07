/*
 * Turns register records into the texts the exchange window shows, and prepares the settings a
 * sending needs. ShowSendDetails finds the record behind a tree node from the node's key and fills
 * the boxes through the layout's bindings, using the date, status and kind helpers for the values
 * that need wording. Showing a package also clears its "new" mark in the document; the caller
 * learns of this through `changed`, and ClearPlanMark does the same for the plan record above it.
 */
#include "exchange/send_details.h"

#include "exchange/exchange_layout.h"
#include "exchange/exchange_register.h"
#include "exchange/exchange_trees.h"
#include "exchange/received_documents.h"
#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/settings_keys.h"

#include <QDateTime>

#include <cmath>

namespace kvx::exchange {
namespace {

using platform::XmlNode;

const QString DateTimeForm = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// A number as the user reads it: 50, 1.5.
QString plainNumber(double v)
{
    // Below 1e15 a whole number fits qint64 easily, so the cast is exact and no exponent appears.
    // Infinities, NaN, fractions and larger values take the general form with 15 digits.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

} // namespace

// Tries fixed forms first and the XML form last, and brings a match to one shape: "5.3.2024 7:05"
// becomes "05.03.2024 07:05:00", and a date alone gets 00:00:00. A text that fits no form comes
// back exactly as given, blanks included, so nothing stored is hidden from the user.
QString FormatExchangeDateTime(const QString& value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return value;
    static const char* const forms[] = {"dd.MM.yyyy HH:mm:ss", "d.M.yyyy H:mm:ss", "dd.MM.yyyy HH:mm",
                                        "d.M.yyyy H:mm",       "dd.MM.yyyy",       "d.M.yyyy",
                                        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"};
    for (const char* form : forms) {
        const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(form));
        if (t.isValid())
            return t.toString(DateTimeForm);
    }
    if (const QDateTime t = ParseXmlDateTime(text); t.isValid())
        return t.toString(DateTimeForm);
    return value;
}

// The codes are compared exactly, capitals included. An empty or unknown code falls through to
// "not sent".
QString SendStatusText(const QString& status)
{
    if (status == u"Y")
        return QStringLiteral("Успешно.");
    if (status == u"N")
        return QStringLiteral("Неудача.");
    if (status == u"W")
        return QStringLiteral("Обрабатывается.");
    return QStringLiteral("Не отправлено.");
}

// Any code other than "Y" and "I" that is not blank counts as additional documents; a blank one
// gives no text, so the caption gets no suffix.
QString RequestKindText(const QString& typereq)
{
    if (typereq == u"Y")
        return QStringLiteral("- Постановка на учет ОКС");
    if (typereq == u"I")
        return QStringLiteral("- Изменение ОКС");
    if (!typereq.trimmed().isEmpty())
        return QStringLiteral("Представление дополнительных документов");
    return {};
}

// `changed` is only ever set to true, so one flag can gather the result of several calls. A null
// plan record gives empty details without a single box.
SendDetails ShowSendDetails(const XmlNode& planRecord, bool& changed, const QString& nodeKey, const QString& nodeText)
{
    SendDetails out;
    if (planRecord.isNull())
        return out;
    // The container is the four characters after the first blank ("file", "send", "plan").
    const qsizetype blank = nodeKey.indexOf(u' ');
    const QString child = blank < 0 ? QString() : nodeKey.mid(blank + 1, 4);
    XmlNode record = FindNodeByPath(planRecord, planRecord.name() + u'/' + child, 0);
    const bool archive = !record.isNull() && record.name() == u"file";
    if (archive) {
        out.caption = nodeText;
    } else if (!record.isNull()) {
        // The key's last word is the package's position: a key "k send 3" yields the container
        // "send" from the first blank and position 3 from the last. The lookup then moves `record`
        // from the container down to that "zip", and a position that is not found leaves it null.
        const long position = long(frame::LeadingNumber(QStringView(nodeKey).mid(nodeKey.lastIndexOf(u' ') + 1)));
        record = FindNodeByPath(record, record.name() + QStringLiteral("/zip"), position);
        if (!record.isNull()) {
            out.caption = nodeText;
            const QString kind = attribute(record, QStringLiteral("typereq"));
            if (!kind.trimmed().isEmpty())
                out.caption = nodeText + u' ' + RequestKindText(kind);
            // Nodes are handles on the shared tree, so this edits the register document itself and
            // not a copy. The mark goes as soon as the package is shown.
            if (attribute(record, QStringLiteral("new")) == u"1") {
                record.removeAttribute(QStringLiteral("new"));
                out.markCleared = true;
                changed = true;
            }
        }
    }
    out.record = record;

    const QString planPath = attribute(planRecord, QStringLiteral("path"));
    // An archive record keeps its path as the element's text, a package in "filezip".
    const QString archivePath = archive ? record.text() : attribute(record, QStringLiteral("filezip"));
    for (const DetailBinding& b : detailBindings()) {
        QString text;
        if (b.frame == u"frRlq") {
            if (b.box == u"rlqname")
                text = ExchangeFileName(planPath);
            else if (b.box == u"rlqpath")
                text = ExchangeFolderName(planPath);
            else if (b.box == u"date_change")
                text = FormatExchangeDateTime(attribute(planRecord, b.box));
            else
                text = attribute(planRecord, b.box);
        } else if (record.isNull()) {
            // Without a record only the plan's boxes are filled. The others are absent from the
            // result rather than present and empty.
            continue;
        } else if (b.frame == u"frZIP") {
            if (b.box == u"filename")
                text = ExchangeFileName(archivePath);
            else if (b.box == u"zippath")
                text = ExchangeFolderName(archivePath);
            else
                text = archive ? record.text() : attribute(record, b.box);
        } else if (b.box == u"date_o") {
            text = FormatExchangeDateTime(attribute(record, b.box));
        } else if (b.box == u"datet") {
            // "sec" is appended after a point: "05.03.2024 10:20:30" with sec 50 shows as
            // "05.03.2024 10:20:30.50". An empty date gets no suffix, which would otherwise stand
            // alone.
            text = FormatExchangeDateTime(attribute(record, b.box));
            if (!text.isEmpty() && record.hasAttribute(QStringLiteral("sec")))
                text += u'.' + plainNumber(frame::LeadingNumber(attribute(record, QStringLiteral("sec"))));
        } else if (b.box == u"status") {
            text = SendStatusText(attribute(record, b.box));
        } else {
            text = attribute(record, b.box);
        }
        out.boxes.insert(b.box, text);
    }
    return out;
}

void ClearPlanMark(const XmlNode& zipRecord)
{
    // Two steps up lead from the "zip" through its "send" or "plan" to the plan record. The
    // element test covers a node placed too high in the tree, whose ancestor is missing or is the
    // document.
    XmlNode plan = zipRecord.parent().parent();
    if (!plan.isNull() && plan.isElement())
        plan.removeAttribute(QStringLiteral("new"));
}

// Rewrites the number after the bracket: "Новые (3 / 5)" becomes "Новые (2 / 5)", the part from
// the slash on being kept. A caption without a bracket or a slash is returned unchanged. There is
// no lower limit, so 0 turns into -1.
QString LowerSendCaption(const QString& caption)
{
    const qsizetype open = caption.indexOf(u'(');
    const qsizetype slash = caption.indexOf(u'/');
    if (open < 0 || slash < 0)
        return caption;
    const double count = frame::LeadingNumber(QStringView(caption).mid(open + 1));
    return caption.left(open + 1) + plainNumber(count - 1) + u' ' + caption.mid(slash);
}

// Returns the empty text when all is filled, else the message for the first required setting left
// empty. Values are appended in the order of `settings` without clearing the list, and an early
// return leaves it partly filled, so it may be used only after an empty answer.
QString CheckPortalSettings(const QList<PortalSetting>& settings, QStringList& values, QString& login)
{
    for (const PortalSetting& s : settings) {
        // A setting without a key is a constant: its default takes its place in the list, whatever
        // `collect` says.
        if (s.key.isEmpty()) {
            values.append(s.defaultValue);
            continue;
        }
        QString value = frame::programSetting(s.key, s.defaultValue);
        if (s.key == frame::PortalTimeoutKey) {
            const double seconds = frame::LeadingNumber(value);
            // A timeout of zero is treated as not filled in, so it meets the required test below
            // or is replaced by the default.
            value = seconds == 0 ? QString() : plainNumber(seconds);
        } else if (s.key == frame::PasswordKey) {
            value = DecryptText(value);
        }
        if (s.key == frame::LoginKey)
            login = value;
        if (value.isEmpty() && s.required)
            return QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"") + s.caption
                   + QStringLiteral("\" в окне \"Настройки\".");
        // An optional value left empty falls back to its default here. Carriage returns are
        // dropped from the collected value only; `login` keeps the text as it was read.
        if (s.collect)
            values.append(value.isEmpty() ? s.defaultValue : QString(value).remove(u'\r'));
    }
    return {};
}

} // namespace kvx::exchange
