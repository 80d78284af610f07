#pragma once
// The tips window `frmDoYouKnow`: one tip at a time from the built-in list, in an order
// shuffled anew at every opening, paged forwards and backwards with wrap-around; a tip's link
// words are underlined in blue and open its address when clicked (a message tells when no
// browser could). "Больше не показывать"
// stores "Settings"/"ShowOnStart" "0" when the window closes ("1" when it is not ticked).

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRandomGenerator;
class QTextEdit;

namespace kvx::mainwindow {

struct TipRecord {
    QString Text;
    bool HasHyperlink = false;
    QString Hyperlink;
    QString HyperlinkText;
};

// The tips of a tips XML (`root` with one `tip` per tip), in document order. A child that is
// missing leaves its field empty; a text that does not parse gives no tips.
QList<TipRecord> parseTips(const QString& xml);
// The tips the program ships with.
QString builtInTipsXml();
// Swaps each record from the last down to the second with one before it, so that no record
// keeps its place.
void shuffleTips(QList<TipRecord>& tips, QRandomGenerator& random);

// "Settings"/"ShowOnStart" (absent counts as "1") is "1": the window opens at start.
bool tipsShownOnStart();

class frmDoYouKnow : public QDialog {
    Q_OBJECT
public:
    // `random` shuffles the list (the system clock's generator when null).
    explicit frmDoYouKnow(QWidget* owner, const QString& tipsXml = builtInTipsXml(),
                          QRandomGenerator* random = nullptr);

    const QList<TipRecord>& tips() const { return tips_; }
    int shownIndex() const { return index_; }
    // The last index of the list, -1 when it is empty.
    int TipsUpperBound() const { return int(tips_.size()) - 1; }

    void btnNext_Click() { ShowAdjacentTip(true); }
    void btnPrevious_Click() { ShowAdjacentTip(false); }
    // A click on character `position` of the text: opens the link when it lies on its words.
    void clickAt(int position);
    // Where the shown tip's link words start and how many characters they take; -1 without.
    int linkStart() const { return linkStart_; }
    int linkLength() const { return linkLength_; }

    QTextEdit* txt() const { return txt_; }
    QCheckBox* chkShowOnStart() const { return chk_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAdjacentTip(bool forward);
    void showTip(int index);

    QList<TipRecord> tips_;
    int index_ = 0;
    int linkStart_ = -1;
    int linkLength_ = 0;
    QTextEdit* txt_ = nullptr;
    QCheckBox* chk_ = nullptr;
    QPushButton* next_ = nullptr;
};

} // namespace kvx::mainwindow
