#include "address/dialog_layout.h"

namespace kvx::address {

namespace {

// The columns of the frame: labels stand left of their boxes.
constexpr int LeftLabels = 60;
constexpr int LeftBoxes = 1800;
constexpr int MiddleLabels = 2955; // the building's and the apartment's labels
constexpr int MiddleBoxes = 3960;
constexpr int RightLabels = 5160;
constexpr int RightBoxes = 7080;
constexpr int LabelGap = 30;

constexpr int BoxWidth = 3255;
constexpr int HalfBoxWidth = 1095;
constexpr int TextHeight = 285;
constexpr int ComboHeight = 315;
constexpr int MultiLineHeight = 1005;

constexpr int FrameLeft = 120;
constexpr int FrameWidth = 10455;
constexpr int FrameHeight = 4215;
constexpr int ButtonTop = 4320;
constexpr int ButtonWidth = 1335;
constexpr int ButtonHeight = 315;
constexpr int ClientWidth = 10650;
constexpr int ClientHeight = 4680;

int bottom(const QRect& r)
{
    return r.top() + r.height();
}
int right(const QRect& r)
{
    return r.left() + r.width();
}

QRect labelBeside(const QRect& box)
{
    const int left = box.left() >= RightBoxes ? RightLabels : box.left() >= MiddleBoxes ? MiddleLabels : LeftLabels;
    return QRect(left, box.top(), box.left() - LabelGap - left, box.height());
}

void place(ControlPlace& box, const QRect& rect, ControlPlace* label = nullptr)
{
    box.rect = rect;
    if (label)
        label->rect = labelBeside(rect);
}

void hide(ControlPlace& c, bool disable = false)
{
    c.visible = false;
    if (disable)
        c.enabled = false;
}

std::array<ControlPlace*, 4> buttons(AddressDialogLayout& l)
{
    return {&l.clear, &l.Command1, &l.Command2, &l.PasteOther};
}

void lowerPart(AddressDialogLayout& l, int frameHeight, int buttonTop, int windowHeight)
{
    l.Frame1.rect.setHeight(frameHeight);
    for (ControlPlace* b : buttons(l))
        b->rect.moveTop(buttonTop);
    l.windowHeight = windowHeight;
}

} // namespace

AddressDialogLayout DesignedAddressLayout()
{
    AddressDialogLayout l;
    l.Frame1.rect = QRect(FrameLeft, 0, FrameWidth, FrameHeight);
    l.Index1.rect = QRect(LeftBoxes, 240, BoxWidth, TextHeight);
    for (int k = 0; k <= 6; ++k)
        l.Com[size_t(k)].rect = QRect(LeftBoxes, 720 + 360 * k, BoxWidth, ComboHeight);
    l.Com[7].rect = QRect(LeftBoxes, 3480, HalfBoxWidth, ComboHeight);
    l.Com[8].rect = QRect(MiddleBoxes, 3480, HalfBoxWidth, ComboHeight);
    l.Com[9].rect = QRect(LeftBoxes, 3840, HalfBoxWidth, ComboHeight);
    l.Com[10].rect = QRect(MiddleBoxes, 3840, HalfBoxWidth, ComboHeight);
    l.Other.rect = QRect(RightBoxes, 240, BoxWidth, MultiLineHeight);
    l.Note.rect = QRect(RightBoxes, 1320, BoxWidth, MultiLineHeight);
    l.Txt1.rect = QRect(RightBoxes, 2400, BoxWidth, TextHeight);
    l.Txt2.rect = QRect(RightBoxes, 2760, BoxWidth, TextHeight);
    l.txt3.rect = QRect(RightBoxes, 3120, BoxWidth, TextHeight);
    hide(l.txt3, true);
    l.Name_Cons.rect = QRect(RightBoxes, 3120, BoxWidth, MultiLineHeight);
    hide(l.Name_Cons);
    l.txtNumberRoom.rect = QRect(RightBoxes, 3480, BoxWidth, TextHeight);
    hide(l.txtNumberRoom);

    struct LabelOf {
        const char16_t* caption;
        const ControlPlace* box;
    };
    const std::array<LabelOf, 18> labels = {{
        {u"Город:", &l.Com[2]},
        {u"Улица:", &l.Com[6]},
        {u"Код ОКАТО:", &l.Txt1},
        {u"Код КЛАДР:", &l.Txt2},
        {u"Корпус:", &l.Com[8]},
        {u"Строение:", &l.Com[9]},
        {u"Квартира:", &l.Com[10]},
        {u"Неформализованное описание:", &l.Note},
        {u"Почтовый индекс:", &l.Index1},
        {u"Регион:", &l.Com[0]},
        {u"Район:", &l.Com[1]},
        {u"Населенный пункт:", &l.Com[5]},
        {u"Дом:", &l.Com[7]},
        {u"Сельсовет:", &l.Com[4]},
        {u"Городской район:", &l.Com[3]},
        {u"Иное:", &l.Other},
        {u"Наименование некоммерческого объединения граждан:", &l.Name_Cons},
        {u"ОКТМО:", &l.txt3},
    }};
    for (size_t i = 0; i < labels.size(); ++i) {
        l.Label1[i].caption = QString::fromUtf16(labels[i].caption);
        l.Label1[i].rect = labelBeside(labels[i].box->rect);
    }
    hide(l.Label1[16]);
    hide(l.Label1[17]);
    l.lblNumberRoom.caption = QStringLiteral("Номер комнаты в квартире:");
    // Its caption takes two lines, centred on the box's row.
    l.lblNumberRoom.rect = labelBeside(l.txtNumberRoom.rect).adjusted(0, -60, 0, 75);
    hide(l.lblNumberRoom);

    l.chkRF = {QRect(LeftBoxes, 240, 3135, 255), false, true, QStringLiteral("Российская Федерация")};
    l.Label2.rect = QRect(120, 4250, 10215, TextHeight);
    hide(l.Label2);

    l.clear = {QRect(120, ButtonTop, ButtonWidth, ButtonHeight), true, true, QStringLiteral("Очистить")};
    l.Command1 = {QRect(7800, ButtonTop, ButtonWidth, ButtonHeight), true, true, QStringLiteral("ОК")};
    l.Command2 = {QRect(9240, ButtonTop, ButtonWidth, ButtonHeight), true, true, QStringLiteral("Отмена")};
    l.PasteOther = {QRect(5400, ButtonTop, 1935, ButtonHeight), true, true, QStringLiteral("Заполнить \"Иное\"")};
    l.windowWidth = ClientWidth + WindowNonClientWidth;
    l.windowHeight = ClientHeight + WindowNonClientHeight;
    return l;
}

void ApplyCommonChanges(AddressDialogLayout& l)
{
    l.Label1[9].caption.prepend(QStringLiteral("! "));
    l.txt3.visible = l.txt3.enabled = true;
    l.Label1[0].caption = QStringLiteral("МО:");
    l.Label1[15].caption = QStringLiteral("Иное описание местоположения:");
}

void ApplyShortLayout(AddressDialogLayout& l)
{
    hide(l.Other, true);
    hide(l.Note, true);
    for (size_t k = 6; k <= 10; ++k)
        hide(l.Com[k], true);
    for (size_t i : {2, 3, 4, 6, 7, 15, 17})
        hide(l.Label1[i]);
    hide(l.Label2);
    hide(l.PasteOther, true);

    const int width = l.Txt1.rect.width();
    for (size_t k = 0; k <= 5; ++k)
        l.Com[k].rect.setWidth(width);
    l.Index1.rect.setWidth(width);

    const QSize codeBox = l.Txt1.rect.size();
    place(l.Txt1, QRect(l.Com[6].rect.topLeft(), codeBox), &l.Label1[1]);
    l.Label1[1].caption = QStringLiteral("ОКАТО:");
    place(l.Txt2, QRect(QPoint(l.Com[7].rect.left(), l.Txt1.rect.top() + 360), codeBox), &l.Label1[12]);
    l.Label1[12].caption = QStringLiteral("! КЛАДР:");
    place(l.txt3, QRect(QPoint(l.Com[9].rect.left(), l.Txt2.rect.top() + 360), codeBox), &l.Label1[5]);
    l.Label1[5].caption = QStringLiteral("ОКТМО:");

    l.Frame1.rect = QRect(50, l.Frame1.rect.top(), right(l.Txt1.rect) + 150, bottom(l.txt3.rect) + 150);
    const int frameWidth = l.Frame1.rect.width();
    const int buttonTop = bottom(l.Frame1.rect) + 50;
    l.Command2.rect.moveTo(frameWidth - l.Command2.rect.width(), buttonTop);
    l.Command1.rect.moveTo(l.Command2.rect.left() - 50 - l.Command1.rect.width(), buttonTop);
    l.clear.rect.moveTop(buttonTop);
    l.windowWidth = frameWidth + 135;
    l.windowHeight = l.Frame1.rect.height() + l.Command1.rect.height() + 500;
}

void ApplyNoNoteLayout(AddressDialogLayout& l)
{
    hide(l.Note, true);
    hide(l.Label1[7]);
    const int top = l.Note.rect.top();
    place(l.Txt1, QRect(QPoint(l.Txt1.rect.left(), top), l.Txt1.rect.size()), &l.Label1[2]);
    place(l.Txt2, QRect(QPoint(l.Txt2.rect.left(), top + 360), l.Txt2.rect.size()), &l.Label1[3]);
    place(l.txt3, QRect(QPoint(l.txt3.rect.left(), top + 720), l.txt3.rect.size()), &l.Label1[17]);
}

void AddRussianFederationRow(AddressDialogLayout& l)
{
    constexpr int d = RussianFederationRowHeight;
    l.chkRF.visible = true;
    l.chkRF.rect.moveTopLeft(QPoint(LeftBoxes, 240));
    for (ControlPlace& c : l.Com)
        c.rect.translate(0, d);
    l.Index1.rect.translate(0, d);
    for (size_t i : {0, 1, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})
        l.Label1[i].rect.translate(0, d);
    // Code boxes that the short layout brought into the left column go with their labels.
    for (ControlPlace* c : {&l.Txt1, &l.Txt2, &l.txt3})
        if (c->rect.left() < RightBoxes)
            c->rect.translate(0, d);
    l.Frame1.rect.setHeight(l.Frame1.rect.height() + d);
    for (ControlPlace* b : buttons(l))
        b->rect.translate(0, d);
    l.windowHeight += d;
}

bool ShowsRussianFederationRow(int schemaVersion, int mode)
{
    const int m = mode >= 1 && mode <= 6 ? mode : 0;
    return schemaVersion == 6 || (schemaVersion == 63 && m != 4);
}

AddressDialogLayout AddressLayoutOfMode(int mode, int schemaVersion)
{
    const int m = mode >= 1 && mode <= 6 ? mode : 0;
    AddressDialogLayout l = DesignedAddressLayout();
    if (m != 0)
        ApplyCommonChanges(l);
    switch (m) {
    case 1:
    case 5:
    case 6:
        l.Label1[3].caption.prepend(QStringLiteral("! "));
        l.Label1[17].visible = true;
        if (m == 5)
            l.lblNumberRoom.visible = l.txtNumberRoom.visible = true;
        if (m == 6)
            ApplyNoNoteLayout(l);
        break;
    case 3:
        l.Label1[2].caption = QStringLiteral("ОКАТО:");
        l.Label1[3].caption = QStringLiteral("! КЛАДР:");
        l.Label1[17].visible = true;
        break;
    case 2:
    case 4: ApplyShortLayout(l); break;
    default: break;
    }
    if (ShowsRussianFederationRow(schemaVersion, m))
        AddRussianFederationRow(l);
    return l;
}

void LayOutHouseNote(AddressDialogLayout& l, bool noteVisible)
{
    const int base = l.chkRF.visible ? 4575 : 4215;
    l.Label2.visible = noteVisible;
    if (!noteVisible) {
        lowerPart(l, base, base + 105, base + 900);
        return;
    }
    const int h = l.Label2.rect.height();
    lowerPart(l, h + base + 100, h + base + 205, h + base + 985);
    if (l.chkRF.visible)
        l.Label2.rect.moveTop(l.Com[9].rect.top() + 400);
}

void RestoreCompactLayout(AddressDialogLayout& l)
{
    const int row = l.chkRF.visible ? RussianFederationRowHeight : 0;
    l.Label2.visible = false;
    lowerPart(l, FrameHeight + row, ButtonTop + row, ClientHeight + WindowNonClientHeight + row);
}

QStringList TypeTemplates(int level, int mode)
{
    switch (level) {
    case 7:
        return {QStringLiteral("_ д"),   QStringLiteral("_ ГСК"),       QStringLiteral("_ казарма"),
                QStringLiteral("_ уч"),  QStringLiteral("_ вл"),        QStringLiteral("_ бокс"),
                QStringLiteral("_ в/ч"), QStringLiteral("_ сооружение")};
    case 8:
        return {QStringLiteral("_ корп"),     QStringLiteral("_ д"),         QStringLiteral("_ уч"),
                QStringLiteral("_ вл"),       QStringLiteral("_ гараж"),     QStringLiteral("_ бокс"),
                QStringLiteral("_ строение"), QStringLiteral("_ сооружение")};
    case 9: {
        QStringList items{QStringLiteral("_ строен"), QStringLiteral("_ корп"), QStringLiteral("_ блок")};
        if (mode >= 1 && mode <= 6)
            items << QStringLiteral("_ литера");
        return items;
    }
    case 10: return {QStringLiteral("_ кв"), QStringLiteral("_ бокс"), QStringLiteral("_ к"), QStringLiteral("_ пом")};
    default: return {};
    }
}

} // namespace kvx::address
