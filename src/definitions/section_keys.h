#pragma once
// The section keys, as the definition tables and the project file name the sections. Each is
// spelled once, as a UTF-16 literal for constant tables (`sections::text::`) and as a string.
// The document re-exports them beside the field kinds (document/section_keys.h).

#include <QString>

#include <cstddef>

namespace kvx::definitions::sections {

namespace text {
inline constexpr char16_t Title[] = u"Титульный";
inline constexpr char16_t Contents[] = u"Содержание";
inline constexpr char16_t Source[] = u"Исходные";
inline constexpr char16_t Measurements[] = u"ИзмеренияРасчеты";
inline constexpr char16_t Location[] = u"Местоположение";
inline constexpr char16_t Characteristics[] = u"Характеристики";
inline constexpr char16_t Parts[] = u"Части";
inline constexpr char16_t Conclusion[] = u"Заключение";
inline constexpr char16_t Constructions[] = u"Построения";
inline constexpr char16_t Plan[] = u"План";
inline constexpr char16_t Appendix[] = u"Приложение";
inline constexpr char16_t Declaration[] = u"Декларация";
inline constexpr char16_t Act[] = u"Акт";
} // namespace text

// A string over the literal itself: nothing is copied.
template <std::size_t N>
QString fromLiteral(const char16_t (&literal)[N])
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(literal), qsizetype(N - 1));
}

inline const QString Title = fromLiteral(text::Title);
inline const QString Contents = fromLiteral(text::Contents);
inline const QString Source = fromLiteral(text::Source);
inline const QString Measurements = fromLiteral(text::Measurements);
inline const QString Location = fromLiteral(text::Location);
inline const QString Characteristics = fromLiteral(text::Characteristics);
inline const QString Parts = fromLiteral(text::Parts);
inline const QString Conclusion = fromLiteral(text::Conclusion);
inline const QString Constructions = fromLiteral(text::Constructions);
inline const QString Plan = fromLiteral(text::Plan);
inline const QString Appendix = fromLiteral(text::Appendix);
inline const QString Declaration = fromLiteral(text::Declaration);
inline const QString Act = fromLiteral(text::Act);

} // namespace kvx::definitions::sections
