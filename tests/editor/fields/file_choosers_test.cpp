// Files attached to cells, the picture files of the further ZIP files, the folder of a cell,
// and the attachment kinds.

#include "actions_fixture.h"

#include <QDir>

using namespace kvx;
using platform::Answer;
using platform::Files;

namespace {

// Each test starts with two files in a fresh folder. folder has to stay declared before a and b,
// because members are initialised in declaration order and both initialisers use it.
struct FileChoosers : test::ActionsFixture {
    QString folder = test::freshFolder(QStringLiteral("d"));
    QString a = makeFile(folder, QStringLiteral("a.pdf"));
    QString b = makeFile(folder, QStringLiteral("b.pdf"));
    QString missing(const char* name) const { return Files::join(folder, QString::fromUtf8(name)); }
};

struct AttachCase {
    const char* name;
    bool perCell;
    const char* current;
    Answer answer;      // None: no question expected
    QStringList files;  // "a", "b", "gone"
    const char* result; // with D for the folder
    // Expected SeveralFilesPicked. It follows the number picked rather than the number found: gone
    // and b give true though one file is left, but two missing files give false.
    bool several;
    int messages; // refusals shown
};

} // namespace

TEST_F(FileChoosers, AttachingOneAndSeveralFiles)
{
    const AttachCase cases[] = {
        {"several into an empty cell", true, "", Answer::None, {"a", "b"}, "|D/a.pdf|D/b.pdf", true, 0},
        {"added to a filled cell", true, "x.pdf", Answer::Yes, {"a", "b"}, "x.pdf|D/a.pdf|D/b.pdf", true, 0},
        {"replacing a filled cell", true, "x.pdf", Answer::No, {"a", "b"}, "|D/a.pdf|D/b.pdf", true, 0},
        {"not written", true, "x.pdf", Answer::Cancel, {"a", "b"}, "x.pdf", true, 0},
        {"a missing file is left out", true, "x.pdf", Answer::Yes, {"gone", "b"}, "x.pdf|D/b.pdf", true, 1},
        {"no file found keeps the cell", true, "x.pdf", Answer::Yes, {"gone", "gone2"}, "x.pdf", false, 2},
        {"replacing by nothing keeps the cell", true, "x.pdf", Answer::No, {"gone", "gone2"}, "x.pdf", false, 2},
        {"one per row", false, "", Answer::None, {"a", "b"}, "/***/D/a.pdf/***/D/b.pdf", true, 0},
        {"rows after the kept one",
         false,
         "x.pdf",
         Answer::No,
         {"a", "b"},
         "/***/x.pdf/***/D/a.pdf/***/D/b.pdf",
         true,
         0},
        {"the first row replaced", false, "x.pdf", Answer::Yes, {"a", "b"}, "/***/D/a.pdf/***/D/b.pdf", true, 0},
        {"a single file for a dash", true, "-", Answer::None, {"a"}, "D/a.pdf", false, 0},
        {"a single file added", true, "x.pdf", Answer::Yes, {"a"}, "x.pdf|D/a.pdf", false, 0},
        {"a single file kept out of a row", false, "D/b.pdf", Answer::No, {"a"}, "D/b.pdf", false, 0},
        {"a single missing file", false, "", Answer::None, {"gone"}, "", false, 1},
    };
    // The check after the loop reads the last message shown, so the single missing file has to
    // stay the last case.
    for (const AttachCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::prompts().clear();
        statuses.clear();
        QStringList picked;
        for (const QString& f : c.files)
            picked << (f == QLatin1String("a") ? a : f == QLatin1String("b") ? b : missing(f.toUtf8().constData()));
        test::prompts().answerOpenFiles(picked);
        // An answer queued for a question that does not come would stay pending and fail the check
        // below, so None queues nothing.
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        for (int i = 0; i < c.messages; ++i)
            test::prompts().answer(Answer::Ok);
        const QString current = QString::fromUtf8(c.current).replace(QLatin1String("D/"), folder + u'/');
        const QString result = actions->AttachFilesToCell(current, c.perCell, 0);
        EXPECT_EQ(result, QString::fromUtf8(c.result).replace(QLatin1String("D/"), folder + u'/'));
        EXPECT_EQ(editing->SeveralFilesPicked, c.several);
        EXPECT_EQ(test::prompts().pending(), 0u);
        // The folder of the picked files is the remembered one afterwards, also after Cancel and
        // when no picked file exists.
        EXPECT_EQ(rasterFolder, folder);
    }
    // The messages name the refused file.
    EXPECT_EQ(messages().last(), "Файл не найден.");
    test::prompts().answerOpenFiles({missing("gone.pdf"), b}).answer(Answer::Ok);
    actions->AttachFilesToCell(QString(), true, 0);
    EXPECT_EQ(messages().last(), "Файл gone.pdf не найден.");
}

