#pragma once
// The fixture of the tests of the dependent-field rules and the object choice lists: a
// document of the events definitions in one version.

#include "document/dependent_fields.h"
#include "document/events_definitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kvx::test {

// A document of the events definitions, its copies added and its values set by field id.
class RulesTest : public testing::Test {
protected:
    void open(int version)
    {
        defs.LoadDefinitionTables(test::eventsTexts());
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
    }
    // Copy `copy` of the section of field `id`, added and with its values.
    void addCopy(const char* id, int copy = 1)
    {
        const int s = doc->sectionOfRow(defs.НомерЗакладки(QString::fromUtf8(id)));
        doc->sectionCopies().setAdded(s, copy, true);
        doc->sectionCopies().setCopyCount(s, std::max(copy, doc->sectionCopies().copyCount(s)));
        doc->buildCopy(s, copy);
    }
    int code(const char* id, int copy = 1) const
    {
        return document::elementCode(copy, defs.НомерЗакладки(QString::fromUtf8(id)));
    }
    void set(const char* id, const QString& text, int copy = 1)
    {
        ASSERT_TRUE(doc->Элемент(code(id, copy)).setText(text)) << id;
    }
    document::DependentFieldEffects rule(const char* master, int copy = 1, bool choice = false) const
    {
        return document::dependentFieldEffects(*doc, code(master, copy), {}, choice);
    }
    // The decisions about `ids` as a string: '1' enabled, '0' disabled, '-' none; the
    // caption is compared with the value control wherever both are decided.
    std::string enabled(const document::DependentFieldEffects& e, std::initializer_list<const char*> ids,
                        int copy = 1) const
    {
        std::string out;
        for (const char* id : ids) {
            const auto f = e.find(code(id, copy));
            const std::optional<bool> v = f ? (f->value ? f->value : f->caption) : std::nullopt;
            if (f && f->value && f->caption) {
                EXPECT_EQ(*f->value, *f->caption) << id;
            }
            out += !v ? '-' : *v ? '1' : '0';
        }
        return out;
    }

    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
};

} // namespace kvx::test
