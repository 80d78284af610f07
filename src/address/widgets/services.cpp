#include "address/widgets/services.h"

#include "address/widgets/frm_adres.h"
#include "editor/fields/cell_editing.h"

namespace kvx::address {

void installAddressDialog(editor::fields::CellEditing& editing)
{
    editing.services().addressDialog = [&doc = editing.doc()](const AddressDialogRequest& request) {
        return ShowAddressDialog(doc, request);
    };
}

void registerServices()
{
    installAddressDialog(editor::fields::cellEditing());
}

} // namespace kvx::address
