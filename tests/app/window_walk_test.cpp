// Every window the program opens on its main road, on the screen the test runs on (ctest runs
// it under Xvfb at 1280×800 and at 1600×1000), as its user sees it: every label, button, group
// and tab caption, header section, table caption, combo text, list item, the text inside a
// line edit or read-only box, fits the place it is shown in, measured with the font it is drawn
// in and broken into lines as Qt breaks it; every window lies on the screen; every message box
// and question the road raised is built as the program builds it, with its text, and measured
// too. A text cut names its window, widget and text. The tips name only what the windows show.
// With KVX_SCREENSHOT naming a folder, each window walked leaves its picture there.
#include "program_fixture.h"

#include "definitions/section_sets.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/fixed_cells_view.h"
#include "editor/pages/flex_grid_model.h"
#include "editor/pages/style_cell_delegate.h"
#include "exchange/exchange_register.h"
#include "exchange/widgets/frm_exchange.h"
#include "frame/dialog_state.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/widgets/choice_dialog.h"
#include "frame/widgets/elided_field.h"
#include "mainwindow/project_link.h"
#include "mainwindow/tips_window.h"
#include "mainwindow/toolbar_layout.h"
#include "nested-editor/record_tables.h"
#include "nested-editor/toolbar_buttons.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/widgets/qt_prompts.h"
#include "support/cp1251.h"
#include "support/land_parcel_builder.h"
#include "support/office_files.h"
#include "support/opened_documents.h"
#include "support/register_builder.h"
#include "support/texts.h"
#include "viewer/widgets/frm_view.h"
#include "xmlexport/xml_export.h"
#include "xmltools/widgets/frm_sh.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <deque>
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

// Every caption, label, button, tab and menu text and every tool tip of a picture button the
// walked windows showed: the names a tip may use.
QSet<QString>& shownTexts()
{
    static QSet<QString> texts;
    return texts;
}

// The texts of one window that do not fit their places.
class TextWalk {
public:
    explicit TextWalk(const QString& window) : window_(window) {}
    const QStringList& cuts() const { return cuts_; }
    void one(QWidget& w) { check(w); }

    void walk(QWidget& top)
    {
        if (top.isWindow()) {
            title(top);
            onScreen(top);
        }
        for (QWidget* w : top.findChildren<QWidget*>())
            if (w->isVisible() && !w->visibleRegion().isEmpty())
                check(*w);
        for (QMenu* m : top.findChildren<QMenu*>())
            for (const QAction* a : m->actions())
                see(shownText(a->text()));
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
    static void see(const QString& text)
    {
        if (!text.trimmed().isEmpty())
            shownTexts().insert(text.trimmed());
    }

    void title(QWidget& top)
    {
        QFont bold = top.font();
        bold.setBold(true);
        const QString t = top.windowTitle();
        see(t);
        fits(top, t, QFontMetrics(bold).horizontalAdvance(t) + 120, top.width(), "title");
    }

    // A window larger than the screen, or beside it, hides what lies beyond the edge.
    void onScreen(QWidget& top)
    {
        const QRect room = top.screen()->availableGeometry();
        const QRect at = top.frameGeometry();
        const QString t = top.windowTitle();
        fits(top, t, at.width(), room.width(), "window width");
        fits(top, t, at.height(), room.height(), "window height");
        if (at.width() <= room.width() && at.height() <= room.height() && !room.contains(at))
            cut(top, t, QStringLiteral("window at %1,%2 off the screen").arg(at.x()).arg(at.y()));
    }

    void check(QWidget& w)
    {
        const QFontMetrics m(w.font());
        const QStyle* style = w.style();
        if (auto* label = qobject_cast<QLabel*>(&w)) {
            if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
                return;
            const QString text = shownText(label->text(), label->buddy() != nullptr);
            see(text);
            // As the label breaks its own text (its flags, its text control, a message box's
            // wrap anywhere): the widest piece it cannot break, and the height at its width.
            const bool wrap = label->wordWrap();
            fits(w, text, label->minimumSizeHint().width(), label->width(), wrap ? "word" : "width");
            fits(w, text, label->heightForWidth(label->width()), label->height() + 1, wrap ? "lines" : "height");
        } else if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
            // A combo's text is measured with the combo.
            if (qobject_cast<QComboBox*>(edit->parentWidget()))
                return;
            const QString t = edit->displayText();
            if (!t.isEmpty())
                fits(w, t, m.horizontalAdvance(t), frame::lineEditTextWidth(*edit), "text");
        } else if (auto* area = qobject_cast<QAbstractScrollArea*>(&w); area && readOnlyText(*area)) {
            // A read-only box shows all its text, or lets it be scrolled to.
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->horizontalScrollBar()->maximum() > 0)
                cut(w, textOf(*area).left(60), QStringLiteral("text wider than the box, no scroll bar"));
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && area->verticalScrollBar()->maximum() > 0)
                cut(w, textOf(*area).left(60), QStringLiteral("text taller than the box, no scroll bar"));
        } else if (auto* box = qobject_cast<QCheckBox*>(&w)) {
            button(*box, style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w)
                             + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w));
        } else if (auto* radio = qobject_cast<QRadioButton*>(&w)) {
            button(*radio, style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &w)
                               + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &w));
        } else if (auto* tool = qobject_cast<QToolButton*>(&w)) {
            see(tool->toolTip());
            // A tool button without an icon shows its text whatever its style.
            if ((tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull()) && !tool->text().isEmpty()
                && !qobject_cast<QTabBar*>(tool->parentWidget()))
                button(*tool, tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull()
                                  ? tool->iconSize().width() + 4
                                  : 0);
        } else if (auto* push = qobject_cast<QAbstractButton*>(&w)) {
            button(*push, push->icon().isNull() ? 0 : push->iconSize().width() + 4);
        } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
            const QString t = shownText(group->title());
            see(t);
            if (!t.isEmpty())
                fits(w, t, m.horizontalAdvance(t) + 16, group->width(), "title");
        } else if (auto* tabs = qobject_cast<QTabBar*>(&w)) {
            const int space = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &w) / 2;
            for (int i = 0; i < tabs->count(); ++i) {
                const QString t = shownText(tabs->tabText(i));
                see(t);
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

    static bool readOnlyText(const QAbstractScrollArea& area)
    {
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&area))
            return plain->isReadOnly() && !plain->toPlainText().isEmpty();
        if (const auto* rich = qobject_cast<const QTextEdit*>(&area))
            return rich->isReadOnly() && !rich->toPlainText().isEmpty();
        return false;
    }
    static QString textOf(const QAbstractScrollArea& area)
    {
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&area))
            return plain->toPlainText();
        return static_cast<const QTextEdit&>(area).toPlainText();
    }

    void button(QAbstractButton& b, int extra)
    {
        const QString t = shownText(b.text());
        if (t.isEmpty())
            return;
        see(t);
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
        for (int c = 1; c < model->columnCount(); ++c) {
            const QString t = model->index(0, c).data().toString();
            const int width = v.columnWidth(c);
            if (t.isEmpty() || width == 0 || v.isColumnHidden(c))
                continue;
            see(t);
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
        for (int i = 0; i < c.count(); ++i) {
            const QModelIndex item = c.model()->index(i, c.modelColumn());
            const QSize needed = view->sizeHintForIndex(item);
            fits(c, c.itemText(i), needed.width(), room, "list item");
            fits(c, c.itemText(i), needed.height(), view->visualRect(item).height(), "list item lines");
        }
        c.hidePopup();
        QApplication::processEvents();
    }

    QString window_;
    QStringList cuts_;
};

