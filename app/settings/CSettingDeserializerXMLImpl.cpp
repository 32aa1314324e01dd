#include "app/settings/CSettingDeserializerXMLImpl.h"

#include <pugixml.hpp>

#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "app/crypto/HexString.h"
#include "app/settings/CSettingException.h"
#include "app/settings/SettingDocument.h"
#include "app/settings/XmlDocument.h"
#include "library/utility/StringConvert.h"

namespace VRAX::PortableTivorn::IO {

namespace {

using namespace SettingDocument;
namespace Xml = VRAX::IO::Xml;

[[noreturn]] void Fail() {
    throw CSettingException(CSettingException::SETTING_E_FAIL);
}

bool Is(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

std::string_view Text(pugi::xml_node element) {
    std::string_view text;
    if (!Xml::GetText(element, text)) {
        Fail();
    }
    return text;
}

std::int64_t Number(pugi::xml_node element) {
    std::int64_t value = 0;
    if (!Xml::ParseInt64(Text(element), value)) {
        Fail();
    }
    return value;
}

SETTING_SWITCH Flag(pugi::xml_node element) {
    const std::int64_t value = Number(element);
    if (value != SETTING_OFF && value != SETTING_ON) {
        Fail();
    }
    return static_cast<SETTING_SWITCH>(value);
}

std::wstring WideText(pugi::xml_node element) {
    return VRAXLibV3::utility::FromUtf8(std::string(Text(element)));
}

void ReadOutputSetting(pugi::xml_node parent, COutputSetting& output) {
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, ELEMENT_LOCATION_TYPE)) {
            const std::int64_t value = Number(node);
            if (!COutputSetting::IsValidLocationType(value)) {
                Fail();
            }
            output.locationType = static_cast<COutputSetting::OUTPUT_LOCATION>(value);
        } else if (Is(node, ELEMENT_PATH)) {
            output.path = WideText(node);
        }
    }
}

void ReadExtractSetting(pugi::xml_node parent, CExtractSetting& extract) {
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, ELEMENT_OUTPUT_SETTING)) {
            ReadOutputSetting(node, extract.output);
        } else if (Is(node, ELEMENT_AUTO_CREATE_FOLDER)) {
            extract.option.autoCreateFolder = Flag(node);
        } else if (Is(node, ELEMENT_NOT_CREATE_DOUBLE_FOLDER)) {
            extract.option.notCreateDoubleFolder = Flag(node);
        } else if (Is(node, ELEMENT_ASK_OVERWRITE)) {
            extract.option.askOverwrite = Flag(node);
        } else if (Is(node, ELEMENT_NOT_ASK_OVERWRITE_NEW_DATE)) {
            extract.option.notAskOverwriteNewDate = Flag(node);
        }
    }
}

void ReadPasswordSetting(pugi::xml_node parent, CPasswordSetting& password) {
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, ELEMENT_USE_PASSWORD)) {
            password.SetUsePassword(Flag(node));
        } else if (Is(node, ELEMENT_COMMENT)) {
            password.SetComment(WideText(node));
        } else if (Is(node, ELEMENT_PASSWORD)) {
            secure::STL::bytes cipherText;
            if (Crypto::HexToBytes(Text(node), cipherText) != 0) {
                Fail();
            }
            password.GetPasswordBuffer().SetEncryptedData(cipherText);
            // Ciphertext that does not decrypt would only fail later, in the password prompt.
            secure::STL::wstring probe;
            try {
                password.GetPassword(probe);
            } catch (...) {
                Fail();
            }
        }
    }
}

void ReadColorSetting(pugi::xml_node parent, VRAX::CColorSetting& color) {
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, ELEMENT_MAIN_BUTTON)) {
            // Kept as its low 32 bits, without a range check.
            color.mainButton = static_cast<std::uint32_t>(Number(node));
        }
    }
}

} // namespace

void CSettingDeserializerXMLImpl::Deserialize(::IO::IStreamReader& reader) {
    secure::STL::bytes buffer;
    pugi::xml_document document;
    if (!Xml::Load(reader, buffer, document)) {
        Fail();
    }
    const pugi::xml_node root = Xml::FindFirstElement(document, ELEMENT_SETTING);
    if (!root) {
        Fail();
    }
    const pugi::xml_attribute versionAttribute = root.attribute(ATTRIBUTE_VERSION);
    std::int64_t version = 0;
    if (!versionAttribute || !Xml::ParseInt64(versionAttribute.value(), version)) {
        Fail();
    }
    if (version != VERSION) {
        // The detail is an int32; a version beyond it is still "unknown", never version 1.
        const bool fits = version >= std::numeric_limits<std::int32_t>::min() &&
                          version <= std::numeric_limits<std::int32_t>::max();
        throw CSettingException(CSettingException::SETTING_E_VERSION,
                                fits ? static_cast<std::int32_t>(version) : -1);
    }

    for (pugi::xml_node node : root.children()) {
        if (Is(node, ELEMENT_EXTRACT_SETTING)) {
            ReadExtractSetting(node, m_setting.extract);
        } else if (Is(node, ELEMENT_PASSWORD_SETTING)) {
            ReadPasswordSetting(node, m_setting.password);
        } else if (Is(node, ELEMENT_COLOR_SETTING)) {
            ReadColorSetting(node, m_setting.color);
        }
    }
}

} // namespace VRAX::PortableTivorn::IO
