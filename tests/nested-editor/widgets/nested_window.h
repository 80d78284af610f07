#pragma once
// A nested window opened over its tables as the tests need it: loaded, sized and shown.

#include "nested-editor/widgets/frm_md_multi.h"

#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

// A record of the kind opened from the main window's document.
inline nested_editor::NestedEditorParameters recordParameters(const char* kind, const char* caption,
                                                              document::Document* parent)
{
    nested_editor::NestedEditorParameters p;
    p.sRVers = QString::fromUtf8(kind);
    p.formname = QString::fromUtf8(caption);
    p.parentDocument = parent;
    return p;
}

// The size is set after the load, which restores the window's stored placement.
inline testing::AssertionResult openShown(std::unique_ptr<nested_editor::frmMDMulti>& w,
                                          const nested_editor::NestedEditorParameters& p,
                                          const nested_editor::RecordTables& tables, QSize size)
{
    w = std::make_unique<nested_editor::frmMDMulti>(p, nullptr, tables);
    if (!w->Form_Load())
        return testing::AssertionFailure() << "the window did not load";
    w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return testing::AssertionFailure() << "the window was not shown";
    return testing::AssertionSuccess();
}

} // namespace kvx::test
