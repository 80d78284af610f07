// The program itself, started on a screen of Xvfb (ctest program_exit) and closed as a window
// manager closes a window: it ends with code 0, having let go of everything in order.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Wraps a reply that xcb allocated with malloc and left to the caller, so it is freed on every way
// out. A null reply stays null and nothing is freed, so callers test the pointer before reading
// it.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return {reply, &std::free};
}

class Display {
public:
    // xcb_connect takes the screen from DISPLAY when given null. It returns a connection object
    // even on failure, so ok() must be asked before anything else, and the destructor disconnects
    // in both cases.
    Display() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(c_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return xcb_connection_has_error(c_) == 0; }

    xcb_atom_t atom(const char* name) const
    {
        // The 0 asks the server to create the atom if no client has used the name yet, so
        // XCB_ATOM_NONE comes back only when the request itself fails.
        const auto r = owned(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The shown windows of that process among the screen's top-level windows.
    std::vector<xcb_window_t> shownWindowsOf(qint64 pid) const
    {
        std::vector<xcb_window_t> found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const auto tree = owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, root), nullptr));
        if (!tree)
            return found;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        // Only direct children of the root are looked at, which counts on no window manager having
        // put the program's windows inside frames of its own.
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const xcb_window_t w = children[i];
            const auto attributes =
                owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
            // A window can vanish between the tree query and this one; its reply is then null and
            // it is passed over.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            // Length 1 means one 32-bit unit, so a process id present gives 4 bytes and a missing
            // property gives 0.
            const auto property = owned(
                xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
            if (property && xcb_get_property_value_length(property.get()) == 4
                && *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == uint32_t(pid))
                found.push_back(w);
        }
        return found;
    }

    // What the close button of a window manager sends.
    void askToClose(xcb_window_t w) const
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        // Requests wait in xcb's buffer; without the flush the program might not get the message
        // while the test waits.
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
};

TEST(ProgramExit, ClosingTheMainWindowEndsTheProgramWithCodeZero)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "the program runs on a screen of Xvfb (ctest program_exit)";
    const Display display;
    ASSERT_TRUE(display.ok());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("KVX_NO_SPLASH"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(KVX_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted(30000));

    QElapsedTimer waited;
    waited.start();
    std::vector<xcb_window_t> windows;
    while (windows.empty() && waited.elapsed() < 60000 && program.state() == QProcess::Running) {
        QThread::msleep(200);
        windows = display.shownWindowsOf(program.processId());
    }
    ASSERT_FALSE(windows.empty()) << "the program showed no window";
    // What its start shows beside the main window is closed the same way.
    while (program.state() == QProcess::Running && waited.elapsed() < 120000) {
        // The list is read afresh each round, so a window that appears after another closes is
        // asked too.
        for (const xcb_window_t w : display.shownWindowsOf(program.processId()))
            display.askToClose(w);
        program.waitForFinished(1000);
    }
    // The exit status and code mean something only once the process has ended, so this check stops
    // the test first.
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the program did not end when its windows were closed";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
