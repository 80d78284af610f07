#pragma once
// What the exchange window's detail frames show of a record of the ZIP-record tree (the plan
// file, the archive, the request), the clearing of the unseen mark of a package shown, and
// the check of the portal settings that a send runs first. Marks are cleared in the register
// in memory only.

#include "platform/xml.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::exchange {

// The texts of the detail boxes, by box name (the boxes not named stay empty).
struct SendDetails {
    QString caption;               // the caption of Frame3
    QHash<QString, QString> boxes; // box name → text
    platform::XmlNode record;      // the unsent-archive or ZIP record found, or null
    bool markCleared = false;      // the ZIP record's unseen mark was removed
};

// The details of the trFiles node with `nodeKey` and `nodeText` of the plan record; `changed`
// becomes true when an unseen mark was removed, and is left as it was otherwise.
SendDetails ShowSendDetails(const platform::XmlNode& planRecord, bool& changed, const QString& nodeKey,
                            const QString& nodeText);

// The plan record's mark removed, once no package of the plan is shown bold any more.
void ClearPlanMark(const platform::XmlNode& zipRecord);
// "Отправленные (3 / 10)" → "Отправленные (2 / 10)".
QString LowerSendCaption(const QString& caption);

// "dd.MM.yyyy HH:mm:ss" of a stored date-time; a value that does not read as one as it stands.
QString FormatExchangeDateTime(const QString& value);
// "Успешно.", "Неудача.", "Обрабатывается." for "Y", "N", "W"; "Не отправлено." otherwise.
QString SendStatusText(const QString& status);
// The request kind added to the caption; empty for a blank kind.
QString RequestKindText(const QString& typereq);

// One setting a send needs.
struct PortalSetting {
    QString key;     // "Settings" key; an empty key only adds its default to the values
    QString caption; // the field's caption in the settings window
    bool required = false;
    QString defaultValue;
    bool collect = false;
};

// The message for the first required setting that is empty, or the empty text; `values` gets
// the collected values in order, `login` the value of "МПЛогин".
QString CheckPortalSettings(const QList<PortalSetting>& settings, QStringList& values, QString& login);

} // namespace kvx::exchange
