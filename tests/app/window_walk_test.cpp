// Every window the main window opens, on the screen the test runs on (ctest runs it under Xvfb
// at 1280×800 and at 1600×1000), as its user sees it: every label, button, group and tab
// caption, header section, table caption, combo text and list item fits the place it is shown
// in, measured with the font it is drawn in. A text cut names its window, widget and text.
// With KVX_SCREENSHOT naming a folder, each window walked leaves its picture there.
#include "program_fixture.h"

#include "editor/pages/fixed_cells_view.h"
#include "editor/pages/flex_grid_model.h"
#include "editor/pages/style_cell_delegate.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "platform/files.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <iostream>

using namespace kvx;
using nested_editor::frmMDMulti;

namespace {

// The text a widget shows: mnemonics dropped, rich text as its plain text.
QString shownText(QString text, bool mnemonic = true)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument d;
        d.setHtml(text);
        text = d.toPlainText();
    }
    if (mnemonic)
        text.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString())
            .replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

int widestLine(const QFontMetrics& m, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(u'\n'))
        w = std::max(w, m.horizontalAdvance(line));
    return w;
}

int widestWord(const QFontMetrics& m, const QString& text)
{
    int w = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        w = std::max(w, m.horizontalAdvance(word));
    return w;
}

QString screenName()
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The texts measured in the run.
int& measured()
{
    static int count = 0;
    return count;
}

// The texts of one window that do not fit their places.
class TextWalk {
public:
    explicit TextWalk(const QString& window) : window_(window) {}
    const QStringList& cuts() const { return cuts_; }
    void one(QWidget& w) { check(w); }

    void walk(QWidget& top)
    {
        if (top.isWindow())
            title(top);
        for (QWidget* w : top.findChildren<QWidget*>())
            if (w->isVisible() && !w->visibleRegion().isEmpty())
                check(*w);
    }

private:
    void cut(const QWidget& w, const QString& text, const QString& why)
    {
        const QString name = QString::fromLatin1(w.metaObject()->className())
                             + (w.objectName().isEmpty() ? QString() : u' ' + w.objectName());
        const QString line =
            window_ + QStringLiteral(" | ") + name + QStringLiteral(" | \"") + text + QStringLiteral("\" | ") + why;
        if (!cuts_.contains(line))
            cuts_ << line;
    }
    void fits(const QWidget& w, const QString& text, int needed, int room, const char* what)
    {
        ++measured();
        if (needed > room)
            cut(w, text, QStringLiteral("%1 %2 in %3").arg(QLatin1String(what)).arg(needed).arg(room));
    }

    void title(QWidget& top)
    {
        QFont bold = top.font();
        bold.setBold(true);
        const QString t = top.windowTitle();
        fits(top, t, QFontMetrics(bold).horizontalAdvance(t) + 120, top.width(), "title");
    }

