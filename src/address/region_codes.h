#pragma once
// Region codes of the subjects of the Russian Federation, found from a region's name.

#include <QString>

namespace kvx::address {

// 91 entries of a two-digit code and a search word, joined by apostrophes. The order decides:
// the first entry whose word occurs in the text wins ("Сахалин" before "Саха", "Томск"
// before "Омск", the names of code 04 before the plain "Алтай").
inline constexpr const char16_t* RegionCodeTable =
    u"65'Сахалин'01'Адыгея'02'Башкортостан'03'Бурятия'04'Алтай респ'04'респ Алтай'04'Алтай республика'04'республика "
    u"Алтай'"
    u"05'Дагестан'06'Ингушетия'07'Кабардино-Балкар'08'Калмыкия'09'Карачаево-Черкес'10'Карелия'12'Марий Эл'13'Мордовия'"
    u"14'Саха'15'Осетия'15'Алания'16'Татарстан'17'Тыва'18'Удмурт'19'Хакасия'20'Чеч'"
    u"21'Чуваш'22'Алтай'23'Краснодар'24'Красноярск'25'Приморск'26'Ставрополь'27'Хабаровск'28'Амурск'"
    u"29'Архангельск'30'Астрахан'31'Белгород'32'Брянск'33'Владимир'34'Волгоград'35'Вологод'36'Воронеж'"
    u"37'Иванов'38'Иркутск'39'Калининград'40'Калуж'41'Камчат'42'Кемеров'43'Киров'44'Костром'"
    u"45'Курган'46'Курск'47'Ленинград'48'Липецк'49'Магадан'50'Москов'51'Мурманск'52'Нижегород'"
    u"53'Новгород'54'Новосибирск'56'Оренбург'57'Орлов'58'Пензен'60'Псков'61'Ростов'62'Рязан'"
    u"63'Самар'64'Саратов'66'Свердловск'67'Смоленск'68'Тамбов'69'Твер'70'Томск'71'Тульск'"
    u"72'Тюмен'73'Ульянов'74'Челябинск'75'Забайкал'76'Ярослав'77'Москва'78'Петербург'79'Еврей'"
    u"86'Ханты-Манс'87'Чукот'89'Ямало-Ненецк'14'Якутия'55'Омск'83'Ненецк'86'Югра'11'Коми'"
    u"59'Перм'91'Крым'92'Севастополь";

struct RegionCode {
    enum Result { Absent, NotFound, Found };
    Result result = Absent;
    QString code; // when found
};

// Absent for an empty text or "-"; else the first entry whose word occurs in the text,
// letter case aside, or whose code is the text itself.
RegionCode LookUpRegionCode(const QString& text);

// The region's code for the old Location form: the code found, or after a question "99"
// (absent) or "98" (not recognised); "Error!" when the user answers No.
QString RegionCod(const QString& text);
// The same for the Address forms: the code, "!" and the text as passed («65!Сахалинская
// обл», «98!Байконур г»), or "99" alone for an absent region.
QString RegionCod2(const QString& text);

} // namespace kvx::address