// What the user does in a window once it has been measured: the road goes on (OK, a choice),
// or the window is left (a modeless one is closed after the step, a dialog must be ended).
using Step = std::function<void(QWidget&)>;

Step clickButton(const char* text)
{
    return [text](QWidget& w) { test::clickDialogButton(w, text); };
}

QByteArray ansi(const char* text)
{
    return S1251(text);
}

class WindowWalk : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (QGuiApplication::platformName() == u"offscreen")
            GTEST_SKIP() << "the walk runs on a screen of Xvfb (ctest window_walk_*)";
        test::prompts().onUnexpected = [](const QString&) {};
        if (!startsItself)
            startProgram();
    }
    void startProgram()
    {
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
        shot(name, w);
    }
    // The picture of the screen, and beside it where the window and its picture buttons lie on
    // it, so a picture of the window alone can be cut from it and its buttons labelled
    // (tools/guide_pictures.py).
    void shot(const QString& name, const QWidget& w)
    {
        const QString folder = qEnvironmentVariable("KVX_SCREENSHOT");
        if (folder.isEmpty())
            return;
        QString file = name.left(90);
        file.replace(QRegularExpression(QStringLiteral("[^\\w\\-]+"), QRegularExpression::UseUnicodePropertiesOption),
                     QStringLiteral("_"));
        const QString path = folder + u'/' + screenName() + u'-' + file;
        QTest::qWait(150);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), path + QStringLiteral(".png")});
        const auto place = [](const QRect& r) {
            return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        const QWidget& top = *w.window();
        QStringList lines{QStringLiteral("window ") + place(top.frameGeometry())};
        for (const QToolButton* b : top.findChildren<QToolButton*>())
            if (b->isVisible() && !b->toolTip().isEmpty())
                lines << QStringLiteral("button ") + place(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())) + u' '
                             + b->toolTip();
        QFile places(path + QStringLiteral(".txt"));
        if (places.open(QIODevice::WriteOnly | QIODevice::Truncate))
            places.write((lines.join(u'\n') + u'\n').toUtf8());
    }

    // The message boxes and input boxes of the prompts shown from `from` on, each built as the
    // program builds it over the main window, shown and measured.
    void measurePrompts(const QString& name, size_t from)
    {
        const std::vector<platform::ShownPrompt>& shown = test::prompts().shown();
        for (size_t i = from; i < shown.size(); ++i) {
            const platform::ShownPrompt& p = shown[i];
            std::unique_ptr<QDialog> box;
            if (p.kind == platform::PromptKind::Message)
                box = platform::messageBox(p.text, p.icon, p.buttons, p.defaultButton, p.escapeButton, p.title,
                                           window.get());
            else if (p.kind == platform::PromptKind::Input)
                box = platform::inputDialog(p.text, p.title, p.file.fileName, window.get());
            if (!box)
                continue;
            box->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
            QString first = p.text.section(u'\n', 0, 0).left(50);
            measure(*box, name + QStringLiteral(", сообщение \"") + first + u'"');
            box->close();
        }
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

    // Runs the opener as the user's road: every window it opens, modal or not, is walked, then
    // handed to the next step (the user's OK or choice, which may open the next window); a
    // window beyond the steps is closed. The message boxes the road raised are walked after it.
    void walkRoad(const QString& name, const std::function<void()>& open, std::vector<Step> steps = {})
    {
        // Without a window manager nothing gives the activation back when a window closes.
        if (window && window->isVisible()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        const size_t promptsBefore = test::prompts().shown().size();
        QSet<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                before.insert(t);
        std::deque<Step> left(steps.begin(), steps.end());
        QSet<QWidget*> walked;
        const auto walkOne = [&](QWidget& w) {
            const QString title =
                walked.isEmpty() || w.windowTitle().isEmpty() ? name : name + QStringLiteral(", ") + w.windowTitle();
            walked.insert(&w);
            if (auto* n = qobject_cast<frmMDMulti*>(&w)) {
                walkNested(*n, title);
                return;
            }
            measure(w, title);
            if (!left.empty()) {
                const Step step = left.front();
                left.pop_front();
                step(w);
                QApplication::processEvents();
            }
            if (!walked.contains(&w) || !w.isVisible())
                return;
            if (auto* dialog = qobject_cast<QDialog*>(&w); dialog && dialog->isModal())
                dialog->reject();
            else
                w.close();
        };
        const auto fresh = [&]() -> QWidget* {
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && !before.contains(modal) && !walked.contains(modal))
                return modal;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && !before.contains(t) && !walked.contains(t) && !qobject_cast<QMenu*>(t)
                    && t->windowType() != Qt::Popup && t->windowType() != Qt::ToolTip)
                    return t;
            return nullptr;
        };
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* w = fresh(); w && QApplication::activeModalWidget() == w) {
                QTest::qWait(100);
                if (!walked.contains(w) && w->isVisible())
                    walkOne(*w);
            }
        });
        poll.start();
        open();
        poll.stop();
        QApplication::processEvents();
        while (QWidget* w = fresh()) {
            QTest::qWait(100);
            walkOne(*w);
            QApplication::processEvents();
        }
        EXPECT_FALSE(walked.isEmpty()) << name.toStdString() << " opened no window; said: "
                                       << test::prompts().texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(left.empty()) << name.toStdString() << ": " << left.size() << " windows not shown";
        QApplication::processEvents();
        measurePrompts(name, promptsBefore);
    }

    void TearDown() override
    {
        std::cout << "measured " << measured() << " texts on " << screenName().toStdString() << std::endl;
        ProgramTest::TearDown();
    }

    // The schema analyser: the choice of the plan's schema of version 06, then its window with the
    // details of the node `pick` names.
    void walkSchemaAnalyser(const QString& road, const std::function<qsizetype(const xmltools::SchemaAnalyser&)>& pick,
                            const std::function<QString(const xmltools::SchemaAnalyser&, qsizetype)>& shot)
    {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      test::referenceDir() + QStringLiteral("/schemas"));
        walkRoad(road, [&] { menu("Open", "keyXCD"); },
                 {[](QWidget& w) {
                      auto& choice = static_cast<frame::frmInput&>(w);
                      choice.Est->setCurrentIndex(choice.Est->findText(QStringLiteral("Техплан версии 06")));
                      choice.bPrint->click();
                  },
                  [&](QWidget& w) {
                      auto& analyser = static_cast<xmltools::widgets::FrmSH&>(w);
                      const qsizetype node = pick(analyser.analyser());
                      ASSERT_GE(node, 0);
                      analyser.selectNode(node);
                      analyser.TreeView1_Click();
                      measure(w, shot(analyser.analyser(), node));
                  }});
    }

    void press(const char* key) { window->Toolbar1_ButtonClick(QString::fromLatin1(key)); }
    void menu(const char* button, const char* key)
    {
        window->Toolbar1_ButtonMenuClick(window->menuItem(QString::fromLatin1(button), QString::fromLatin1(key)));
    }
    void clickFieldButton(const char* id) { qobject_cast<QAbstractButton*>(doc().widget(code(id), 3))->click(); }
    // The plan's points: contour 1, their names, coordinates and symbols.
    void planPoints(const QList<std::array<const char*, 4>>& rows)
    {
        showSection("План");
        document::FlexGrid& g = grid("ЧУТочки");
        g.setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            g.setTextMatrix(r + 1, 1, QStringLiteral("1"));
            for (int c = 0; c < 4; ++c)
                g.setTextMatrix(r + 1, c + 2, QString::fromUtf8(rows[r][size_t(c)]));
        }
    }

    // Set by a walk that starts the program itself (the tips window opens as it starts).
    bool startsItself = false;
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
    const QString signedFile = platform::Files::join(folder, QStringLiteral("план.xml"));
    platform::Files().writeBytesAtomically(signedFile, "<TP/>");
    platform::Files().writeBytesAtomically(signedFile + QStringLiteral(".sig"), "повреждена");

    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<Step> steps;
    } roads[] = {
        {"Настройки", [&] { press("keyParameters"); }, {}},
        {"Заказчики",
         [&] {
             showSection("Титульный");
             clickFieldButton("ТЛЗаказчикXML");
         },
         {}},
        {"Заявление",
         [&] {
             showSection("Титульный");
             clickFieldButton("XMLЗаявлениеXML");
         },
         {}},
        {"Адрес",
         [&] {
             showSection("Характеристики");
             clickFieldButton("ЧАдресXML");
         },
         {}},
        {"Исходный документ",
         [&] {
             showSection("Исходные");
             QTableView* v = view(code("ИДДокументы"));
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 1)).center());
             press("keyRed");
         },
         {}},
        {"Шрифт подписей точек",
         [&] {
             showSection("Содержание");
             clickFieldButton("МПШрифтТочек");
         },
         {}},
        {"Письмо в техническую поддержку", [&] { press("keySendMail"); }, {}},
        {"Редактор XML",
         [&] {
             test::prompts().answer(platform::Answer::Yes).answerOpenFiles({signedFile});
             menu("Open", "OpenEdit");
         },
         {}},
        {"Проверка ЭЦП",
         [&] {
             test::prompts().answerOpenFiles({signedFile});
             menu("Save", "keyREDS");
         },
         {}},
        {"Просмотр графики",
         [&] {
             planPoints({{{"н1", "100.00", "200.00", "окружн."}},
                         {{"н2", "110.00", "200.00", "окружн. зал."}},
                         {{"н3", "110.00", "210.00", "квадрат 2 мм"}}});
             press("keyView");
         },
         {[this](QWidget& w) {
             // A point picked: the style pickers show its style.
             auto* view = qobject_cast<viewer::frmView*>(&w);
             ASSERT_NE(view, nullptr) << w.metaObject()->className();
             view->SB2_PanelClick(3);
             measure(w, QStringLiteral("Просмотр графики, выбрана точка"));
         }}},
        {"Вставка символа",
         [&] {
             focusField("КИФФам");
             press("keySim");
         },
         {}},
        {"Печать", [&] { menu("Print", "Print"); }, {}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        test::prompts().clear();
        walkRoad(QString::fromUtf8(road.name), road.open, road.steps);
    }
}