    void check(QWidget& w)
    {
        const QFontMetrics m(w.font());
        const QStyle* style = w.style();
        if (auto* label = qobject_cast<QLabel*>(&w)) {
            const QString text = shownText(label->text(), label->buddy() != nullptr);
            if (text.trimmed().isEmpty() || !label->pixmap().isNull())
                return;
            const QRect r = label->contentsRect().adjusted(label->indent() > 0 ? label->indent() : 0, 0, 0, 0);
            if (label->wordWrap()) {
                fits(w, text, widestWord(m, text), r.width(), "word");
                fits(w, text, m.boundingRect(r, Qt::TextWordWrap, text).height(), r.height() + 1, "lines");
            } else {
                fits(w, text, widestLine(m, text), r.width(), "width");
                fits(w, text, int(text.count(u'\n') + 1) * m.height(), r.height() + 1, "height");
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(&w)) {
            button(*box, style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w)
                             + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w));
        } else if (auto* radio = qobject_cast<QRadioButton*>(&w)) {
            button(*radio, style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &w)
                               + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &w));
        } else if (auto* tool = qobject_cast<QToolButton*>(&w)) {
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !tool->text().isEmpty()
                && !qobject_cast<QTabBar*>(tool->parentWidget()))
                button(*tool, tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull()
                                  ? tool->iconSize().width() + 4
                                  : 0);
        } else if (auto* push = qobject_cast<QAbstractButton*>(&w)) {
            button(*push, push->icon().isNull() ? 0 : push->iconSize().width() + 4);
        } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
            const QString t = shownText(group->title());
            if (!t.isEmpty())
                fits(w, t, m.horizontalAdvance(t) + 16, group->width(), "title");
        } else if (auto* tabs = qobject_cast<QTabBar*>(&w)) {
            const int space = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &w) / 2;
            for (int i = 0; i < tabs->count(); ++i) {
                const QString t = shownText(tabs->tabText(i));
                fits(w, t, m.horizontalAdvance(t) + space, tabs->tabRect(i).width(), "tab");
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(&w)) {
            const int margin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &w);
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i) || header->sectionSize(i) == 0 || !header->model())
                    continue;
                const QString t = header->model()->headerData(i, header->orientation()).toString();
                if (!t.isEmpty())
                    fits(w, t, widestLine(m, t) + margin, header->sectionSize(i), "section");
            }
        } else if (auto* grid = qobject_cast<editor::pages::FixedCellsView*>(&w)) {
            captions(*grid);
        } else if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            comboText(*combo);
            list(*combo);
        }
    }

    void button(QAbstractButton& b, int extra)
    {
        const QString t = shownText(b.text());
        if (t.isEmpty())
            return;
        const QFontMetrics m(b.font());
        const int frame = qobject_cast<QPushButton*>(&b) ? 8 : 2;
        fits(b, t, widestLine(m, t) + extra + frame, b.width(), "width");
        fits(b, t, m.height(), b.height(), "height");
    }

    // A grid's captions: broken between words, as tall as their row, the row whole in view.
    void captions(editor::pages::FixedCellsView& v)
    {
        const QAbstractItemModel* model = v.model();
        if (!model || model->rowCount() < 1)
            return;
        const QFontMetrics m(v.font());
        for (int c = 1; c < model->columnCount(); ++c) {
            const QString t = model->index(0, c).data().toString();
            const int width = v.columnWidth(c);
            if (t.isEmpty() || width == 0 || v.isColumnHidden(c))
                continue;
            fits(v, t, editor::pages::StyleCellDelegate::widestWordWidth(v, t), width, "caption word");
            fits(v, t, editor::pages::StyleCellDelegate::wrappedTextHeight(v, t, width), v.rowHeight(0),
                 "caption lines");
        }
        fits(v, QStringLiteral("(строка заголовков)"), v.rowHeight(0), v.viewport()->height(), "caption row");
    }

    void comboText(QComboBox& c)
    {
        const QString t = c.currentText();
        if (t.isEmpty())
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(&c);
        opt.editable = c.isEditable();
        const QRect field = c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
        fits(c, t, QFontMetrics(c.font()).horizontalAdvance(t), field.width(), "text");
    }

    // The list opened: every item whole.
    void list(QComboBox& c)
    {
        if (c.count() == 0)
            return;
        c.showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = c.view();
        const int room = view->viewport()->width();
        for (int i = 0; i < c.count(); ++i)
            fits(c, c.itemText(i), view->sizeHintForIndex(c.model()->index(i, c.modelColumn())).width(), room,
                 "list item");
        c.hidePopup();
        QApplication::processEvents();
    }

    QString window_;
    QStringList cuts_;
};

