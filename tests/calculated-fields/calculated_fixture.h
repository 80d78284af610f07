#pragma once
// Fixture projects for the calculated fields: the program's project on the built-in
// definitions of a version with the built-in address type words, and the computation run on it.

#include "address/address_type_lists.h"
#include "calculated-fields/calculated_fields.h"
#include "project/builtin_project_fixture.h"

namespace kvx::test {

class CalculatedTest : public ProjectTest {
protected:
    static void SetUpTestSuite()
    {
        ProjectTest::SetUpTestSuite();
        address::FillAddressTypeWords();
        address::FillAddressDialogTypes();
    }

    static void compute(bool act = false, bool transfer = false, int from = 0)
    {
        calculated_fields::ComputeCalculatedFields(doc(), {act, transfer, from});
    }
};

} // namespace kvx::test
