#pragma once
// The schema versions of the authority's XML that a project can be prepared for, and the
// reminder to move to version 06.
//
// Codes: 2, 3, 5, 6, 33, 63; 6 is the current generation and the default. The version menu
// offers 6, 3 and 2. Applying a code to the definitions is DefinitionStore::applySchemaVersion;
// the main window adds its menus, phrases and button picture.

#include <QString>

namespace kvx::definitions {

// Whether a code names a schema version the program knows.
bool isKnownSchemaVersion(int code);
// Whether a project of the code is reminded to move to version 06: every code but 6 and 63.
bool remindsOfNewVersion(int code);

// Settings store, section "Settings": any non-empty value silences the second message of a
// version switch; frame::NewVersionReminderKey "0" silences the reminder.
inline const QString NoVersionSwitchMessageKey = QStringLiteral("NoMSGVersionMPXML");

inline const QString NewVersionReminderText = QStringLiteral(
    "С 1 января 2017 года необходимо формировать технический план, декларацию об объекте недвижимости и акт "
    "обследования объекта недвижимости по новым требованиям. Для изменения версии электронной и печатной формы "
    "необходимо нажать на панели инструментов кнопку \"Изменить версию XML-схемы\"->\"Версия 06\". \"Отмена\" - "
    "больше не показывать данное сообщение.");

// `PromptNewSchemaVersion`: unless silenced, the reminder with OK and Cancel; Cancel silences it.
void PromptNewSchemaVersion();

} // namespace kvx::definitions