TEST_F(FileChoosers, TheDialogOfAttachmentsAndItsCancel)
{
    // A remembered folder that does not exist makes the dialog fall back to another one. The empty
    // list stands for a cancelled dialog, which leaves x.pdf in the cell.
    rasterFolder = missing("нет");
    test::prompts().answerOpenFiles({});
    EXPECT_EQ(actions->AttachFilesToCell(QStringLiteral("x.pdf"), true, 3), "x.pdf");
    EXPECT_EQ(statuses, QStringList({"Выберите файл изображения...", "Файл не выбран."}));
    platform::FileRequest r = lastFileRequest();
    EXPECT_TRUE(r.multiple);
    EXPECT_EQ(r.title, "Выбрать файл изображения");
    EXPECT_EQ(r.filters, QStringList({"Графические pdf-файлы (*.pdf)", "Все файлы (*)"}));
    EXPECT_EQ(rasterFolder, programFolder()); // neither it nor "Растры" exists
    EXPECT_EQ(r.startFolder, programFolder());

    // Once this folder exists, the dialog starts in it when no folder is remembered.
    QDir().mkpath(inProgram(QStringLiteral("Растры")));
    rasterFolder.clear();
    addCopies("Приложение", 1);
    select("Приложение");
    test::prompts().answerOpenFiles({});
    actions->AttachFilesToCell(QString(), true, 2);
    r = lastFileRequest();
    EXPECT_EQ(r.title, "Выбрать файл");
    EXPECT_EQ(r.filters.value(0), "Все доступные форматы (*.pdf *.xml *.zip)");
    EXPECT_EQ(r.startFolder, inProgram(QStringLiteral("Растры")));
}

TEST_F(FileChoosers, RasterFilesAreCheckedOneByOne)
{
    test::prompts().answerOpenFiles({a, missing("gone.jpg"), b}).answer(Answer::Ok);
    // Several files come back as the folder and then the bare names, separated by zero characters,
    // with gone.jpg dropped from the middle. A QString does not end at a zero character, so the
    // whole list is compared.
    EXPECT_EQ(actions->PickRasterFile(QString()), folder + QChar(0) + "a.pdf" + QChar(0) + "b.pdf");
    EXPECT_TRUE(editing->SeveralFilesPicked);
    EXPECT_EQ(messages().last(), "Файл gone.jpg не найден.");
    EXPECT_EQ(statuses.last(), "Файлы успешно выбраны.");

    test::prompts().answerOpenFiles({missing("gone.jpg")}).answer(Answer::Ok);
    EXPECT_EQ(actions->PickRasterFile(QStringLiteral("old.jpg")), "old.jpg");
    EXPECT_FALSE(editing->SeveralFilesPicked);
    EXPECT_EQ(messages().last(), "Файл не существует.");
    // A single file over a filled value brings the overwrite question: No keeps old.jpg, Yes gives
    // the full path instead of a folder and name list.
    test::prompts().answerOpenFiles({a}).answer(Answer::No);
    EXPECT_EQ(actions->PickRasterFile(QStringLiteral("old.jpg")), "old.jpg");
    test::prompts().answerOpenFiles({a}).answer(Answer::Yes);
    EXPECT_EQ(actions->PickRasterFile(QStringLiteral("old.jpg")), a);
    EXPECT_EQ(messages().last(), "В эту строку уже был добавлен файл. Перезаписать?");
}

TEST_F(FileChoosers, ACellFolderIsRememberedEvenWhenNotWritten)
{
    rasterFolder = folder;
    const QString other = test::freshFolder(QStringLiteral("другая"));
    // The dialog opens in the remembered folder. No leaves the old value in place, but
    // rasterFolder moves to the chosen folder all the same.
    test::prompts().answerFolder(other).answer(Answer::No);
    EXPECT_EQ(actions->PickFolderSetting(QStringLiteral("C:\\старая"), false, -1), "C:\\старая");
    EXPECT_EQ(test::prompts().shown().front().startFolder, folder);
    EXPECT_EQ(rasterFolder, other);
    test::prompts().answerFolder(std::nullopt);
    EXPECT_EQ(actions->PickFolderSetting(QStringLiteral("-"), false, -1), "-");
    EXPECT_EQ(rasterFolder, other);
    // A dash counts as empty, so no answer to an overwrite question is queued.
    test::prompts().answerFolder(folder);
    EXPECT_EQ(actions->PickFolderSetting(QStringLiteral("-"), false, -1), folder);
    EXPECT_EQ(statuses.last(), "Папка успешно выбрана.");
}

TEST_F(FileChoosers, AttachmentKinds)
{
    struct Case {
        const char* file;
        int kind;
        const char* section;
        bool allowed;
    };
    // An upper-case extension is accepted, as Plan.JPG shows. Where the kind is not 0 the rows
    // leave the section empty; with kind 0 the section decides, so a dwg passes in Построения and
    // is refused in План, and a pdf without a section is refused. In /d/x.y/file the only dot
    // belongs to a folder name, so the file has no extension.
    const Case cases[] = {
        {"C:\\a\\Plan.JPG", 5, "", true}, {"scan.jpeg", 3, "", false},      {"model.skp", 7, "", true},
        {"a.pdf", 8, "", false},          {"readme", 1, "", false},         {"a.xml", 2, "", true},
        {"a.zip", 6, "", true},           {"a.zip", 2, "", false},          {"/d/x.y/file", 1, "", false},
        {"plan.jpg", 0, "План", true},    {"plan.pdf", 0, "План", false},   {"plan.dwg", 0, "План", false},
        {"x.dwg", 0, "Построения", true}, {"x.tif", 0, "Построения", true}, {"x.pdf", 0, "Исходные", true},
        {"x.jpg", 0, "Исходные", false},  {"x.pdf", 0, "", false},          {"x.xml", 0, "Построения", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::fields::IsAttachmentTypeAllowed(QString::fromUtf8(c.file), c.kind,
                                                          QString::fromUtf8(c.section), defs),
                  c.allowed)
            << c.file << " " << c.kind << " " << c.section;
}
