#include "address/widgets/services.h"

#include "address/address_type_lists.h"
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
    // The readers below address/ (the type look-up of frame, the address nodes of the XML
    // documents) read the type lists as they stand: the program has them from its start.
    addressTypeLists();
}

} // namespace kvx::address
