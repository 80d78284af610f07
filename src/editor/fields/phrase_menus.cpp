// The popup menus of a few long texts: the cause-of-works phrases, and the text templates of
// the engineer's conclusion of the plan and of the act.

#include "definitions/definition_store.h"
#include "editor/fields/field_actions.h"
#include "editor/fields/template_menu_style.h"
#include "editor/pages/section_pages.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/prompts.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace kvx::editor::fields {

using platform::Files;

namespace {

const QString EditTemplate = QStringLiteral("Редактировать шаблон");
const QString DefaultConclusion = QStringLiteral("Расчет по умолчанию");
const QString PlanTemplates = QStringLiteral("temp.txt");
const QString ActTemplates = QStringLiteral("tempAct.txt");
// An empty line parts the templates, so a single CR LF can stay inside one.
const QString Crlf2 = QStringLiteral("\r\n\r\n");

} // namespace

QString templateFileName(bool act)
{
    return act ? ActTemplates : PlanTemplates;
}

// The positions in this list are the indexes the click handlers get back. For the plan,
// "A\r\nB\r\n\r\nC" gives the default conclusion, "A\r\nB", "C", "-" and the edit entry. Without
// any file text an empty entry stands before the "-", and fillMenu hides it.
QStringList templateMenuList(const QString& fileText, bool plan)
{
    QString text = fileText + Crlf2 + u'-' + Crlf2 + EditTemplate;
    // Every run of two or more line ends becomes one separator.
    const QString three = QStringLiteral("\r\n\r\n\r\n");
    // One pass is not enough: five line ends in a row become four, then three, then two.
    while (text.contains(three))
        text.replace(three, Crlf2);
    if (plan)
        text = DefaultConclusion + Crlf2 + text;
    return text.split(Crlf2);
}

// The menu has no parent, so the caller owns it. The handler is chosen when a click arrives, so
// the result may be stored in its member after this returns; a menu that is neither the plan's nor
// the act's is treated as the address menu.
QMenu* FieldActions::makeMenu(const QString& name)
{
    auto* m = new QMenu();
    m->setObjectName(name);
    connect(m, &QMenu::triggered, this, [this, m](QAction* a) {
        const int index = a->data().toInt();
        if (m == planMenu_)
            КРНаименование1_Click(index);
        else if (m == actMenu_)
            ОУВидИспользования1_Click(index);
        else
            АдресУчастка1_Click(index);
    });
    return m;
}

QMenu* FieldActions::menu(const QString& name) const
{
    if (name == QStringLiteral("КРНаименование"))
        return planMenu_;
    if (name == QStringLiteral("ОУВидИспользования"))
        return actMenu_;
    if (name == QStringLiteral("АдресУчастка"))
        return addressMenu_;
    // The cause-of-works menu is the window's own, beside its menu bar.
    if (name == QStringLiteral("Техплан") && pages_)
        return pages_->window()->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
    return nullptr;
}

void FieldActions::fillMenu(QMenu* m, const QStringList& items)
{
    if (!m)
        return;
    // The style is installed once, however often the menu is refilled. setStyle() takes no
    // ownership, so the menu is made the parent and deletes it.
    if (!dynamic_cast<TemplateMenuStyle*>(m->style())) {
        auto* style = new TemplateMenuStyle;
        style->setParent(m);
        m->setStyle(style);
    }
    m->clear();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = nullptr;
        if (items[i] == QLatin1String("-")) {
            a = m->addSeparator();
        } else {
            // Every line of a template shows, and an "&" is no accelerator mark.
            QString caption = items[i];
            caption.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'&', QLatin1String("&&"));
            a = m->addAction(caption);
        }
        // The position counts separators and hidden entries too, so it can differ from the place
        // the user sees.
        a->setData(i);
        // An empty entry keeps its index, so the items after it still match theirs.
        a->setVisible(!items[i].isEmpty());
    }
}

