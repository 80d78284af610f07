#pragma once
// The program of a fuzz run: its program and config folders in a temporary folder of the run,
// and scripted prompts that answer nothing and record what they were asked.

#include "platform/files.h"
#include "platform/scripted_prompts.h"

#include <QTemporaryDir>

#include <memory>

inline kvx::platform::ScriptedPrompts& fuzzProgramPrompts()
{
    static kvx::platform::ScriptedPrompts* p = [] {
        static QTemporaryDir root;
        qputenv("KVX_PROGRAM_DIR", (root.path() + QStringLiteral("/program")).toUtf8());
        qputenv("KVX_CONFIG_DIR", (root.path() + QStringLiteral("/config")).toUtf8());
        kvx::platform::Files().createFolder(root.path() + QStringLiteral("/program"));
        auto s = std::make_unique<kvx::platform::ScriptedPrompts>();
        s->onUnexpected = [](const QString&) {};
        kvx::platform::ScriptedPrompts* raw = s.get();
        kvx::platform::installPrompts(std::move(s));
        return raw;
    }();
    return *p;
}