TEST_F(WindowWalk, TheSchemaAnalyser)
{
    KVX_REQUIRE_REFERENCE();
    walkSchemaAnalyser(
        QStringLiteral("Открыть XSD-схему"), [](const xmltools::SchemaAnalyser&) { return qsizetype(1); },
        [](const xmltools::SchemaAnalyser& a, qsizetype node) {
            return QStringLiteral("Открыть XSD-схему, узел ") + a.SchemaNodePath(node);
        });
}

// The analyser as the guide shows it: the plan's tree opened, a node of the title's reason
// picked and its field's hint shown.
TEST_F(WindowWalk, TheSchemaAnalyserOpened)
{
    KVX_REQUIRE_REFERENCE();
    walkSchemaAnalyser(
        QStringLiteral("Открыть XSD-схему, дерево"),
        [](const xmltools::SchemaAnalyser& a) {
            for (qsizetype i = 0; i < a.tree.size(); ++i)
                if (a.SchemaNodePath(i).endsWith(QLatin1String("/GeneralCadastralWorks/Reason")))
                    return i;
            return qsizetype(-1);
        },
        [](const xmltools::SchemaAnalyser&, qsizetype) { return QStringLiteral("Открыть XSD-схему, узел Reason"); });
}

// The dialogs of the coordinate import after the file's choice, each file kind its own road:
// the insertion options, the styles of a drawing's section, then the reader's own.
TEST_F(WindowWalk, TheImportDialogs)
{
    const QString folder = test::freshFolder(QStringLiteral("import"));
    const auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = platform::Files::join(folder, QString::fromUtf8(name));
        EXPECT_TRUE(platform::Files().writeBytesAtomically(path, bytes));
        return path;
    };
    const QList<QStringList> rows = {{"N", "X", "Y"}, {"t1", "100", "200"}, {"t2", "110", "200"}, {"t3", "110", "210"}};
    file("e.MID", ansi("\"к1\"\r\n\"т5\"\r\n"));
    const struct {
        const char* name;
        QString path;
        const char* reader; // the reader's own dialog
    } files[] = {
        {"Импорт координат из текстового файла",
         file("точки.txt", "1 100.00 200.00\r\n2 110.00 200.00\r\n3 110.00 210.00\r\n"), "frmImTxt"},
        {"Импорт координат из MIF",
         file("e.mif", ansi("Version 300\r\nDelimiter \";\"\r\nColumns 1\r\n  Name Char(10)\r\nData\r\n"
                            "Region 1\r\n 4\r\n200 100\r\n200 110\r\n210 110\r\n200 100\r\nPoint 200 110\r\n")),
         "frmMIF"},
        {"Импорт координат из WFZ",
         file("g.wfz", ansi("СОРВИН\r\nОБРАТНАЯ\r\n\"УЧ\",5,\"a\"\r\nУчасток 5\r\n\"УЧ\",7,\"b\"\r\nУчасток 7\r\n"
                            "\"ТЧ\",5,0,1,2,0,чужая\r\n\"ТЧ\",7,0,100,200,0,w1\r\n\"ТЧ\",7,0,110,200,0,w2\r\n")),
         "frmEx"},
        {"Импорт координат из Excel", file("i.xlsx", test::xlsxWithSheet(rows)), "frmEx"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        test::prompts().clear();
        doc().ОчиститьТаблицу(&grid("ЧУТочки"));
        focusTable("ЧУТочки");
        test::prompts().answerOpenFiles({f.path});
        const QString reader = QString::fromLatin1(f.reader);
        walkRoad(QString::fromUtf8(f.name), [&] { menu("Open", "ImpToch"); },
                 {clickButton("OK"), clickButton("OK"), [reader](QWidget& w) {
                      EXPECT_EQ(w.objectName(), reader);
                      test::clickDialogButton(w, "OK");
                  }});
    }
}