class WindowWalk : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (QGuiApplication::platformName() == u"offscreen")
            GTEST_SKIP() << "the walk runs on a screen of Xvfb (ctest window_walk_*)";
        test::prompts().onUnexpected = [](const QString&) {};
        start();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        QApplication::processEvents();
    }

    // Measures the window as shown now and leaves its picture.
    void measure(QWidget& w, const QString& name)
    {
        QApplication::processEvents();
        TextWalk walk(name);
        walk.walk(w);
        for (const QString& c : walk.cuts())
            ADD_FAILURE() << c.toStdString();
        shot(name);
    }
    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("KVX_SCREENSHOT");
        if (folder.isEmpty())
            return;
        QString file = name;
        file.replace(QRegularExpression(QStringLiteral("[^\\w\\-]+"), QRegularExpression::UseUnicodePropertiesOption),
                     QStringLiteral("_"));
        QTest::qWait(150);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           folder + u'/' + screenName() + u'-' + file + QStringLiteral(".png")});
    }

    // Every position of a page scroll bar a page at a time, measured at each.
    void eachScreenOfThePage(QScrollBar* bar, const std::function<void(int)>& at)
    {
        bar->setValue(0);
        for (int v = 0;; v += std::max(1, bar->pageStep())) {
            bar->setValue(std::min(v, bar->maximum()));
            QApplication::processEvents();
            at(bar->value());
            if (bar->value() >= bar->maximum())
                break;
        }
        bar->setValue(0);
    }

    // Each table's cells entered, so their list editors show over them, each list measured.
    void eachTableList(QWidget& w, const QString& name)
    {
        for (auto* v : w.findChildren<editor::pages::FixedCellsView*>()) {
            auto* model = qobject_cast<editor::pages::FlexGridModel*>(v->model());
            if (!model || !v->isVisible() || !v->isEnabled() || v->visibleRegion().isEmpty())
                continue;
            document::FlexGrid& g = model->grid();
            if (g.rows() < 2)
                g.setRows(2);
            for (int c = 1; c < g.cols(); ++c) {
                if (g.colWidth(c) == 0)
                    continue;
                g.setRow(1);
                g.setCol(c);
                QApplication::processEvents();
                TextWalk walk(name + QStringLiteral(", графа \"") + g.textMatrix(0, c) + u'"');
                for (QComboBox* combo : w.findChildren<QComboBox*>())
                    if (combo->isVisible()
                        && (combo->objectName() == u"CmT" || combo->objectName() == u"CmU2"
                            || combo->objectName() == u"ICm1"))
                        walk.one(*combo);
                for (const QString& cut : walk.cuts())
                    ADD_FAILURE() << cut.toStdString();
            }
            g.setCol(1);
        }
    }

    // Each tab of the window's tab bar, each screen of its page.
    void walkTabs(QWidget& w, QTabBar* tabs, QScrollBar* bar, const QString& name, const std::function<void()>& select)
    {
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            if (select)
                select();
            QApplication::processEvents();
            const QString tab = name + QStringLiteral(", вкладка ") + tabs->tabText(t);
            eachScreenOfThePage(bar, [&](int v) {
                measure(w, tab + (v ? QStringLiteral(", прокрутка %1").arg(v) : QString()));
                eachTableList(w, tab);
            });
        }
    }

    // A nested window: its tabs walked, then closed unsaved.
    void walkNested(frmMDMulti& n, const QString& name)
    {
        walkTabs(n, n.TS1(), n.VS1(), name, {});
        n.record().setNoSaveM(false);
        QTest::keyClick(&n, Qt::Key_Escape);
    }

    // Runs the opener; whatever window it opens (modal or not) is walked and closed.
    void walkWhatOpens(const QString& name, const std::function<void()>& open,
                       const std::function<void(QWidget&)>& walkIt = {})
    {
        QSet<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                before.insert(t);
        bool walked = false;
        const auto walkOne = [&](QWidget& w) {
            walked = true;
            if (auto* n = qobject_cast<frmMDMulti*>(&w)) {
                walkNested(*n, name);
                return;
            }
            if (walkIt)
                walkIt(w);
            else
                measure(w, name);
            if (auto* dialog = qobject_cast<QDialog*>(&w))
                dialog->reject();
            else
                w.close();
        };
        const auto fresh = [&]() -> QWidget* {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !before.contains(modal))
                return modal;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && !before.contains(t) && !qobject_cast<QMenu*>(t) && !(t->windowType() == Qt::Popup)
                    && !(t->windowType() == Qt::ToolTip))
                    return t;
            return nullptr;
        };
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (walked)
                return;
            if (QWidget* w = fresh(); w && QApplication::activeModalWidget() == w) {
                poll.stop();
                QTest::qWait(100);
                walkOne(*w);
            }
        });
        poll.start();
        open();
        poll.stop();
        QApplication::processEvents();
        if (!walked)
            if (QWidget* w = fresh()) {
                QTest::qWait(100);
                walkOne(*w);
            }
        EXPECT_TRUE(walked) << name.toStdString() << " opened no window; said: "
                            << test::prompts().texts().join(QStringLiteral(" / ")).toStdString();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        std::cout << "measured " << measured() << " texts on " << screenName().toStdString() << std::endl;
        ProgramTest::TearDown();
    }

    void press(const char* key) { window->Toolbar1_ButtonClick(QString::fromLatin1(key)); }
    void menu(const char* button, const char* key)
    {
        window->Toolbar1_ButtonMenuClick(window->menuItem(QString::fromLatin1(button), QString::fromLatin1(key)));
    }
};

