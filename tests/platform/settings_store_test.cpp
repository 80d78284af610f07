/*
 * Saves settings by program, section and key and reads them back through the file the store keeps
 * for each program. The tests cover keys and values with characters that a settings file could
 * take for syntax, access rights limited to the owner, and removal of one key or a whole section.
 * Each test uses program names of its own, so none sees another's entries.
 */
#include "platform/settings_store.h"

#include <QFile>
#include <gtest/gtest.h>

using kvx::platform::SettingsStore;

TEST(SettingsStore, RoundTripsAnyKeyAndValue)
{
    const QString prog = QStringLiteral("Сорвин: Dovadev evevedize");
    // Separators, comment signs, brackets and percent signs could each be read as syntax, so the
    // store has to bring them back as plain characters.
    const QStringList keys = {"MainLeft",   "МПВерсияXML", "a/b", "c\\d", "50%", "%2F",
                              "с пробелом", "x=y",         "[s]", ";k",   "#k"};
    const QStringList values = {"",
                                "0",
                                "1234,5",
                                "Версия 06",
                                "a, b, c",
                                "\"quoted\"",
                                "line1\nline2",
                                "@Variant(x)",
                                " lead",
                                "C:\\Планы\\a.kvx",
                                "trail ",
                                ";x",
                                "=",
                                "%U0410"};
    // Each of the 11 keys is tried with each of the 14 values, 154 pairs. A save replaces the
    // value the key had before.
    for (const QString& k : keys)
        for (const QString& v : values) {
            SettingsStore::save(prog, "Settings", k, v);
            // The fallback "default" is not among the values, so getting it back would mean that
            // the key was not found. This also tells a stored empty string from a missing one.
            EXPECT_EQ(SettingsStore::get(prog, "Settings", k, "default"), v)
                << k.toStdString() << " = " << v.toStdString();
        }
    // Distinct keys stay distinct even when escaping could mix them up.
    SettingsStore::save(prog, "User", "a/b", "slash");
    // If "/" were written as "%2F" while "%" stayed as it is, both keys would become "a%2Fb" and
    // this save would overwrite "slash".
    SettingsStore::save(prog, "User", "a%2Fb", "escaped");
    EXPECT_EQ(SettingsStore::get(prog, "User", "a/b"), "slash");
    EXPECT_EQ(SettingsStore::get(prog, "User", "a%2Fb"), "escaped");
}

TEST(SettingsStore, TheStoreIsItsOwnersAlone)
{
    // It keeps the engineer's details: a store readable by others before is made private too.
    const QString prog = QStringLiteral("private-program");
    // Creates an empty file before the store first writes to it, so the rights can be loosened and
    // the save has to tighten them.
    QFile before(SettingsStore::filePath(prog));
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.close();
    ASSERT_TRUE(before.setPermissions(before.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    SettingsStore::save(prog, "Settings", "КИФФам", "Петров");
    // Asked of a new QFile after the save, so these are the rights of the file now at that path.
    const QFileDevice::Permissions p = QFile(SettingsStore::filePath(prog)).permissions();
    EXPECT_FALSE(
        p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    EXPECT_EQ(SettingsStore::get(prog, "Settings", "КИФФам"), "Петров");
    // The other case: no file exists yet, and the save itself must create it without access for
    // others.
    const QString fresh = QStringLiteral("new-private-program");
    SettingsStore::save(fresh, "User", "k", "v");
    EXPECT_FALSE(QFile(SettingsStore::filePath(fresh)).permissions()
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(SettingsStore, DefaultsSectionsAndRemoval)
{
    const QString prog = QStringLiteral("test-program");
    EXPECT_EQ(SettingsStore::get(prog, "User", "missing", "def"), "def");
    SettingsStore::save(prog, "User", "LastFiles0", "/a.kvx");
    SettingsStore::save(prog, "User", "LastFiles1", "/b.kvx");
    // The same key in another section: it must neither replace the entry under "User" nor be
    // counted with it.
    SettingsStore::save(prog, "Settings", "LastFiles0", "other section");
    EXPECT_EQ(SettingsStore::get(prog, "User", "LastFiles0"), "/a.kvx");
    const auto all = SettingsStore::all(prog, "User");
    ASSERT_EQ(all.size(), 2);
    // The pairs come as key and value, here with LastFiles1 second.
    EXPECT_EQ(all[1].first, "LastFiles1");
    SettingsStore::remove(prog, "User", "LastFiles0");
    EXPECT_EQ(SettingsStore::get(prog, "User", "LastFiles0", "gone"), "gone");
    // Without a key the whole section goes, yet "Settings" keeps its entry, as checked below.
    SettingsStore::remove(prog, "User");
    EXPECT_TRUE(SettingsStore::all(prog, "User").isEmpty());
    EXPECT_EQ(SettingsStore::get(prog, "Settings", "LastFiles0"), "other section");
    // Written at once: another reader sees it.
    EXPECT_TRUE(QFile::exists(SettingsStore::filePath(prog)));
    // The store lies under the folder named by this variable, so pointing it elsewhere moves every
    // settings file.
    EXPECT_TRUE(SettingsStore::filePath(prog).startsWith(qEnvironmentVariable("KVX_CONFIG_DIR")));
}