// The windows of the commands the guide shows besides: the choice of an export, the copy from
// another tab of a section, a raster put under the plan, the land import from a territory plan.
TEST_F(WindowWalk, TheCopyRasterAndLandImportWindows)
{
    walkRoad(QStringLiteral("Экспортировать"), [&] { menu("Save", "keyExp"); });

    test::prompts().clear();
    showSection("Части");
    test::prompts().answer(platform::Answer::Yes);
    press("RAdd");
    QApplication::processEvents();
    walkRoad(QStringLiteral("Копировать из другой вкладки"), [&] {
        focusField("Хобознач");
        press("keyCopyFrom");
    });

    const QString folder = test::freshFolder(QStringLiteral("guide"));
    const QString raster = platform::Files::join(folder, QStringLiteral("поэтажный план.jpg"));
    QImage plan(800, 600, QImage::Format_RGB32);
    plan.fill(Qt::white);
    {
        QPainter p(&plan);
        p.setPen(QPen(Qt::black, 4));
        p.drawRect(100, 100, 600, 400);
        p.drawLine(400, 100, 400, 500);
    }
    ASSERT_TRUE(plan.save(raster));
    test::prompts().clear();
    showSection("План");
    test::prompts().answerOpenFiles({raster});
    walkRoad(QStringLiteral("Вставить растр из файла"), [&] { menu("Open", "InsPic"); });

    // A room's contour drawn with its lines.
    test::prompts().clear();
    planPoints({{{"н1", "100.00", "200.00", "окружн. зал."}},
                {{"н2", "106.00", "200.00", "окружн. зал."}},
                {{"н3", "106.00", "204.50", "окружн. зал."}},
                {{"н4", "100.00", "204.50", "окружн. зал."}},
                {{"н1", "100.00", "200.00", "окружн. зал."}}});
    for (int r = 1; r <= 5; ++r)
        grid("ЧУТочки").setTextMatrix(r, 7, QStringLiteral("сплошная"));
    walkRoad(QStringLiteral("Просмотр графики, контур"), [&] { press("keyView"); });

    // The document editor on a plan's document as the export writes it, one element a line.
    test::prompts().clear();
    const QString document = platform::Files::join(folder, QStringLiteral("План 1.xml"));
    ASSERT_TRUE(platform::Files().writeBytesAtomically(
        document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<TP Version=\"06\">\n"
                  "<Flat>\n<Package>\n<NewFlats>\n<NewFlat Definition=\"н1\">\n"
                  "<ObjectType>002001003000</ObjectType>\n<CadastralBlock>66:41:0101001</CadastralBlock>\n"
                  "<Area>\n<Area>42.5</Area>\n<Inaccuracy>0.1</Inaccuracy>\n</Area>\n"
                  "</NewFlat>\n</NewFlats>\n</Package>\n"
                  "<GeneralCadastralWorks DateCadastral=\"2024-02-01\">\n"
                  "<Reason>Образование помещения в результате раздела</Reason>\n"
                  "</GeneralCadastralWorks>\n</Flat>\n</TP>\n"));
    test::prompts().answer(platform::Answer::Yes).answerOpenFiles({document});
    walkRoad(QStringLiteral("Редактор XML, документ"), [&] { menu("Open", "OpenEdit"); });

    test::prompts().clear();
    test::LandParcel parcel;
    parcel.number = QStringLiteral("77:01:0004012:15");
    parcel.ownSpatial = QStringLiteral("EntitySpatial");
    const QString extract = platform::Files::join(folder, QStringLiteral("КПТ 77-01-0004012.xml"));
    ASSERT_TRUE(platform::Files().writeBytesAtomically(extract, test::landParcels(test::NewTerritoryPlan, {parcel})));
    doc().ОчиститьТаблицу(&grid("ЧУТочки"));
    focusTable("ЧУТочки");
    test::prompts().answerOpenFiles({extract});
    walkRoad(QStringLiteral("Импорт сведений из XML-файла"), [&] { menu("Open", "ImpXML"); },
             {clickButton("OK"), clickButton("OK"), clickButton("OK")});
}

