// Not built: a window that dispatches its toolbar by comparing keys, which
// tools/dispatch_chains.py must refuse (the test "dispatch_chains_fixture").

void Window::Toolbar1_ButtonClick(const QString& key)
{
    if (key == u"New")
        create();
    else if (key == u"Open")
        open();
    else if (key == u"Save" || key == u"mSave")
        save();
}
