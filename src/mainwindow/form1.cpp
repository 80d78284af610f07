#include "mainwindow/form1.h"

#include "editor/pages/section_pages.h"
#include "frame/names.h"

#include <QLabel>
#include <QStatusBar>

namespace kvx::mainwindow {

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(frame::ApplicationTitle);
    resize(1000, 700);
    setCentralWidget(new editor::pages::SectionPages(this));
    statusBar()->showMessage(QStringLiteral("Готово."));
}

} // namespace kvx::mainwindow