// The print dialogs: a plan of several sheets asks which to print, the print of the whole
// document which copies, the join which printed documents.
TEST_F(WindowWalk, ThePrintDialogs)
{
    test::OpenedDocuments opened;
    doc().Элемент(code("МПДокументыPDF")).setChecked(false);
    planPoints({{{"1", "0.00", "0.00", "окружн."}},
                {{"2", "60.00", "0.00", "окружн."}},
                {{"3", "60.00", "80.00", "окружн."}},
                {{"4", "0.00", "80.00", "окружн."}}});
    doc().Элемент(code("ЧУМасштаб")).setText(QStringLiteral("100"));
    test::prompts().clear();
    test::prompts().answer(platform::Answer::Yes);
    walkRoad(QStringLiteral("Печать чертежа на нескольких листах"), [&] { menu("Print", "PrintOneOO"); });

    test::prompts().clear();
    walkRoad(QStringLiteral("Печать в Writer"), [&] { menu("Print", "PrintOO"); }, {[](QWidget& w) {
                 test::clickDialogButton(w, "+");
                 test::clickDialogButton(w, "OK");
             }});
    test::prompts().clear();
    walkRoad(QStringLiteral("Соединить документы Writer"), [&] { menu("Print", "wStickOO"); });
}

// The exchange window at its first size over a register that knows the saved project and its
// archive, both in a deep folder.
TEST_F(WindowWalk, TheExchangeWindowWithItsRegister)
{
    exchange::ForgetRegister();
    const QString folder = test::freshFolder(QStringLiteral("Технические планы помещений по улице Советской"));
    const QString project = folder + QStringLiteral("/Квартира 15 в доме 7 по улице Советской.kvx");
    test::prompts().answerSaveFile(project);
    ASSERT_TRUE(mainwindow::file::saveAs());
    test::RegisterPlan plan;
    plan.attributes = {{"path", project}, {"date_change", "2024-02-01T09:30:00"}};
    plan.files = {folder + QStringLiteral("/Архив/Квартира 15 в доме 7 по улице Советской (новый).zip")};
    plan.sent = {{{{"filezip", folder + QStringLiteral("/Архив/Квартира 15 в доме 7 по улице Советской.zip")},
                   {"num", "Other-2024-0012345"},
                   {"status", "N"},
                   {"textst", "Отказ в приеме документов: не приложен межевой план."},
                   {"date_o", "01.02.2024 10:00:00"},
                   {"datet", "03.02.2024 12:00:00"},
                   {"sert", "Иванов Иван Иванович, ООО \"Кадастр\", действителен до 01.01.2026"}},
                  {}}};
    ASSERT_TRUE(test::writeRegisterFile(exchange::RegisterFilePath(), test::registerXml({plan}, {{"major", "1"}})));
    exchange::ForgetRegister();
    walkRoad(QStringLiteral("Окно обмена"), [&] { press("keyMail"); }, {[this](QWidget& w) {
                 // As it first opens on the smaller screen.
                 w.resize(1024, 640);
                 measure(w, QStringLiteral("Окно обмена, 1024x640"));
             }});
    QFile::remove(exchange::RegisterFilePath());
    exchange::ForgetRegister();
}

