/*
 * Builds the portal panel's labels and buttons and turns button presses into exchange commands.
 * The refresh, details and send buttons end in SendCommand with the numbers 1, 2 and 3, so the
 * panel itself does no exchange work. Sending first passes through the project's save question,
 * which can stop it. The labels get only their starting texts here, and other code reaches the
 * panel through current().
 */
#include "exchange/widgets/frm_portal.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"
#include "exchange/widgets/exchange_commands.h"
#include "frame/file_paths.h"
#include "project/project_file.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvx::exchange::widgets {
namespace {

// The QPointer becomes null when the panel is destroyed, so current() then gives nullptr and not a
// dangling pointer. A panel built later replaces the one held here.
QPointer<frmPortal>& currentPanel()
{
    static QPointer<frmPortal> p;
    return p;
}

} // namespace

frmPortal::frmPortal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPortal"));
    currentPanel() = this;
    frame = new QGroupBox(QStringLiteral("Обмен информацией с Росреестром:"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 0);
    outer->addWidget(frame);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, frame);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    stLbl = label("stLbl", QStringLiteral("Актуальный статус последней отправки:"));
    status = label("status", QStringLiteral("не отправлен."));
    lblUpd = label("lblUpd", QStringLiteral("Отправлено архивов/обновлено архивов:"));
    lblSendUpd = label("lblSendUpd", QString());
    btnHelp = button("btnHelp", QStringLiteral("Помощь"));
    btnInfo = button("btnInfo", QStringLiteral("Подробнее..."));
    btnMinPan = button("btnMinPan", QStringLiteral("Скрыть"));
    btnRefresh = button("btnRefresh", QStringLiteral("Обновить все"));
    btnSend = button("btnSend", QStringLiteral("Отправить"));

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(stLbl, 0, 0);
    grid->addWidget(status, 0, 1);
    grid->addWidget(lblUpd, 1, 0);
    grid->addWidget(lblSendUpd, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSend, btnRefresh, btnInfo, btnHelp, btnMinPan})
        buttons->addWidget(b);
    // The button row spans both label rows in column 2; column 1 has the stretch, so spare width
    // goes to the status texts.
    grid->addLayout(buttons, 0, 2, 2, 1, Qt::AlignVCenter);
    resize(width(), 84); // the pages keep its height

    // The schema version is read at the click, so the manual follows the definitions held at that
    // moment.
    connect(btnHelp, &QPushButton::clicked, this,
            [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); });
    connect(btnInfo, &QPushButton::clicked, this, [this] { btnInfo_Click(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefresh_Click(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSend_Click(); });
    connect(btnMinPan, &QPushButton::clicked, this, [this] { btnMinPan_Click(); });
}

frmPortal* frmPortal::current()
{
    return currentPanel().data();
}

void frmPortal::btnInfo_Click()
{
    SendCommand(2);
}

void frmPortal::btnRefresh_Click()
{
    SendCommand(1);
}

void frmPortal::btnSend_Click()
{
    // Sending takes the project as saved: asked when it has changes or was never saved.
    const std::function<int(bool)>& ask = project::projectFileHooks().askToSave;
    // The hook may be unset, and calling an empty std::function would throw; without it the
    // command goes out unasked. An answer of 2 stops the send.
    if (ask && ask(true) == 2)
        return;
    SendCommand(3);
}

void frmPortal::btnMinPan_Click()
{
    // The panel does not hide itself: it releases the toolbar button that its visibility follows,
    // so the two stay in step.
    releasePortalButton();
}

} // namespace kvx::exchange::widgets
