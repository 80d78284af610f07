// The signature check's window: every line it shows has the room its text takes, however long
// the paths of the files are.
#include "signing/widgets/signature_window.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvx;

TEST(SignatureCheckWindow, LongPathsLeaveRoomForEveryLine)
{
    const QString folder = QStringLiteral("/tmp/") + QString(160, u'п') + QStringLiteral("/очень длинная папка/");
    signing::SignatureReport report;
    report.file = folder + QStringLiteral("план.xml");
    report.signatureFile = report.file + QStringLiteral(".sig");
    signing::widgets::SignatureCheckWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto labels = window.findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 4);
    for (QLabel* label : labels) {
        if (!label->wordWrap())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
    }
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("verdict"))->text().contains(QStringLiteral("неверна")));
}