// The tips window as the program starts with it, each of its tips shown whole.
class TipsWalk : public WindowWalk {
protected:
    TipsWalk() { startsItself = true; }
};

TEST_F(TipsWalk, EveryTipShowsWhole)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"),
                                  QStringLiteral("1"));
    // Shown as start() shows the main window; the tips window opens on its first activation.
    bool closed = false;
    const auto startWithTips = [&] {
        window = std::make_unique<mainwindow::Form1>();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 60000)) << "no tips window";
    };
    walkRoad(QStringLiteral("Знаете ли Вы, что..."), startWithTips, {[&](QWidget& w) {
                 auto& tips = static_cast<mainwindow::frmDoYouKnow&>(w);
                 // A tip's picture is named by its place in the program's list, not in the
                 // shuffled order the window shows.
                 const QList<mainwindow::TipRecord> listed = mainwindow::parseTips(mainwindow::builtInTipsXml());
                 const auto place = [&] {
                     const QString& shown = tips.tips().at(tips.shownIndex()).Text;
                     for (qsizetype n = 0; n < listed.size(); ++n)
                         if (listed.at(n).Text == shown)
                             return n + 1;
                     return qsizetype(0);
                 };
                 for (int i = 0; i <= tips.TipsUpperBound(); ++i) {
                     QTextEdit* text = tips.txt();
                     const QString shown = text->toPlainText();
                     // A tip is read at a glance: no scrolling.
                     EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << shown.toStdString();
                     measure(w, QStringLiteral("Знаете ли Вы, что..., совет %1").arg(place()));
                     tips.btnNext_Click();
                 }
                 tips.chkShowOnStart()->setChecked(true);
                 tips.reject();
                 closed = true;
             }});
}

