// The project's observers as the operations tell them: one that goes leaves the list, whether
// before the project is replaced or while the list is being told.
#include "project_fixture.h"

#include "project/new_project.h"

#include <memory>

using namespace kvx;
using namespace kvx::test;

namespace {

using ProjectObservers = ProjectTest;

// Destroys what it is given (itself among them) when it is told the project was replaced.
struct Dropping : project::ProjectObserver {
    QStringList* calls = nullptr;
    QString name;
    std::unique_ptr<Dropping>* dropped = nullptr;
    void projectReplaced() override
    {
        *calls << name;
        if (dropped)
            dropped->reset(); // `this` may be gone from here on
    }
};

std::unique_ptr<Dropping> dropping(QStringList& calls, const char* name)
{
    auto o = std::make_unique<Dropping>();
    o->calls = &calls;
    o->name = QString::fromUtf8(name);
    project::projectObservers().add(o.get());
    return o;
}

} // namespace

TEST_F(ProjectObservers, OneGoneBeforeTheProjectIsReplacedIsNotTold)
{
    QStringList calls;
    {
        ProjectEvents gone;
        gone.onProjectReplaced = [&] { calls << "gone"; };
    }
    ProjectEvents kept;
    kept.onProjectReplaced = [&] { calls << "kept"; };
    ASSERT_TRUE(project::СоздатьФайл(*doc).created);
    EXPECT_EQ(calls, QStringList{"kept"});
    EXPECT_FALSE(project::projectObservers().empty());
}

TEST_F(ProjectObservers, OnesGoneWhileTheListIsToldAreToldNoMore)
{
    QStringList calls;
    // The first drops the third before its turn, the second drops itself; one added meanwhile
    // is told from the next project on.
    std::unique_ptr<Dropping> first = dropping(calls, "first");
    std::unique_ptr<Dropping> second = dropping(calls, "second");
    std::unique_ptr<Dropping> third = dropping(calls, "third");
    first->dropped = &third;
    second->dropped = &second;
    std::unique_ptr<ProjectEvents> added;
    ProjectEvents adding;
    adding.onProjectReplaced = [&] {
        if (!added) {
            added = std::make_unique<ProjectEvents>();
            added->onProjectReplaced = [&] { calls << "added"; };
        }
    };

    ASSERT_TRUE(project::СоздатьФайл(*doc).created);
    EXPECT_EQ(calls, (QStringList{"first", "second"}));
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);

    calls.clear();
    ASSERT_TRUE(project::СоздатьФайл(*doc).created);
    EXPECT_EQ(calls, (QStringList{"first", "added"}));
}