TEST_F(WindowWalk, TheMainWindowsPages)
{
    editor::pages::SectionPages& pages = window->pages();
    QTabBar* tabs = pages.TS1();
    // Every section the version has, added, so its page shows.
    const definitions::DefinitionStore& defs = doc().definitions();
    for (int s = 0; s < defs.SectionKeys.size(); ++s)
        if (pages.tabIndexOf(defs.SectionKeys[s], 1) < 0 || !doc().sectionCopies().added(s, 1))
            showSection(defs.SectionKeys[s].toUtf8().constData());
    walkTabs(*window, tabs, pages.VS1(), QStringLiteral("Главное окно"), [&] { pages.TS1_Click(); });
}

TEST_F(WindowWalk, TheWindowsTheMainWindowOpens)
{
    const QString folder = test::freshFolder(QStringLiteral("walk"));
    const QString points = platform::Files::join(folder, QStringLiteral("точки.txt"));
    platform::Files().writeBytesAtomically(points, "1 100.00 200.00\r\n2 110.00 200.00\r\n3 110.00 210.00\r\n");
    const QString signedFile = platform::Files::join(folder, QStringLiteral("план.xml"));
    platform::Files().writeBytesAtomically(signedFile, "<TP/>");
    platform::Files().writeBytesAtomically(signedFile + QStringLiteral(".sig"), "повреждена");

    const struct {
        const char* name;
        std::function<void()> open;
    } openers[] = {
        {"Настройки", [&] { press("keyParameters"); }},
        {"Заказчики",
         [&] {
             showSection("Титульный");
             qobject_cast<QAbstractButton*>(doc().widget(code("ТЛЗаказчикXML"), 3))->click();
         }},
        {"Заявление",
         [&] {
             showSection("Титульный");
             qobject_cast<QAbstractButton*>(doc().widget(code("XMLЗаявлениеXML"), 3))->click();
         }},
        {"Окно обмена", [&] { press("keyMail"); }},
        {"Письмо в техническую поддержку", [&] { press("keySendMail"); }},
        {"Редактор XML",
         [&] {
             test::prompts().answer(platform::Answer::Yes).answerOpenFiles({signedFile});
             menu("Open", "OpenEdit");
         }},
        {"Проверка ЭЦП",
         [&] {
             test::prompts().answerOpenFiles({signedFile});
             menu("Save", "keyREDS");
         }},
        {"Просмотр графики",
         [&] {
             showSection("План");
             document::FlexGrid& g = grid("ЧУТочки");
             g.setRows(4);
             const char* xy[][2] = {{"100.00", "200.00"}, {"110.00", "200.00"}, {"110.00", "210.00"}};
             for (int r = 1; r <= 3; ++r) {
                 g.setTextMatrix(r, 1, QStringLiteral("1"));
                 g.setTextMatrix(r, 2, QStringLiteral("н%1").arg(r));
                 g.setTextMatrix(r, 3, QString::fromLatin1(xy[r - 1][0]));
                 g.setTextMatrix(r, 4, QString::fromLatin1(xy[r - 1][1]));
             }
             press("keyView");
         }},
        {"Импорт координат",
         [&] {
             focusTable("ЧУТочки");
             test::prompts().answerOpenFiles({points});
             menu("Open", "ImpToch");
         }},
        {"Вставка символа",
         [&] {
             focusField("КИФФам");
             press("keySim");
         }},
        {"Печать", [&] { menu("Print", "Print"); }},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.name);
        test::prompts().clear();
        walkWhatOpens(QString::fromUtf8(o.name), o.open);
    }
}

} // namespace