// The names the program shows, in the windows walked before (in the same run) or in the
// definitions of any version: captions, labels, buttons, tabs, menu items, tool tips of picture
// buttons, the toolbar's, the fields' and the nested records' captions, the working folders;
// each also without the shortcut or the dots a button's tip or an item carries, or a label's
// colon.
QSet<QString> programNames(const definitions::DefinitionStore& definitions)
{
    QSet<QString> names = shownTexts();
    const auto add = [&names](QString text) {
        text = text.trimmed();
        while (text.startsWith(QLatin1String("! ")) || text.startsWith(QLatin1String("* ")))
            text.remove(0, 2);
        if (text.endsWith(u':'))
            text.chop(1);
        names.insert(text.trimmed());
    };
    for (const mainwindow::ToolbarButton& b : mainwindow::ToolbarButtons()) {
        add(b.toolTip);
        for (const mainwindow::ToolbarMenuItem& i : b.menu)
            add(i.text);
    }
    for (const QString& v : mainwindow::VersionMenuCaptions)
        add(v);
    for (const int version : {2, 3, 6})
        for (const QString& c : definitions::sectionSetFor(version).SectionTabCaptions)
            add(c);
    for (int generation = 1; generation <= 3; ++generation)
        for (const QString& c : definitions.fieldGeneration(generation).Caption)
            add(c);
    const auto& fields = nested_editor::builtInRecordTables().fields;
    for (int r = 0; r < fields.records; ++r)
        add(fields.columns[nested_editor::field::sCM][r]);
    for (const QString& folder : {frame::PlansFolderName, frame::DocumentsFolderName, frame::TemplatesFolderName,
                                  frame::ExamplesFolderName, frame::ReceivedDocumentsFolderName})
        add(folder);
    QSet<QString> plain;
    for (QString n : names) {
        plain.insert(n);
        n.remove(QRegularExpression(QStringLiteral("\\s*\\((F\\d+|Ctrl\\+\\w+|Shift\\+\\w+)\\)$")));
        plain.insert(n);
        while (n.endsWith(u'.') || n.endsWith(u' '))
            n.chop(1);
        plain.insert(n);
        // A label named without the colon it ends with.
        if (n.endsWith(u':'))
            plain.insert(n.chopped(1).trimmed());
    }
    return plain;
}

// Each name `quoted` finds in `text` (its first group) is one of `names` or `literal`; the
// count of them.
int expectProgramNames(const QSet<QString>& names, const QString& text, const QRegularExpression& quoted,
                       const QSet<QString>& literal = {})
{
    int count = 0;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
        ++count;
        const QString name = m.captured(1);
        EXPECT_TRUE(literal.contains(name) || names.contains(name))
            << m.captured(0).toStdString() << " in: " << text.mid(m.capturedStart() - 80, 200).toStdString();
    }
    return count;
}

// The names of a text the program brings, checked against what the walk of the windows saw.
class NamesAfterTheWalk : public WindowWalk {
protected:
    void SetUp() override
    {
        WindowWalk::SetUp();
        if (!IsSkipped() && shownTexts().isEmpty())
            GTEST_SKIP() << "runs after the walk of the windows, in the same run";
    }
};

// The names a tip puts in quotes (a button, a menu item, a tab, a field, a window, a folder) are
// ones the program shows.
using TipsNames = NamesAfterTheWalk;

TEST_F(TipsNames, TheTipsNameOnlyWhatTheProgramShows)
{
    const QSet<QString> names = programNames(doc().definitions());
    // Quoted texts that are no names: a file's ending, the mark of a phrase, the superscript.
    const QSet<QString> literal = {QStringLiteral("_bak"), QStringLiteral("_"), QStringLiteral("2")};
    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    for (const mainwindow::TipRecord& tip : mainwindow::parseTips(mainwindow::builtInTipsXml()))
        expectProgramNames(names, tip.Text, quoted, literal);
}

// The user guide as F1 opens it: written into the program folder with its pictures.
QString installedGuide(const QString& programFolder, QString* text)
{
    const QByteArray was = qgetenv("KVX_PROGRAM_DIR");
    qputenv("KVX_PROGRAM_DIR", programFolder.toUtf8());
    const QString path = frame::BuiltInUserGuidePath();
    qputenv("KVX_PROGRAM_DIR", was);
    QFile f(path);
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly))
        *text = QString::fromUtf8(f.readAll());
    return path;
}

// What the guide puts in «» (a window, a tab, a field, a button, a menu item, a folder) is a
// name the program shows.
using GuideNames = NamesAfterTheWalk;

