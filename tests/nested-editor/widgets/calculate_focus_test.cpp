// The field a nested window's Calculate works on, by the control that has the focus.
#include "nested-editor/editing/widgets/calculate_focus.h"

#include "nested-editor/nested_record.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace kvx;

// The four cell editor names answer the record's FGIndexM, 30003, and their own index 4 is
// ignored. Text1 answers its index unchanged, Cm2 with index 7 answers 30000 + 7, and a control
// without an index answers -1, as does no control.
TEST(CalculateFocus, CellEditorsStandForTheirTableAndOtherControlsForThemselves)
{
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("Clients2017");
    nested_editor::NestedRecord record(p);
    record.FGIndexM = 30003;
    const auto focus = [&](const char* name, int index) {
        QObject control;
        control.setObjectName(QString::fromUtf8(name));
        // Skipped for TS1, so the property is absent rather than negative.
        if (index >= 0)
            control.setProperty("Index", index);
        return nested_editor::editing::calculationFocus(record, &control);
    };
    for (const char* editor : {"txtEdit", "CmT", "CmU2", "ICm1"})
        EXPECT_EQ(focus(editor, 4), 30003) << editor;
    EXPECT_EQ(focus("Text1", 1005), 1005);
    EXPECT_EQ(focus("Cm2", 7), 30007);
    EXPECT_EQ(focus("TS1", -1), -1);
    EXPECT_EQ(nested_editor::editing::calculationFocus(record, nullptr), -1);
}
