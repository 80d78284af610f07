#pragma once
// The viewer window `frmView`: the plan of one section copy, its points, connection lines,
// symbols and labels over the copy's registered raster (drawing mode, "Просмотр чертежа"), or
// the raster alone for its registration (raster mode, "Вставка растра"). Always modal: the
// opener fills the drawing arrays and the hand-over values (drawing/drawing_records.h), runs
// Form_Load() and, when that kept the window open, exec(); afterwards the arrays hold the
// user's restyling and ViewerModified says whether there was any.
//
// The drawing surface `Pic1` shows an image that every redraw (ОбновитьЧертеж) paints at once
// from the arrays, so the coordinate system, the extent, the scroll spans and LineEndIndex
// that the mouse reads are always the last pass's.
//
// The window's state (ViewerState) carries the names the rest of the viewer uses
// (SelectedPoint, ScrollSpanWidth ...); the toolbar keys are actions named by their keys
// ("keyLarge").

#include "drawing/drawing_records.h"
#include "platform/drawing_surface.h"
#include "viewer/plan_pass.h"
#include "viewer/viewer_state.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QToolBar;

namespace kvx::frame {
class ProgramWindow;
}

namespace kvx::viewer {

// The copies of the drawing arrays the sheet list works from.
struct ViewerBackups {
    drawing::PointArray PointArrayBackup;
    drawing::LineArray LineArrayBackup;
};
ViewerBackups& viewerBackups();

class frmView;

// `Pic1`: shows the last pass's image and hands the mouse to the window.
class ViewerPicture final : public QWidget {
public:
    explicit ViewerPicture(frmView& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmView& view_;
};

class frmView final : public QDialog, public ViewerState {
    Q_OBJECT
public:
    // `window`: the main window, whose tab caption the title shows and whose caption marks the
    // project modified.
    explicit frmView(frame::ProgramWindow& window, drawing::DrawingData& data = drawing::drawingData(),
                     QWidget* parent = nullptr);
    ~frmView() override;

    // Shown in the third panel of `SB2` in place of "Готово." once a drawing has loaded.
    QString LoadNotice;

    // Loading, in its order. False when it closed the window (a drawing that cannot be scaled,
    // a picture that cannot be read); the window is then never shown.
    bool Form_Load();

    void ОбновитьЧертеж();
    void ЗаголовокОкна();
    void Увеличить();
    void Уменьшить();
    // Moves both bars so that the content follows the pointer from the drag's start.
    void PanByDrag(float startH, float startV, float currentH, float currentV, double spanHeight, double spanWidth);
    void Toolbar1_ButtonClick(const QString& key);

    // The pointer over `Pic1`, in its world coordinates (h across, v up).
    void Pic1_MouseDown(int button, double h, double v);
    void Pic1_MouseMove(int button, double h, double v);
    void Pic1_MouseUp(int button, double h, double v);
    // Panel 1 to 3 of `SB2` clicked: the third steps the selection.
    void SB2_PanelClick(int panel);
    // The style pickers: an item chosen, a text typed.
    void ICm1_Click(int index);
    void ICm1_Change(int index);
    void ShowSelectionStyle();
    // A position on `Pic1` in the world coordinates of the last pass.
    QPointF pointerPosition(const QPointF& pixels) const;

    // ---- Controls --------------------------------------------------------------------------
    QToolBar* Toolbar1() const { return toolbar_; }
    QAction* key(const QString& name) const;
    QFrame* Frame1() const { return frame1_; }
    QComboBox* ICm1(int index) const { return icm1_[index]; }
    QComboBox* Combo1() const { return combo1_; }
    ViewerPicture* Pic1() const { return pic1_; }
    QScrollBar* HS1() const { return hs1_; }
    QScrollBar* VS1() const { return vs1_; }
    // Panel 1 to 3 of `SB2`.
    QLabel* SB2(int panel) const { return panels_[panel - 1]; }
    const QImage& Pic0() const { return picture_; }
    const QImage& drawnImage() const { return surface_.image(); }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ViewerPicture;

    void buildControls();
    void Form_Resize();
    void Form_Unload();
    // The project changed (a raster registered or dropped): its mark and the main caption.
    void markProjectModified();
    bool Form_KeyDown(int key);
    bool Form_KeyPress(const QString& text);
    void FillSheetList();
    void ShowSheet(bool closing);
    void DrawViewerContents();
    // The picked point, or the style and colour of the picked line (a point's for its contour
    // segment); nullptr for nothing picked or a pick outside the arrays.
    drawing::PointRecord* pickedPoint();
    struct PickedLine {
        QString* style = nullptr;
        QString* colour = nullptr;
        bool* changed = nullptr;
        drawing::LineRecord* connection = nullptr; // for a connection line
    };
    PickedLine pickedLine();
    // A restyle done: the modified mark, the caption and the drawing.
    void restyled();
    // "keyClose": the section copy's raster registration deleted, after the question.
    void deleteRaster();
    // A release in raster mode without a drag: a reference point and its typed coordinates;
    // after the second, the question and the registration.
    void registrationClick(double h, double v);
    // A typed world coordinate; std::nullopt when the prompt was cancelled.
    std::optional<double> askCoordinate(const QString& prompt);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DrawViewerRaster();
    document::RasterRecord* raster() const;
    // Reads the picture of the raster record into `Pic0`; false with the reader's error.
    bool loadPicture(int& error, QString& description);
    void placeFrame1();

    frame::ProgramWindow& window_;
    drawing::DrawingData& data_;
    PlanDrawing plan_;
    platform::PainterSurface surface_;
    PassResult pass_;
    QImage picture_;
    bool unloaded_ = false;
    bool wheelHooked_ = false;

    QToolBar* toolbar_ = nullptr;
    QFrame* frame1_ = nullptr;
    QComboBox* icm1_[3] = {};
    QComboBox* combo1_ = nullptr;
    ViewerPicture* pic1_ = nullptr;
    QScrollBar* hs1_ = nullptr;
    QScrollBar* vs1_ = nullptr;
    QWidget* sb2_ = nullptr;
    QLabel* panels_[3] = {};
};

} // namespace kvx::viewer