TEST_F(GuideNames, TheGuideNamesOnlyWhatTheProgramShows)
{
    // The guide names the schema analyser's buttons and fields, which the walk sees only over
    // the published schemas.
    KVX_REQUIRE_REFERENCE();
    const QSet<QString> names = programNames(doc().definitions());
    QString html;
    ASSERT_FALSE(installedGuide(test::freshFolder(QStringLiteral("guide")), &html).isEmpty());
    QTextDocument shown;
    shown.setHtml(html);
    EXPECT_GT(expectProgramNames(names, shown.toPlainText(), QRegularExpression(QStringLiteral("«([^»]+)»"))), 100);
}

// Every picture and part the guide links to is there: the pictures beside the guide in the
// program folder, where F1 opens it, the parts in the guide itself.
TEST(UserGuide, EveryPictureAndPartItLinksIsThere)
{
    const QString folder = test::freshFolder(QStringLiteral("guide"));
    QString html;
    const QString path = installedGuide(folder, &html);
    ASSERT_FALSE(path.isEmpty());
    const QDir beside = QFileInfo(path).dir();
    const QRegularExpression link(QStringLiteral("(src|href)=\"([^\"]+)\""));
    QSet<QString> pictures;
    for (const QRegularExpressionMatch& m : link.globalMatch(html)) {
        const QString target = m.captured(2);
        if (target.startsWith(u'#')) {
            EXPECT_TRUE(html.contains(QStringLiteral("id=\"") + target.mid(1) + u'"')) << target.toStdString();
        } else if (!target.contains(u':')) {
            pictures.insert(target);
            EXPECT_TRUE(QFileInfo(beside.filePath(target)).isFile()) << target.toStdString();
        }
    }
    EXPECT_GT(pictures.size(), 10);
    // Every picture the program brings is one the guide shows.
    for (const QString& file : QDir(beside.filePath(frame::UserGuidePicturesFolder)).entryList(QDir::Files))
        EXPECT_TRUE(pictures.contains(frame::UserGuidePicturesFolder + u'/' + file)) << file.toStdString();
}

// The walk itself, on windows made to cut: a line edit too narrow for its path, a message box
// squeezed below its line's width. Each is reported with its widget and text; the same path in an
// eliding field is not.
bool reported(const QStringList& cuts, const char* widget, const QString& text, const char* why)
{
    for (const QString& c : cuts)
        if (c.contains(QLatin1String(widget)) && c.contains(text) && c.contains(QLatin1String(why)))
            return true;
    return false;
}

TEST(TextWalkFixture, ALineEditsTextCutIsReported)
{
    const QString path = QStringLiteral("/home/инженер/Документы/Техпланы/2024/Квартира 15/план.xml");
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* edit = new QLineEdit(path, &top);
    edit->setObjectName(QStringLiteral("narrow"));
    edit->setFixedWidth(120);
    edit->setReadOnly(true);
    layout->addWidget(edit);
    auto* elided = new frame::ElidedField(&top);
    elided->setObjectName(QStringLiteral("elided"));
    elided->setFixedWidth(120);
    elided->setValue(path);
    layout->addWidget(elided);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    TextWalk walk(QStringLiteral("образец"));
    walk.walk(top);
    EXPECT_TRUE(reported(walk.cuts(), "QLineEdit narrow", path, "| text ")) << walk.cuts().join(u'\n').toStdString();
    EXPECT_FALSE(reported(walk.cuts(), "elided", QString(), "")) << walk.cuts().join(u'\n').toStdString();
}

TEST(TextWalkFixture, AMessageBoxsLineCutIsReported)
{
    const auto shown = [](const QString& text) {
        std::unique_ptr<QMessageBox> box =
            platform::messageBox(text, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
                                 platform::Answer::None, platform::Answer::None, QStringLiteral("Сохранение"), nullptr);
        box->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        return box;
    };
    const auto cuts = [](QWidget& w) {
        TextWalk walk(QStringLiteral("образец"));
        walk.walk(w);
        return walk.cuts();
    };
    const QString text = QStringLiteral("Не удается сохранить файл: папка только для чтения, выберите другую папку");
    const std::unique_ptr<QMessageBox> box = shown(text);
    EXPECT_TRUE(cuts(*box).isEmpty()) << cuts(*box).join(u'\n').toStdString();
    // Its label given a third of its width: the lines it breaks into need more height.
    QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    label->resize(label->width() / 3, label->height());
    EXPECT_TRUE(reported(cuts(*box), "QLabel qt_msgbox_label", text, "| lines "))
        << cuts(*box).join(u'\n').toStdString();

    // A message of more lines than the screen has room for: its last lines lie below the edge.
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("Точка н%1: координаты не заполнены").arg(i);
    const std::unique_ptr<QMessageBox> tall = shown(lines.join(u'\n'));
    EXPECT_TRUE(reported(cuts(*tall), "QMessageBox", QStringLiteral("Сохранение"), "| window height "))
        << cuts(*tall).join(u'\n').toStdString();
}

} // namespace
