#pragma once
// Fixture projects for the calculated fields: the program's project on the built-in
// definitions of a version, the address type words of the levels the tests use, and the
// computation run on it.

#include "calculated-fields/calculated_fields.h"
#include "frame/text_normalisation.h"
#include "project/builtin_project_fixture.h"

namespace kvx::test {

class CalculatedTest : public ProjectTest {
protected:
    static void SetUpTestSuite()
    {
        ProjectTest::SetUpTestSuite();
        auto& words = frame::AddressTypeLists().AddressTypeWords;
        words = {};
        words[1] = {"р-н", "Район"};
        words[2] = {"г", "Город"};
        words[5] = {"нп", "Населенный пункт", "п", "Поселок"};
        words[6] = {"ул", "Улица", "пер", "Переулок"};
        words[7] = {"д", "Дом"};
        words[8] = {"корп", "Корпус"};
        words[9] = {"строен", "Строение"};
        words[10] = {"кв", "Квартира", "пом", "помещение"};
    }

    static void compute(bool act = false, bool transfer = false, int from = 0)
    {
        calculated_fields::ComputeCalculatedFields(doc(), {act, transfer, from});
    }
};

} // namespace kvx::test
