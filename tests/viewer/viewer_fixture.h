#pragma once
// The program as started with the viewer reachable: a main window, the first "План" and its
// point table, and F5 with the open viewer handed to the test.

#include "app/program_fixture.h"
#include "document/raster_record.h"
#include "drawing/drawing_records.h"
#include "viewer/widgets/frm_view.h"

#include <QTimer>

#include <functional>

namespace kvx::test {

class ViewCommand : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("QNewPart"),
                                      QStringLiteral("0"));
        document::RasterTable().clear();
        start();
    }

    void selectTab(const char* key)
    {
        const int tab = window->pages().tabIndexOf(QString::fromUtf8(key), 1);
        ASSERT_GE(tab, 0) << key;
        window->pages().TS1()->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // Rows of "ЧУТочки" of the first "План": contour, designation, X, Y, symbol, colours ...
    document::FlexGrid& planPoints(const QList<QStringList>& rows)
    {
        document::FlexGrid& g = *doc().Элемент(document::elementCode(1, row("ЧУТочки"))).grid();
        g.setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g.setTextMatrix(r + 1, c + 1, rows[r][c]);
        return g;
    }

    // F5 (or the toolbar key) with `inside` run in the open viewer, which it must close. The
    // viewer is looked for until it shows: its loading lets waiting events run before it does.
    void view(const std::function<void(viewer::frmView&)>& inside, bool fromToolbar = false)
    {
        viewThrough(
            [&] {
                if (fromToolbar)
                    window->Toolbar1_ButtonClick(QStringLiteral("keyView"));
                else
                    key(Qt::Key_F5);
            },
            inside);
    }

    // The same for a viewer that `open` shows.
    void viewThrough(const std::function<void()>& open, const std::function<void(viewer::frmView&)>& inside)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(10);
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* v = qobject_cast<viewer::frmView*>(QApplication::activeModalWidget());
            if (!v || !v->isVisible()) {
                if (++tries > 500)
                    poll.stop();
                return;
            }
            poll.stop();
            shown = true;
            inside(*v);
            if (v->isVisible())
                v->close();
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(shown);
    }

    QString lastText() const { return prompts().texts().value(prompts().texts().size() - 1); }
};

} // namespace kvx::test
