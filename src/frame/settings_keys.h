#pragma once
// The program settings in the settings store: the section and the key of every value the
// settings window shows, spelled once for that window and for every reader of them.

#include <QString>

namespace kvx::frame {

// The section of the program settings and of the field values kept for new projects.
inline const QString FieldSettingsSection = QStringLiteral("Settings");

// The program setting stored under `key` in FieldSettingsSection; `fallback` when none is.
QString programSetting(const QString& key, const QString& fallback = {});

// "Настройки"
// The plan's package travels inside an outer package with the statement.
inline const QString PackageWithStatementKey = QStringLiteral("МПАрхивЗипВЗип");
inline const QString StatementOnExportKey = QStringLiteral("МПЗаявление");
// The statement field opens a statement ("1") rather than a request.
inline const QString StatementVersionKey = QStringLiteral("МПЗаявлениеВерсия");
inline const QString StatementInArchiveKey = QStringLiteral("МПЗаявлениеВАрхив");
inline const QString RecipientNameKey = QStringLiteral("МПЗаявлениеОКУ");
inline const QString DefaultDeclarantXmlKey = QStringLiteral("МПЗаявительСведXML");
inline const QString DefaultDeclarantKey = QStringLiteral("МПЗаявительСвед");
inline const QString SenderCodeKey = QStringLiteral("МПОтправительКод");
inline const QString SenderNameKey = QStringLiteral("МПОтправительНаим");
// "0" silences the reminder to move to version 06.
inline const QString NewVersionReminderKey = QStringLiteral("NewVersionMsgBox");
// "1" (or nothing stored): the tips window opens at start.
inline const QString ShowOnStartKey = QStringLiteral("ShowOnStart");

// "Отправка"
inline const QString PortalAddressKey = QStringLiteral("МППортал");
inline const QString PortalTimeoutKey = QStringLiteral("МПТаймаутПортал");
inline const QString StatisticsServiceKey = QStringLiteral("МПВедрин");
inline const QString UpdateServiceKey = QStringLiteral("МПВедринОбновление");
inline const QString ServicesTimeoutKey = QStringLiteral("МПТаймаутСайт");
inline const QString SenderCertificateKey = QStringLiteral("МПСертификат");
inline const QString UpdateAllRequestsKey = QStringLiteral("МПОбновление");
inline const QString LoginKey = QStringLiteral("МПЛогин");
// Only ever stored as exchange::EncryptText makes it.
inline const QString PasswordKey = QStringLiteral("МППароль");
// A "dRegionsRF" code.
inline const QString PackageRegionKey = QStringLiteral("МПРегионПакет");
inline const QString PackageOkatoKey = QStringLiteral("МПОКАТОПакет");
inline const QString PackageOktmoKey = QStringLiteral("МПОКТМОПакет");
// A folder of certificates the signature check trusts beside the system's.
inline const QString TrustedCertificatesFolderKey = QStringLiteral("ПапкаДоверенныхСертификатов");

// The support mail's account, shown on "Отправка" too: the values of the section "mail", under
// these keys (the settings window's fields have them as their ids).
inline const QString MailSection = QStringLiteral("mail");
// "host" or "host:port"; the installation's server when none is stored.
inline const QString MailServerKey = QStringLiteral("smtpserver");
inline const QString MailLoginKey = QStringLiteral("sendusername");
// Only ever stored as exchange::EncryptText makes it (one written by hand is sealed when read).
inline const QString MailPasswordKey = QStringLiteral("sendpassword");
// The From address; the login when it is an address and none is stored.
inline const QString MailSenderKey = QStringLiteral("sendfrom");
// The support mailbox; the installation's when none is stored.
inline const QString MailRecipientKey = QStringLiteral("sendto");

} // namespace kvx::frame
