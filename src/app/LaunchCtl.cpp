#include "app/LaunchCtl.h"

#include <algorithm>
#include <iterator>

#include "model/SaveRestore.h"

namespace
{

/** The value element of a key: its next sibling, when that is of the expected kind. */
juce::XmlElement* valueAfter(juce::XmlElement& key, const char* kind)
{
    auto* next = key.getNextElement();
    return next != nullptr && next->hasTagName(kind) ? next : nullptr;
}

void replaceText(juce::XmlElement& element, const juce::String& text)
{
    element.deleteAllChildElements();
    element.addTextElement(text);
}

void editLevel(juce::XmlElement& level, const juce::String& executable, const juce::String& label,
               const juce::String& productId, const juce::String& providerClass)
{
    struct Edit
    {
        const char* key;
        const char* kind;
        const juce::String& text;
    };
    const Edit edits[] = {{"ProgramArguments", "array", executable},
                          {"Label", "string", label},
                          {"idProduct", "integer", productId},
                          {"IOProviderClass", "string", providerClass}};

    for (auto* key : level.getChildWithTagNameIterator("key"))
    {
        const auto name = key->getAllSubText();
        const auto* edit = std::find_if(std::begin(edits), std::end(edits),
                                        [&name](const Edit& e) { return name == e.key; });
        if (edit == std::end(edits))
            continue;

        auto* value = valueAfter(*key, edit->kind);
        // What the log names as missing when there is no value to edit.
        auto missing = juce::String(edit->kind) + " value after it";
        // The executable is the array's first string.
        if (value != nullptr && value->hasTagName("array"))
        {
            value = value->getChildByName("string");
            missing = "string in the array value after it";
        }

        // A template without the value where it belongs is not guessed at: whatever follows the key
        // may be another key's value.
        if (value == nullptr)
        {
            juce::Logger::writeToLog("Launch agent template: key " + name + " has no " + missing +
                                     "; left unchanged");
            continue;
        }
        replaceText(*value, edit->text);
    }
}

} // namespace

LaunchCtl::Paths LaunchCtl::getDefaultPaths()
{
    const auto executable = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    return {executable.getParentDirectory()
                .getChildFile("../share/zel")
                .getChildFile(juce::String(prefix) + "product.service.plist"),
            SaveRestore::getApplicationSupportFolder().getChildFile("Quorvel").getChildFile("LaunchAgents"),
            executable};
}

juce::String LaunchCtl::agentNameFor(const juce::String& productName)
{
    return productName.toLowerCase().removeCharacters(" ");
}

juce::File LaunchCtl::agentFileFor(const juce::File& agentsFolder, const juce::String& productName)
{
    return agentsFolder.getChildFile(prefix + agentNameFor(productName) + ".service.plist");
}

void LaunchCtl::configureLaunchAgentForDevice(const juce::String& providerClass, juce::String productName,
                                              int productId)
{
    configureLaunchAgentForDevice(providerClass, std::move(productName), productId, getDefaultPaths());
}

void LaunchCtl::configureLaunchAgentForDevice(const juce::String& providerClass, juce::String productName,
                                              int productId, const Paths& paths)
{
    const auto agentFile = agentFileFor(paths.agentsFolder, productName);
    if (agentFile.exists())
        return;

    if (!paths.templateFile.existsAsFile())
    {
        juce::Logger::writeToLog("Source plist file not found: " + paths.templateFile.getFullPathName());
        return;
    }

    auto document = juce::parseXML(paths.templateFile);
    if (document == nullptr)
    {
        juce::Logger::writeToLog("Launch agent template is not readable XML: " +
                                 paths.templateFile.getFullPathName());
        return;
    }

    const auto label = juce::String(prefix) + agentNameFor(productName) + ".attach";
    for (auto* level = document->getFirstChildElement(); level != nullptr;
         level = level->getChildByName("dict"))
        editLevel(*level, paths.executable.getFullPathName(), label, juce::String(productId), providerClass);

    // Written whole or not at all (the framework writes beside it and renames): a half-written agent
    // would never be replaced, since an existing one is left alone.
    if (!agentFile.getParentDirectory().createDirectory() || !document->writeTo(agentFile))
        return;

    // The desktop's service manager is not ours to drive; the command is kept for the record only.
    juce::Logger::writeToLog("launchctl load " + agentFile.getFullPathName());
}