void FieldActions::LoadTemplateMenu(const QString& kind)
{
    const bool plan = kind.isEmpty();
    // TemplateList holds the list loaded last, and the plan and act handlers both index into it,
    // so the menu being shown must be the one loaded last. Without the service only the fixed
    // entries are offered.
    TemplateList = services_.templateEntries ? services_.templateEntries(kind) : templateMenuList(QString(), plan);
    fillMenu(plan ? planMenu_ : actMenu_, TemplateList);
}

void FieldActions::showPopupMenu(const QString& name, int code, bool, int x, int y)
{
    // popup() returns at once and the click comes later, so the handlers learn their target field
    // from this member.
    PopupFieldCode = code;
    QMenu* m = menu(name);
    // A menu nothing was loaded into has nothing to offer.
    if (m && !m->isEmpty())
        m->popup(QPoint(x, y));
}

void FieldActions::replaceSelection(int code, const QString& text)
{
    QObject* w = doc().Элемент(code, 0).widget();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
        QString t = text;
        // The edit box breaks lines at LF, while the templates carry CR LF.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        pt->textCursor().insertText(t);
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->insert(text);
    }
}

void FieldActions::openTemplateFile(const QString& name, bool newWindow)
{
    const Files files;
    const QString path = Files::join(programFolder(), name);
    // A missing file is created empty first, so that there is something to open.
    if (!files.fileExists(path))
        files.writeBytesAtomically(path, QByteArray());
    if (services_.openTextFile)
        services_.openTextFile(path, newWindow);
    else if (!platform::Desktop::openDocument(path))
        // No editor is associated with text files: say where the file is rather than nothing.
        platform::prompts().warning(
            QStringLiteral("Не удается открыть файл шаблона. Откройте его в текстовом редакторе: ") + path);
}

void FieldActions::Техплан1_Click(int index)
{
    // The phrases are fetched anew at each click, so the menu must have been filled in the same
    // order. An unset service gives an empty list, and the range test then ignores the click.
    const QStringList phrases = services_.causeOfWorks ? services_.causeOfWorks() : QStringList();
    if (index >= 0 && index < phrases.size())
        doc().Элемент(PopupFieldCode, 0).setText(phrases[index]);
}

void FieldActions::КРНаименование1_Click(int index)
{
    // An index out of range gives an empty text here; the range test in the last branch keeps it
    // from being inserted over the selection.
    const QString entry = TemplateList.value(index);
    if (entry == EditTemplate) {
        // The field the menu was opened for picks the file: "АктЗИ" edits the act's templates, any
        // other field the plan's.
        const QString id = doc().definitions().FieldId.value(document::fieldRowOf(PopupFieldCode));
        openTemplateFile(id == QStringLiteral("АктЗИ") ? ActTemplates : PlanTemplates, false);
    } else if (entry == DefaultConclusion) {
        // The conclusion goes into the field the menu was opened for, not wherever the focus is.
        if (services_.fillEngineerConclusion)
            services_.fillEngineerConclusion(PopupFieldCode);
    } else if (index >= 0 && index < TemplateList.size() && entry != QLatin1String("-")) {
        replaceSelection(PopupFieldCode, services_.applyTextTemplate ? services_.applyTextTemplate(entry) : entry);
    }
}

void FieldActions::ОУВидИспользования1_Click(int index)
{
    const QString entry = TemplateList.value(index);
    if (entry == EditTemplate)
        openTemplateFile(ActTemplates, true);
    else if (index >= 0 && index < TemplateList.size() && entry != QLatin1String("-"))
        replaceSelection(PopupFieldCode, services_.applyTextTemplate ? services_.applyTextTemplate(entry) : entry);
}

void FieldActions::АдресУчастка1_Click(int index)
{
    const QStringList phrases = services_.causeOfWorks ? services_.causeOfWorks() : QStringList();
    if (index < 0 || index >= phrases.size())
        return;
    const document::ElementHandle field = doc().Элемент(PopupFieldCode, 0);
    QString text = field.text();
    // The phrase is added to the text, on a new line if there is something to read in it. Text of
    // spaces alone gets no line break, but the spaces stay in front of the phrase.
    if (!text.trimmed().isEmpty())
        text += QStringLiteral("\r\n");
    field.setText(text + phrases[index]);
}

} // namespace kvx::editor::fields
