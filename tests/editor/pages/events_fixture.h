#pragma once
// The section pages on the definitions of the events tests (document/events_definitions.h):
// the masters of every version with the rows they decide, the special fields of the combo,
// text and check-box events, and a few sections to add and delete copies of.

#include "document/events_definitions.h"
#include "support/cell_editor_probe.h"
#include "support/status_window.h"

// ---- The pages on these definitions, with the later parts' calls recorded ----------------

#include "editor/pages/field_events.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "platform/settings_store.h"

#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace kvx::test {

class PagesFixture : public testing::Test {
protected:
    void SetUp() override { open(6); }

    // A new project of `version` on the pages, its first tab shown, not modified.
    void open(int version)
    {
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("QNewPart"));
        pages.reset();
        doc.reset();
        defs.LoadDefinitionTables(eventsTexts());
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
        pages = std::make_unique<editor::pages::SectionPages>(*doc);
        editor::pages::PageServices& s = pages->services();
        statusWindow.captionRefreshed = [this] {
            caption = (doc->modified() ? QStringLiteral("* - ") : QStringLiteral(" - ")) + QStringLiteral("План");
        };
        statusWindow.toolbarPressed = [this](const QString& key) { toolbar << key; };
        s.showHint = [this](int code) { hints << code; };
        cellHost.onHideCellEditors = [this] { ++editorsHidden; };
        pages->setCellEditorHost(&cellHost);
        pages->resize(900, 700);
        pages->show();
        pages->UnloadFieldControls();
        pages->BuildSectionPages(false, 0);
        pages->FormLoadedFlag = true;
        pages->TS1_Click();
        doc->setModified(false);
        caption.clear();
        statuses.clear();
        hints.clear();
    }

    int row(const char* id) const { return defs.НомерЗакладки(QString::fromUtf8(id)); }
    int code(const char* id, int copy = 1) const { return document::elementCode(copy, row(id)); }
    int section(const char* key) const { return defs.НомерРаздела(QString::fromUtf8(key)); }
    document::ElementHandle field(const char* id, int copy = 1) const { return doc->Элемент(code(id, copy)); }
    QWidget* widget(const char* id, int copy = 1, int part = 0) const
    {
        return qobject_cast<QWidget*>(doc->widget(code(id, copy), part));
    }
    editor::pages::FieldEvents& events() const { return pages->events(); }

    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < pages->TS1()->count(); ++i)
            out << pages->TS1()->tabText(i);
        return out;
    }
    QString selectedTab() const { return pages->TS1()->tabText(pages->TS1()->currentIndex()); }
    // Selects a tab as the user does: the tab switch may ask whether to add its section.
    void click(const QString& tab)
    {
        const int i = int(tabs().indexOf(tab));
        ASSERT_GE(i, 0) << tab.toStdString();
        pages->TS1()->setCurrentIndex(i);
    }
    // Adds a copy of a section as the toolbar command does, with its tab selected first.
    void add(const char* key)
    {
        pages->selectTabQuietly(pages->tabIndexOf(QString::fromUtf8(key)));
        pages->ДобавитьРаздел(QString(), false);
    }

    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    // What the pages ask of the cell editing, recorded where a test says so; it outlasts them.
    CellEditorProbe cellHost;
    std::unique_ptr<editor::pages::SectionPages> pages;
    QString caption;
    QStringList statuses;
    StatusWindow statusWindow{statuses};
    QList<int> hints;
    int editorsHidden = 0;
    QStringList toolbar;
};

} // namespace kvx::test
