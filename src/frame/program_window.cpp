/*
 * Keeps one window pointer for the process and answers with a plain ProgramWindow while it is
 * null.
 */
#include "frame/program_window.h"

namespace kvx::frame {
namespace {

ProgramWindow*& installed()
{
    static ProgramWindow* w = nullptr;
    return w;
}

} // namespace

ProgramWindow::~ProgramWindow() = default;

ProgramWindow& programWindow()
{
    static ProgramWindow neutral;
    ProgramWindow* w = installed();
    return w ? *w : neutral;
}

bool hasProgramWindow()
{
    return installed() != nullptr;
}

void setProgramWindow(ProgramWindow* window)
{
    // Takes no ownership: a window must clear this before it is destroyed.
    installed() = window;
}

} // namespace kvx::frame
