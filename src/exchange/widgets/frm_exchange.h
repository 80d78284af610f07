#pragma once
// The exchange window "Обмен информацией с Росреестром": the register's plan files in trMP
// under the roots "file" and "send", the archive and packages of the chosen plan in trFiles,
// the information frame beside them, the toolbar and the status line of the last update.
// Modeless, one at a time; closing it unloads it (its placement and the roots' expansion
// kept), the next opening loads it anew.

#include "exchange/received_documents.h"
#include "frame/commands.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace kvx::exchange::widgets {

class frmExchange : public QWidget {
    Q_OBJECT
public:
    explicit frmExchange(QWidget* parent = nullptr);
    ~frmExchange() override;

    // The window that is loaded, or nullptr.
    static frmExchange* loaded();

    // ---- Public properties, set before an activation that consumes them -------------------
    QString find;                            // the current project's file
    QString findZip;                         // its archive, optionally "|" and a request identifier
    std::optional<std::array<bool, 2>> msWQ; // saved expansion of "file" and "send"

    void Form_Activate();
    // A button or menu item of the toolbar by its key, run from the window's command table.
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);
    const frame::CommandTable& commands() const { return commands_; }

    // ---- Controls -------------------------------------------------------------------------
    QToolBar* Toolbar1 = nullptr;
    QTreeWidget* trMP = nullptr;
    QTreeWidget* trFiles = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* frRlq = nullptr;
    QGroupBox* frZIP = nullptr;
    QGroupBox* frSend = nullptr;
    QPushButton* repair = nullptr;
    // A detail label ("lbl" + box) or box by its name, or nullptr.
    QWidget* detailControl(const QString& name) const { return details_.value(name); }
    QString boxText(const QString& box) const;
    QStatusBar* SB1 = nullptr;
    QMenu* gr = nullptr;
    QAction* путь = nullptr;
    QToolButton* toolButton(const QString& key) const;
    QAction* menuItem(const QString& key) const;

    // The node of a key in a tree, or nullptr.
    static QTreeWidgetItem* node(const QTreeWidget* tree, const QString& key);
    static QString keyOf(const QTreeWidgetItem* item);
    static QString tagOf(const QTreeWidgetItem* item);
    // The key of the root above trMP's selected node; empty with nothing selected.
    QString SelectedRootKey() const;
    // The Tag of the node last opened by the right button in trFiles.
    QString menuPath() const { return menuPath_; }

    // The trees read again after a write of the register: the plan and archive named (by
    // default those selected) chosen while they are listed, the roots' expansion kept.
    void rebuildTrees();
    void rebuildTrees(const QString& plan, const QString& archive);
    // "keyDelete": the record of the plan, archive or package selected, out of the register.
    void DeleteSelectedItem();
    // "keyRepairLog": the register's backup put in its place.
    void RepairLog();
    // "Восстановить" of frZIP: an archive whose file is gone pointed to where it is now.
    void repair_Click();

    void OpenPlanFile();
    void ExpandAllNodes(bool expand);
    void trMP_NodeClick(QTreeWidgetItem* node);
    void trFiles_NodeClick(QTreeWidgetItem* node);
    void ShowTreeContextMenu(QTreeWidget* tree, const QPoint& at);
    void ShowNodeToolTip(QTreeWidget* tree, const QPoint& at);
    // Empties the detail frames and the caption of Frame3.
    void ClearDetailFrames();
    // "Показать в папке": the file of the node the menu was opened on, shown in its folder.
    void путь_Click();

    // ---- Received documents ---------------------------------------------------------------
    // Saves a document the portal sent back for the ZIP record (the status refresh calls it).
    QString SaveReceivedDocuments(const platform::XmlNode& description, const QString& content, const QString& fileName,
                                  const platform::XmlNode& zipRecord, bool decrypt);
    bool& OverwriteAllReceivedFiles() { return received_.OverwriteAllReceivedFiles; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void buildToolbar();
    void addCommands();
    void addRoots();
    void FillExchangeTrees();
    void ListZipRecords(QTreeWidgetItem* node);
    void ShowZipRecordDetails(QTreeWidgetItem* node);
    void setPicture(QTreeWidgetItem* item, int picture);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const ExchangeTreeNode& node);
    void buildDetailFrames();
    void layoutFrames();
    void ShowSendDetails(QTreeWidgetItem* node);
    void setBoxText(const QString& box, const QString& text);

    QHash<QString, QWidget*> details_;
    ReceivedDocumentsWindow received_;
    QString menuPath_;
    QPoint lastPointer_{-1, -1};
    QTreeWidgetItem* lastTipNode_ = nullptr;
    QTreeWidget* lastClickedTree_ = nullptr;
    bool unloaded_ = false;
    frame::CommandTable commands_;
};

} // namespace kvx::exchange::widgets
