// Any text as a stored address: read in every mode of the address dialog it gives nothing or
// the mode's number of fields; the boxes it fills are written again (every question answered
// Yes) into a fragment that parses and reads back to the same number of fields; the
// conversion between the field list and the Address form gives nothing or a list of 16
// fields, or a fragment that parses, in either direction; the old Location form read as the
// nested editor's list gives nothing or 16 fields, none holding the separator.
#include "address/address_boxes.h"
#include "address/address_conversion.h"
#include "address/address_fragment.h"
#include "address/address_type_lists.h"
#include "platform/prompts.h"
#include "platform/xml.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace kvx::address;
using kvx::platform::Answer;
using kvx::platform::XmlDocument;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

class YesPrompts final : public kvx::platform::Prompts {
public:
    Answer message(const QString&, kvx::platform::MessageIcon, kvx::platform::MessageButtons, Answer,
                   const QString&) override
    {
        return Answer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList openFiles(const kvx::platform::FileRequest&) override { return {}; }
    std::optional<QString> saveFile(const kvx::platform::FileRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QColor> colour(const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(const QFont&, const QString&) override { return std::nullopt; }
};

void prepare()
{
    static const bool done = [] {
        kvx::platform::installPrompts(std::make_unique<YesPrompts>());
        kvx::address::FillAddressDialogTypes();
        kvx::address::FillAddressTypeWords();
        return true;
    }();
    (void)done;
}

const RegionNameLookup Regions = [](const QString& code) {
    return code.trimmed() == u"65" ? QStringLiteral("Сахалинская обл") : QString();
};

qsizetype fieldsOf(int mode)
{
    return mode == 5 ? 18 : 17;
}

void checkList(const QString& list, int mode)
{
    check(list.isEmpty() || list.count(u'\'') + 1 == fieldsOf(mode));
}

void checkFragment(const QString& fragment)
{
    check(fragment != AddressRefused);
    check(fragment.isEmpty() || !XmlDocument::parse(fragment).isNull());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepare();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (int mode = 0; mode <= 6; ++mode) {
        AddressBoxes boxes;
        boxes.mode = mode;
        boxes.chkRFVisible = true;
        const QString list = ReadAddressXml(text, boxes, Regions);
        checkList(list, mode);
        if (list.isEmpty())
            continue;
        FillAddressBoxes(boxes, list, true);
        const QString written = mode == 0 ? WriteLocationXml(ComposeAddressFieldList(boxes)) : WriteAddressXml(boxes);
        checkFragment(written);
        AddressBoxes again;
        again.mode = mode;
        checkList(ReadAddressXml(written, again, Regions), mode);
    }

    const QString old = LocationXmlToText(text, Regions);
    check(old.isEmpty() || old.count(u'\'') == 15);

    const QString list = ConvertAddressBetweenForms(text, false, Regions);
    check(list.isEmpty() || list.count(u'\'') == 15);
    const QString fragment = ConvertAddressBetweenForms(text, true, Regions);
    checkFragment(fragment);
    check(fragment.isEmpty() || ConvertAddressBetweenForms(fragment, false, Regions).count(u'\'') == 15);
    return 0;
}
