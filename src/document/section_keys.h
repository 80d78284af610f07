#pragma once
// The section keys, as the definition tables and the project file name the sections; the field
// kinds beside them are in element_codes.h (`kinds::`).

#include <QString>

namespace kvx::document::sections {

inline const QString Title = QStringLiteral("Титульный");
inline const QString Contents = QStringLiteral("Содержание");
inline const QString Source = QStringLiteral("Исходные");
inline const QString Measurements = QStringLiteral("ИзмеренияРасчеты");
inline const QString Location = QStringLiteral("Местоположение");
inline const QString Characteristics = QStringLiteral("Характеристики");
inline const QString Parts = QStringLiteral("Части");
inline const QString Conclusion = QStringLiteral("Заключение");
inline const QString Constructions = QStringLiteral("Построения");
inline const QString Plan = QStringLiteral("План");
inline const QString Appendix = QStringLiteral("Приложение");
inline const QString Declaration = QStringLiteral("Декларация");
inline const QString Act = QStringLiteral("Акт");

} // namespace kvx::document::sections
